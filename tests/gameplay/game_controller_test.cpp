#include "gameplay/game_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/application.h"
#include "engine/log.h"
#include "services/cloud_variables.h"
#include "services/play_games_controller.h"
#include "services/saved_game_manager.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_test_support.h"

using ::testing::ElementsAre;

namespace {

struct LevelStart {
    int levelId;
    bool withLogo;
    bool withTransition;
    bool operator==(const LevelStart&) const = default;
};

class GameControllerTest : public ::testing::Test {
protected:
    GameControllerTest() { engine::Log::Clear(); }

    // A run of the game whose level starts are recorded instead of built.
    GameRun& Start(int levelsCount = 10, bool persistentPrefs = false) {
        run.reset();
        run = std::make_unique<GameRun>(data.Path(), TEST_CATALOGUE, persistentPrefs);
        GameController::sceneHooks.startLevel = [this](int id, bool logo) { starts.push_back({id, logo, false}); };
        GameController::sceneHooks.startLevelWithTransition = [this](int id) { starts.push_back({id, false, true}); };
        run->CreateGame(LevelsOfCount(levelsCount));
        return *run;
    }

    static void SetLevels(int counter, int index) {
        GameController::SetCurrentLevelId(counter);
        GameController::SetActualLevelId(index);
    }

    TempFolder data;
    std::unique_ptr<GameRun> run;
    std::vector<LevelStart> starts;
};

TEST_F(GameControllerTest, TheGameStartsOnTheSavedLevelBehindTheStartScreen) {
    Start();
    SetLevels(6, 6);
    run->engine->RunFrame();
    EXPECT_EQ(GameController::Instance(), run->game);
    EXPECT_THAT(starts, ElementsAre(LevelStart{6, true, false}));
    EXPECT_TRUE(GameController::StartStage());
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_EQ(GameController::TurnsAfterRewardVideo(), 5);
    EXPECT_EQ(engine::Application::VSyncCount(), 1);
}

// N levels; the counter and the index before; what the step does; the counter after and the
// indices allowed after.
TEST_F(GameControllerTest, LevelsFollowTheListThenComeAtRandomFromTheThirdOnNeverTheSameTwice) {
    struct Case {
        const char* name;
        int levels;
        int counter, index;
        std::function<void()> step;
        int counterAfter;
        std::set<int> indicesAfter;
    };
    auto next = [] { GameController::CalculateNextLevel(true); };
    const Case cases[] = {
        {"within the list", 10, 8, 8, next, 9, {9}},
        {"past the last level", 10, 9, 9, next, 10, {2, 3, 4, 5, 6, 7, 8}},
        {"long past it", 10, 30, 4, next, 31, {2, 3, 5, 6, 7, 8, 9}},
        {"from the first level", 10, 0, 0, next, 1, {1}},
        {"cloud level within the list", 10, 0, 0, [] { GameController::SetLevelFromCloud(7); }, 7, {7}},
        {"cloud level past the list", 5, 0, 0, [] { GameController::SetLevelFromCloud(7); }, 7, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int trial = 0; trial < 20; ++trial) {
            Start(c.levels);
            SetLevels(c.counter, c.index);
            c.step();
            EXPECT_EQ(GameController::CurrentLevelId(), c.counterAfter);
            EXPECT_TRUE(c.indicesAfter.contains(GameController::ActualLevelId())) << GameController::ActualLevelId();
        }
    }
}

TEST_F(GameControllerTest, TheRandomDrawCoversTheLaterLevelsAndNeverRepeats) {
    Start(5);
    SetLevels(4, 4);
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int previous = GameController::ActualLevelId();
        GameController::CalculateNextLevel(false);
        const int index = GameController::ActualLevelId();
        ASSERT_NE(index, previous);
        ASSERT_GE(index, 2);
        ASSERT_LT(index, 5);
        seen.insert(index);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(GameController::CurrentLevelId(), 304);
}

// The level loader refuses fewer than four levels; the flow still never loops forever on them.
TEST_F(GameControllerTest, TooFewLevelsForTheDrawStayOnTheLastOne) {
    for (int levels : {3, 2, 1, 0}) {
        SCOPED_TRACE(levels);
        Start(levels);
        SetLevels(5, std::max(levels - 1, 0));
        GameController::CalculateNextLevel(false);
        EXPECT_EQ(GameController::CurrentLevelId(), 6);
        EXPECT_EQ(GameController::ActualLevelId(), std::max(levels - 1, 0));
    }
}

TEST_F(GameControllerTest, TheNextLevelIsBuiltWithOrWithoutTransition) {
    Start();
    GameController::SetStartStage(true);
    GameController::SetWinStage(true);
    GameController::CalculateNextLevel(false);
    EXPECT_TRUE(GameController::WinStage());
    GameController::CalculateNextLevel(true);
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_THAT(starts, ElementsAre(LevelStart{1, true, false}, LevelStart{2, false, true}));
}

TEST_F(GameControllerTest, PreviousAndFirstLevel) {
    Start();
    GameController::PreviousLevel();  // at the first level already
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    SetLevels(12, 5);
    GameController::PreviousLevel();
    EXPECT_EQ(GameController::ActualLevelId(), 4);
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    SetLevels(12, 5);
    GameController::FirstLevel();
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    EXPECT_THAT(starts, ElementsAre(LevelStart{0, false, false}, LevelStart{4, false, false}, LevelStart{0, false, false}));
}

TEST_F(GameControllerTest, InterstitialsWaitForFiveTurnsAfterARewardedVideo) {
    Start();
    run->engine->RunFrame();
    EXPECT_TRUE(run->game->ExtraInterstitialCondition());
    GameController::SetTurnsAfterRewardVideo(0);
    for (int turn = 1; turn <= 5; ++turn) {
        EXPECT_FALSE(run->game->ExtraInterstitialCondition()) << turn;
        GameController::SetTurnsAfterRewardVideo(turn);
    }
    EXPECT_TRUE(run->game->ExtraInterstitialCondition());
    EXPECT_EQ(engine::Log::Count("[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4"), 5);
}

TEST_F(GameControllerTest, CoinsAndLevelsAreKeptInTheSettingsAndSurviveARestart) {
    Start(10, true);
    EXPECT_EQ(GameController::CoinsCount(), 0);
    GameController::CollectCoins(20);
    GameController::SpendCoins(50);  // more than the balance
    EXPECT_EQ(GameController::CoinsCount(), -30);
    GameController::SetCoinsFromCloud(7);
    GameController::SetLevelFromCloud(4);
    EXPECT_EQ(Velnora::PrefsSettings::GetInt(Velnora::Key::CoinsCountID), 7);

    Start(10, true);
    EXPECT_EQ(GameController::CoinsCount(), 7);
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_EQ(GameController::ActualLevelId(), 4);
}

// Coins earned or spent go to the cloud save; coins that came from it do not go back.
TEST_F(GameControllerTest, BalanceChangesReachTheCloudSave) {
    Start();
    engine::GameObject::Create("Cloud")->AddComponent<PlayGamesController>();
    engine::GameObject::Create("Saves")->AddComponent<SavedGameManager>();
    GameController::CollectCoins(25);
    EXPECT_EQ(CloudVariables::coins, 25);
    GameController::SpendCoins(5);
    EXPECT_EQ(CloudVariables::coins, 20);
    GameController::SetCoinsFromCloud(90);
    EXPECT_EQ(CloudVariables::coins, 20);
}

TEST_F(GameControllerTest, SkinsSelectedInTheStoreAreAppliedWhileTheFlowIsEnabled) {
    Start();
    run->CreateStore();
    engine::GameObject::Create("Cloud")->AddComponent<PlayGamesController>();
    engine::GameObject::Create("Saves")->AddComponent<SavedGameManager>();
    std::vector<std::int32_t> cars, environments;
    GameController::sceneHooks.carSkinChanged = [&](CarSkinProduct& p) { cars.push_back(p.ID()); };
    GameController::sceneHooks.environmentSkinChanged = [&](EnvironmentSkinProduct& p) { environments.push_back(p.ID()); };
    run->engine->RunFrame();
    EXPECT_EQ(GameController::CharacterSkinProduct(), StoreController::GetProduct(1));
    EXPECT_EQ(GameController::EnvironmentSkinProduct(), StoreController::GetProduct(10));

    for (std::int32_t id : {2, 11}) StoreController::UnlockProductFromCloud(id);
    ASSERT_TRUE(StoreController::TryToSelectProduct(2));
    ASSERT_TRUE(StoreController::TryToSelectProduct(11));
    StoreController::SetSelectedProductSkinIDFromCloud(StoreProductType::CoinsTab, 0);  // not a skin: ignored
    EXPECT_EQ(GameController::CarsSkinId(), 2);
    EXPECT_EQ(GameController::EnvironmentSkinId(), 11);
    EXPECT_EQ(GameController::CharacterSkinProduct(), StoreController::GetProduct(2));
    EXPECT_EQ(GameController::EnvironmentSkinProduct(), StoreController::GetProduct(11));
    EXPECT_THAT(cars, ElementsAre(2));
    EXPECT_THAT(environments, ElementsAre(11));
    EXPECT_EQ(CloudVariables::selectedCarId, 2);
    EXPECT_EQ(CloudVariables::selectedSkinId, 11);

    run->game->SetEnabled(false);
    ASSERT_TRUE(StoreController::TryToSelectProduct(1));
    EXPECT_EQ(GameController::CarsSkinId(), 2);
    run->game->SetEnabled(true);
    ASSERT_TRUE(StoreController::TryToSelectProduct(2));
    EXPECT_THAT(cars, ElementsAre(2, 2));
}

}  // namespace
