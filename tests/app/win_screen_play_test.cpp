#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "ads/ads_manager.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "gameplay/game_controller.h"
#include "test_support.h"

namespace {

constexpr const char* HUD_COINS = "HUD/Panel/SafeArea/Coins/CoinsText";
constexpr const char* HUD_LEVEL = "HUD/Panel/SafeArea/LevelText";
constexpr const char* DEV_PANEL = "HUD/Panel/SafeArea/DevPanel";

// A session played by script lines, as `--script` plays them.
struct ScriptedGame {
    explicit ScriptedGame(const GameSession::Options& options) : game(options), driver(game, -1) {}

    void Run(const std::string& script) {
        for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver.Run(command, "test")) << script;
    }
    nlohmann::json Ui() { return CaptureState(game.Engine())["ui"]; }

    GameSession game;
    HeadlessDriver driver;
};

// The first level from a fresh start to its win screen, every coin counted and the bonus offered.
constexpr const char* TO_THE_WIN_SCREEN =
    "wait 3\ntap 540 960\nwait 1.5\nswipe-car 0 up\nwait 4\nswipe-car 0 down\nwait 10";

struct BonusCase {
    const char* name;
    const char* videoButton;  // what the player presses on the rewarded video
    int coins;
};

std::ostream& operator<<(std::ostream& out, const BonusCase& c) { return out << c.name; }

class HeadlessWinScreenBonus : public ::testing::TestWithParam<BonusCase> {};

// The bonus button pressed once (on the middle of its picture) asks for one video; its answer
// credits the coins once and moves on exactly one level; the HUD's counter shows the balance
// then and at the next start.
TEST_P(HeadlessWinScreenBonus, OnePressAsksForOneVideoAndItsAnswerCreditsOnceAndMovesOnOneLevel) {
    const BonusCase& c = GetParam();
    TempFolder data;
    engine::Log::Clear();
    int videosShown = 0;
    {
        ScriptedGame play(Fresh(data));
        play.Run(TO_THE_WIN_SCREEN);
        ASSERT_TRUE(GameController::WinStage());
        ASSERT_EQ(GameController::CoinsCount(), 0);
        AdsManager::OnRewardedAdDisplayedEvent.Add([&] { ++videosShown; });

        play.Run("tap-object GetX3\nwait 0.5");
        EXPECT_EQ(videosShown, 1);
        EXPECT_TRUE(GameController::WinStage());
        EXPECT_EQ(GameController::CoinsCount(), 0);
        EXPECT_EQ(GameController::CurrentLevelId(), 0);

        play.Run(std::string("tap-object ") + c.videoButton + "\nwait 12");
        EXPECT_EQ(videosShown, 1);
        EXPECT_EQ(GameController::CoinsCount(), c.coins);
        EXPECT_EQ(GameController::CurrentLevelId(), 1);
        EXPECT_FALSE(GameController::WinStage());
        EXPECT_EQ(play.Ui()[HUD_COINS]["text"], std::to_string(c.coins));
        play.game.Quit();
    }
    ScriptedGame again(Fresh(data));
    again.Run("frames 60");
    EXPECT_EQ(GameController::CoinsCount(), c.coins);
    EXPECT_EQ(again.Ui()[HUD_COINS]["text"], std::to_string(c.coins));
    EXPECT_EQ(ErrorLines(), 0);
}

INSTANTIATE_TEST_SUITE_P(Video, HeadlessWinScreenBonus,
                         ::testing::Values(BonusCase{"RewardTaken", "GetRewardButton", 70},
                                           BonusCase{"Closed", "CloseButton", 14},
                                           // A second tap right after the close lands on the lot.
                                           BonusCase{"ClosedWithADoubleTap", "CloseButton\ntap 540 600", 14}),
                         [](const auto& test) { return test.param.name; });

// The developer panel is there only when the game is started with it, and its buttons jump levels.
TEST(HeadlessDevPanel, ShowsOnlyWithTheOptionAndJumpsLevels) {
    for (const bool devPanel : {false, true}) {
        SCOPED_TRACE(devPanel ? "with --dev-panel" : "without");
        TempFolder data;
        engine::Log::Clear();
        GameSession::Options options = Fresh(data);
        options.devPanel = devPanel;
        ScriptedGame play(options);
        play.Run("wait 3");
        EXPECT_EQ(play.Ui()[DEV_PANEL]["active"], devPanel);
        if (!devPanel) continue;
        play.Run("tap-object NextLevel\nwait 2\ntap-object NextLevel\nwait 2\ntap-object PreviousLevel\nwait 2");
        EXPECT_EQ(GameController::CurrentLevelId(), 1);
        EXPECT_EQ(play.Ui()[HUD_LEVEL]["text"], "LEVEL 2");
        play.Run("tap-object FirstLevel\nwait 2");
        EXPECT_EQ(GameController::CurrentLevelId(), 0);
        play.Run("tap-object Hide\nframes 1");
        EXPECT_EQ(play.Ui()[DEV_PANEL]["active"], false);
        EXPECT_EQ(ErrorLines(), 0);
    }
}

}  // namespace
