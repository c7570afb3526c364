#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/script.h"
#include "app/session_test_support.h"
#include "app/state_dump.h"
#include "gameplay/game_controller.h"
#include "store/store_controller.h"
#include "store/store_ui_controller.h"
#include "test_support.h"

namespace {

constexpr const char* HUD_COINS = "HUD/Panel/SafeArea/Coins/CoinsText";
// The store's coins-for-video button, the video watched to its reward, the coins landed.
constexpr const char* WATCH_A_STORE_VIDEO = "tap-object GetCoinsButton\nwait 0.5\ntap-object GetRewardButton\nwait 3";

// A session played by script lines, as `--script` plays them.
struct ScriptedGame {
    explicit ScriptedGame(const GameSession::Options& options) : game(options), driver(game, -1) {}

    void Run(const std::string& script) {
        for (const auto& command : ParseScript(script, "test")) ASSERT_TRUE(driver.Run(command, "test")) << script;
    }
    nlohmann::json State() { return CaptureState(game.Engine()); }

    GameSession game;
    HeadlessDriver driver;
};

// Every car on the lot is a model of car skin `skinId`.
::testing::AssertionResult CarsWear(const nlohmann::json& state, int skinId) {
    const std::string prefix = "CarSkin" + std::to_string(skinId) + "/";
    if (state["level"]["cars"].empty()) return ::testing::AssertionFailure() << "no cars on the lot";
    for (const auto& car : state["level"]["cars"])
        if (!car["object"].get<std::string>().starts_with(prefix))
            return ::testing::AssertionFailure() << car["object"] << " is not of skin " << skinId;
    return ::testing::AssertionSuccess();
}

// A new player earns coins by play and by the store's videos, opens the store, wins a car skin
// and a town by random unlocks, and sees them on the lot at once; after a restart on the same
// data folder both are still owned and selected, and the lot still wears them.
TEST(HeadlessStore, APlayerWinsACarAndATownThatStayAfterARestart) {
    TempFolder data;
    engine::Log::Clear();
    int car = 0, town = 0, coins = 0;
    {
        ScriptedGame play(Fresh(data));
        // Level 1, its bonus video watched to the end: 70 coins, level 2 on the lot.
        play.Run("wait 3\ntap 540 960\nwait 1.5\nswipe-car 0 up\nwait 4\nswipe-car 0 down\nwait 10");
        ASSERT_TRUE(GameController::WinStage());
        play.Run("tap-object GetX3\nwait 0.5\ntap-object GetRewardButton\nwait 6");
        ASSERT_EQ(GameController::CoinsCount(), 70);
        ASSERT_TRUE(CarsWear(play.State(), 1));

        play.Run("tap-object StoreButton\nwait 1");
        ASSERT_TRUE(StoreUIController::IsOpen());
        for (int video = 0; video < 3; ++video) play.Run(WATCH_A_STORE_VIDEO);
        ASSERT_EQ(GameController::CoinsCount(), 370);
        play.Run("tap-object UnlockRandomButton\nwait 5.5");
        car = StoreController::SelectedCharacterSkinId();
        EXPECT_NE(car, 1);
        EXPECT_TRUE(StoreController::IsProductUnlocked(car));
        EXPECT_EQ(GameController::CoinsCount(), 70);
        EXPECT_TRUE(CarsWear(play.State(), car));

        play.Run("tap-object Tab_EnvironmentSkin\nwait 1");
        for (int video = 0; video < 4; ++video) play.Run(WATCH_A_STORE_VIDEO);
        play.Run("tap-object UnlockRandomButton\nwait 5.5");
        town = StoreController::SelectedEnvironmentSkinId();
        EXPECT_NE(town, 10);
        EXPECT_EQ(GameController::EnvironmentSkinId(), town);
        coins = GameController::CoinsCount();
        EXPECT_EQ(coins, 70);

        play.Run("tap-object StoreCloseButton\nwait 1");
        EXPECT_FALSE(StoreUIController::IsOpen());
        const nlohmann::json state = play.State();
        EXPECT_EQ(state["ui"][HUD_COINS]["text"], std::to_string(coins));
        EXPECT_TRUE(CarsWear(state, car));
        play.game.Quit();
    }
    ScriptedGame again(Fresh(data));
    again.Run("wait 3\ntap 540 960\nwait 2");
    EXPECT_TRUE(StoreController::IsProductUnlocked(car));
    EXPECT_TRUE(StoreController::IsProductUnlocked(town));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), car);
    EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), town);
    EXPECT_EQ(GameController::CoinsCount(), coins);
    EXPECT_TRUE(CarsWear(again.State(), car));
    EXPECT_EQ(ErrorLines(), 0);
}

}  // namespace
