#include "services/leaderboard_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/base/log.h"
#include "services/cloud_test_support.h"
#include "services/services_screen_test_support.h"

namespace {

LeaderboardScreen* Screen(const Phone& phone) { return phone.Find<LeaderboardScreen>(); }

// The row as a player reads it: rank, name and score; empty while the row is not shown.
std::string ShownRow(const Phone& phone) {
    const LeaderboardScreen& screen = *Screen(phone);
    std::string rank = Phone::Shown(screen, "RankText");
    if (rank.empty()) return "";
    return rank + " " + Phone::Shown(screen, "PlayerText") + " " + Phone::Shown(screen, "ScoreText");
}

TEST(LeaderboardScreen, ShowsTheAccountsBestScoreTakesNoTouchOfTheGameAndClosesOnItsButton) {
    CloudAccount account;
    account.WriteLevel(12);
    Phone phone(account.folder.Path());
    ASSERT_TRUE(phone.services->IsSignedIn());

    phone.ui->ButtonShowLeaderboards();
    EXPECT_TRUE(engine::Log::Contains("Showing leaderboard"));
    ASSERT_NE(Screen(phone), nullptr);
    EXPECT_TRUE(Screen(phone)->IsOpen());
    EXPECT_EQ(Screen(phone)->Board(), "Levels completed");
    EXPECT_EQ(Screen(phone)->PlayerScore(), std::optional<std::int64_t>(12));
    EXPECT_EQ(Phone::Shown(*Screen(phone), "BoardText"), "Levels completed");
    EXPECT_EQ(ShownRow(phone), "1 You 12");
    EXPECT_EQ(Phone::Shown(*Screen(phone), "EmptyNote"), "");

    // The dim backdrop takes a tap beside the panel; the game below never hears it.
    phone.Tap({540, 20});
    EXPECT_EQ(phone.gameTaps, 0);
    EXPECT_TRUE(Screen(phone)->IsOpen());

    // Opened again after a better score: the same screen, with the board as it is now.
    account.WriteLevel(15);
    phone.ui->ButtonShowLeaderboards();
    EXPECT_EQ(phone.Count<LeaderboardScreen>(), 1);
    EXPECT_EQ(ShownRow(phone), "1 You 15");

    phone.TapClose(*Screen(phone));
    EXPECT_FALSE(Screen(phone)->IsOpen());
    phone.Tap({540, 20});
    EXPECT_EQ(phone.gameTaps, 1);
}

TEST(LeaderboardScreen, ABoardWithoutTheAccountsScoreSaysSo) {
    CloudAccount account;
    Phone phone(account.folder.Path());
    phone.ui->ButtonShowLeaderboards();
    ASSERT_NE(Screen(phone), nullptr);
    EXPECT_TRUE(Screen(phone)->IsOpen());
    EXPECT_EQ(Screen(phone)->PlayerScore(), std::nullopt);
    EXPECT_EQ(ShownRow(phone), "");
    EXPECT_EQ(Phone::Shown(*Screen(phone), "EmptyNote"), "No score yet.\nWin a level to get on the board.");

    // A score arrives: the next opening shows the row instead of the note.
    account.WriteLevel(3);
    phone.ui->ButtonShowLeaderboards();
    EXPECT_EQ(ShownRow(phone), "1 You 3");
    EXPECT_EQ(Phone::Shown(*Screen(phone), "EmptyNote"), "");
}

}  // namespace
