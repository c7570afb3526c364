#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "level/level_database.h"
#include "presentation/tutorial_controller.h"
#include "test_support.h"

namespace {

// The first level as a player meets it: the start screen, the first tap, the tutorial's two
// swipes, the coins, the win screen and the next level; then a restart keeps the progress.
TEST(HeadlessPlay, TheFirstLevelFromAFreshStartToTheNextLevelAndBackAfterARestart) {
    TempFolder data;
    engine::Log::Clear();
    {
        GameSession game(Fresh(data));
        HeadlessDriver driver(game, -1);
        auto run = [&](const char* script) {
            for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver.Run(command, "test"));
        };
        run("wait 3");  // the camera's zoom and the start panel
        EXPECT_TRUE(GameController::StartStage());
        EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 0);
        run("tap 540 960\nwait 1.5");  // the first tap reveals the cars, touch returns after 1 s
        EXPECT_FALSE(GameController::StartStage());
        ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
        EXPECT_TRUE(TutorialController::Active());
        EXPECT_EQ(TutorialController::CurrentStepId(), 0);
        run("swipe-car 0 up\nwait 4");  // the tutorial's first step; the car drives off
        EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
        run("swipe-car 0 down\nwait 4");  // the second step: the last car leaves, the level is won
        EXPECT_TRUE(GameController::WinStage());
        EXPECT_FALSE(TutorialController::Active());
        run("wait 6");  // coins rain and are counted
        auto state = CaptureState(game.Engine());
        EXPECT_EQ(state["environment"]["winAmountOfCoins"], 14);
        run("tap 540 960\nwait 3");  // on to the next level, with its transition
        EXPECT_FALSE(GameController::WinStage());
        EXPECT_EQ(GameController::CurrentLevelId(), 1);
        EXPECT_EQ(GameController::ActualLevelId(), 1);
        EXPECT_EQ(GameController::CoinsCount(), 14);
        EXPECT_GT(LevelObjectsSpawner::MovablesCount(), 0);
        game.Quit();
    }
    GameSession again(Fresh(data));
    HeadlessDriver driver(again, -1);
    driver.Frames(60);
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_EQ(GameController::CoinsCount(), 14);
    EXPECT_TRUE(GameController::StartStage());
    EXPECT_EQ(ErrorLines(), 0);
}

// How many levels the shipped database lists, read from the file itself.
int ShippedLevelsCount() {
    std::ifstream in(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/level_database.json");
    return static_cast<int>(nlohmann::json::parse(in).at("levels").size());
}

// The bot clears each shipped level, started on its own, with no error line: every swipe the
// solver plans (slides partway, waits for a barrier) plays out in the game as planned, so the bot
// never has to plan again.
class HeadlessPlayShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(HeadlessPlayShippedLevel, TheBotClearsIt) {
    TempFolder data;
    engine::Log::Clear();
    GameSession game(Fresh(data));
    HeadlessDriver driver(game, -1);
    driver.Frames(1);
    const int level = GetParam();
    GameController::SetActualLevelId(level);
    GameController::SetCurrentLevelId(level);
    GameController::StartLevel(level, true);
    HeadlessDriver budget(game, 60LL * 150);  // well over the time a level takes
    Bot bot(budget);
    bot.Play([&] { return GameController::CurrentLevelId() > level; });
    EXPECT_EQ(GameController::CurrentLevelId(), level + 1);
    EXPECT_EQ(bot.Replans(), 0);
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Levels, HeadlessPlayShippedLevel, ::testing::Range(0, ShippedLevelsCount()),
                         [](const ::testing::TestParamInfo<int>& test) {
                             return "level_" + std::to_string(test.param + 1);
                         });

}  // namespace
