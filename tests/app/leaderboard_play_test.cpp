/*
 * Plays the settings column's leaderboard button in a headless game, once with an account folder
 * and once without. Each pass builds its own data folder, account and session, taps by script,
 * then compares the leaderboard part of the state dump with the expected JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "services/cloud_test_support.h"
#include "test_support.h"

namespace {

using nlohmann::json;

// The leaderboard screen of a signed-in player shows the account's best score, and its close
// button closes it; signed out nothing opens.
TEST(HeadlessLeaderboard, OpensSignedInWithTheAccountsScoreAndClosesOnItsButton) {
    for (bool signedIn : {true, false}) {
        SCOPED_TRACE(signedIn);
        engine::Log::Clear();
        TempFolder data;
        CloudAccount account;
        // The 7 written here must come back as the score in the row below. The signed-out pass
        // writes it too, but its session is not given the folder.
        account.WriteLevel(7);
        GameSession::Options options = Fresh(data);
        if (signedIn) options.account = account.folder.Path();
        GameSession game(options);
        HeadlessDriver driver(game, -1);
        auto screen = [&] { return CaptureState(game.Engine())["leaderboardScreen"]; };
        auto run = [&](const char* script) {
            // A failed assertion leaves just this lambda, so the remaining script lines are
            // skipped while the test goes on to its checks.
            for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver.Run(command, "test"));
        };
        run("wait 3\ntap-object SettingsButton\nwait 2\ntap-object LeaderboardButton\nframes 1");
        if (!signedIn) {
            EXPECT_EQ(screen(), (json{{"open", false}, {"board", ""}, {"rows", json::array()}}));
            EXPECT_TRUE(engine::Log::Contains("Not Signed in leaderboard"));
            continue;
        }
        EXPECT_EQ(screen(), (json{{"open", true},
                                  {"board", "Levels completed"},
                                  {"rows", json::array({{{"rank", 1}, {"player", "You"}, {"score", 7}}})}}));
        run("tap-object CloseButton\nframes 1");
        EXPECT_FALSE(screen()["open"]);
        EXPECT_EQ(ErrorLines(), 0);
    }
}

}  // namespace
