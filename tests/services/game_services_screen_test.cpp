// What both screens of the game services do the same way, in the frame they share: the back key,
// a player who is not signed in, the notch.
#include "services/game_services_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "services/achievements_screen.h"
#include "services/cloud_test_support.h"
#include "services/leaderboard_screen.h"
#include "services/services_screen_test_support.h"

namespace {

// One screen: how the game opens it, how the platform is asked for it directly, what is logged
// when the player is not signed in, and where it is.
struct ScreenCase {
    const char* name;
    std::function<void(Phone&)> open;
    std::function<void()> askDirectly;
    const char* notSignedInLine;
    const char* servicesLine;
    std::function<GameServicesScreen*(const Phone&)> find;
};

const ScreenCase SCREENS[] = {
    {"achievements", [](Phone& phone) { phone.ui->ButtonShowAchievements(); },
     [] { GameServices::Sdk().ShowAchievements(); }, "Not Signed in Achievements",
     "[GameServices] The achievements screen needs a signed-in player",
     [](const Phone& phone) -> GameServicesScreen* { return phone.Find<AchievementsScreen>(); }},
    {"leaderboard", [](Phone& phone) { phone.ui->ButtonShowLeaderboards(); },
     [] { GameServices::Sdk().ShowLeaderboard(PlayGamesController::LEADERBOARD_ID); }, "Not Signed in leaderboard",
     "[GameServices] The leaderboard screen needs a signed-in player",
     [](const Phone& phone) -> GameServicesScreen* { return phone.Find<LeaderboardScreen>(); }},
};

TEST(GameServicesScreen, TheBackKeyClosesItInsteadOfQuittingTheGame) {
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(c.name);
        CloudAccount account;
        account.WriteLevel(4);
        Phone phone(account.folder.Path());
        c.open(phone);
        phone.run.engine->RunFrame();
        ASSERT_NE(c.find(phone), nullptr);
        ASSERT_TRUE(c.find(phone)->IsOpen());

        engine::Application::SetBackKeyPressed(true);
        phone.run.engine->RunFrame();
        EXPECT_FALSE(c.find(phone)->IsOpen());
        EXPECT_FALSE(engine::Application::IsQuitRequested());

        engine::Application::SetBackKeyPressed(true);
        phone.run.engine->RunFrame();
        EXPECT_TRUE(engine::Application::IsQuitRequested());
    }
}

TEST(GameServicesScreen, SignedOutNothingOpens) {
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(c.name);
        Phone phone({});
        ASSERT_FALSE(phone.services->IsSignedIn());
        c.open(phone);
        c.askDirectly();  // even asked for directly
        phone.run.engine->RunFrame();
        EXPECT_TRUE(engine::Log::Contains(c.notSignedInLine));
        EXPECT_TRUE(engine::Log::Contains(c.servicesLine));
        EXPECT_EQ(c.find(phone), nullptr);
        phone.Tap({540, 960});
        EXPECT_EQ(phone.gameTaps, 1);
    }
}

// Both keep their panel, close button included, out of a notch at the top of the screen, whatever
// the screen's size.
TEST(GameServicesScreen, ThePanelKeepsClearOfTheNotch) {
    struct Case {
        int width, height, notch;
    };
    for (const Case& c : {Case{1080, 1920, 0}, Case{1080, 1920, 140}, Case{540, 960, 70}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " notch " + std::to_string(c.notch));
        CloudAccount account;
        account.WriteLevel(2);
        Phone phone(account.folder.Path());
        engine::Screen::SetSize(c.width, c.height);
        engine::Screen::SetTopInset(c.notch);
        for (const ScreenCase& screenCase : SCREENS) screenCase.open(phone);
        phone.run.engine->RunFrame();
        const float safeTop = static_cast<float>(c.height - c.notch);
        for (const ScreenCase& screenCase : SCREENS) {
            SCOPED_TRACE(screenCase.name);
            const GameServicesScreen* screen = screenCase.find(phone);
            ASSERT_NE(screen, nullptr);
            const engine::Rect close = screen->CloseButton()->GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_LE(close.y + close.height, safeTop);
            EXPECT_GE(close.x, 0.0f);
            EXPECT_LE(close.x + close.width, static_cast<float>(c.width));
        }
        engine::Screen::SetTopInset(0);
    }
}

}  // namespace
