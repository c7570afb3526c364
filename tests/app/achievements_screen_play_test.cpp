#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "services/cloud_test_support.h"
#include "services/gpgs_ui_controller.h"
#include "test_support.h"

namespace {

// The shipped game signed in to an account that has the Police skin's achievement: the call of the
// store's achievements button shows the game's sixteen achievements with that one unlocked, the
// dump lists them, and a tap on the close button closes the screen.
TEST(HeadlessAchievements, TheStoresButtonShowsTheAccountsAchievementsUntilATapClosesThem) {
    engine::Log::Clear();
    TempFolder data;
    CloudAccount account;
    account.Write("achievements", "NWARVV43P7Z4RDSZT2", "100");
    GameSession::Options options = Fresh(data);
    options.account = account.folder.Path();
    GameSession game(options);
    HeadlessDriver driver(game, -1);
    driver.Frames(60);  // the game starts and the account has answered
    auto screen = [&] { return CaptureState(game.Engine())["achievementsScreen"]; };
    EXPECT_EQ(screen(), (nlohmann::json{{"open", false}, {"rows", nlohmann::json::array()}}));

    ASSERT_NE(GPGSUIController::Instance(), nullptr);
    GPGSUIController::Instance()->ButtonShowAchievements();
    driver.Frames(1);
    const nlohmann::json shown = screen();
    EXPECT_TRUE(shown["open"]);
    ASSERT_EQ(shown["rows"].size(), 16u);
    EXPECT_EQ(shown["rows"][0],
              (nlohmann::json{{"id", "XSKZZXBQVHD4YVFMHB"}, {"title", "Taxi skin"}, {"unlocked", false}}));
    EXPECT_EQ(shown["rows"][1],
              (nlohmann::json{{"id", "NWARVV43P7Z4RDSZT2"}, {"title", "Police skin"}, {"unlocked", true}}));
    EXPECT_EQ(shown["rows"][15]["title"], "Orbit skin");
    int unlocked = 0;
    for (const auto& row : shown["rows"]) unlocked += row["unlocked"].get<bool>();
    EXPECT_EQ(unlocked, 1);

    for (const ScriptCommand& command : ParseScript("tap-object CloseButton\nframes 1", "close.txt"))
        ASSERT_TRUE(driver.Run(command, "close.txt"));
    EXPECT_FALSE(screen()["open"]);
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
