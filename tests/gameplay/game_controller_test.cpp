/*
 * Plays the level flow from start screen to win screen on small games of one-car levels, calling
 * the static GameController functions and checking what they leave behind. Progress is a pair: the
 * counter, which goes on rising past the end of the level list, and the index, which picks the
 * level in the list that is played. That state is static and shared with the spawner, pools, store
 * and ads manager, so tests set it up just before the step they check. Saved values are read on
 * the first frame, so a test of startup writes them after the levels are created and before that
 * frame runs.
 */
#include "gameplay/game_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <set>

#include "ads/ads_manager.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "gameplay/level_flow_test_support.h"
#include "gameplay/ui_touch_handler.h"
#include "services/cloud_variables.h"
#include "services/play_games_controller.h"
#include "services/saved_game_manager.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "test_support.h"

namespace {

class GameControllerTest : public ::testing::Test {
protected:
    // Tests count log lines, so lines left by an earlier test have to go before the first step.
    GameControllerTest() { engine::Log::Clear(); }

    // A game of `levelsCount` one-car levels, past its first frame: the start screen of the saved level.
    GameRun& Start(int levelsCount = 10, bool persistentPrefs = false) {
        // The levels have to exist before the frame runs, because that frame puts the saved level
        // up. With persistentPrefs a later Start finds the coins, levels and skins of the run
        // before it.
        scene.Restart(persistentPrefs);
        scene.CreateWithLevels(levelsCount);
        scene.run->engine->RunFrame();
        return *scene.run;
    }

    // The two values may disagree on purpose: 30 and 4 describe a player long past a ten-level
    // list who is now on level 4.
    static void SetLevels(int counter, int index) {
        GameController::SetCurrentLevelId(counter);
        GameController::SetActualLevelId(index);
    }

    // Tests compare the pointer, so a match means the very entry of the list and not a level that
    // looks like it.
    const Velnora::Level* Level(int index) const { return scene.levels->GetLevel(index); }

    // The level on the field was built plainly: its car stands at full size and touch is not held back.
    static bool BuiltPlainly() {
        // The count comes first, so GetCar(0) is not called on an empty field.
        return LevelObjectsSpawner::MovablesCount() == 1 &&
               LevelObjectsSpawner::GetCar(0)->GetTransform().LocalScale() == glm::vec3(1.0f);
    }
    // Built behind the start screen: no car is out of its pool.
    static bool BuiltWithLogo() {
        // Asks the pools themselves and not the spawner's count, so one active object in any pool
        // is enough to answer false.
        for (const auto& [kind, pool] : LevelPoolHandler::MovablePools())
            for (const auto& object : pool->PooledObjects())
                if (object->ActiveSelf()) return false;
        return true;
    }
    // Built out of the win screen: its car waits at scale 0 to bounce in and touch is off.
    static bool BuiltWithTransition() {
        // Ask straight after the step that builds the level, before frames give the bounce time to
        // change the scale.
        return LevelObjectsSpawner::MovablesCount() == 1 &&
               LevelObjectsSpawner::GetCar(0)->GetTransform().LocalScale() == glm::vec3(0.0f) &&
               !UITouchHandler::Enabled();
    }

    LevelFlowScene scene;
};

TEST_F(GameControllerTest, TheGameStartsOnTheSavedLevelBehindTheStartScreen) {
    // Start would run the first frame too early here: the saved level has to be 6 before that
    // frame reads it.
    scene.CreateWithLevels(10);
    SetLevels(6, 6);
    scene.run->engine->RunFrame();
    EXPECT_EQ(GameController::Instance(), scene.run->game);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(6));
    EXPECT_NE(LevelController::Environment(), nullptr);
    EXPECT_TRUE(BuiltWithLogo());
    EXPECT_TRUE(GameController::StartStage());
    EXPECT_FALSE(GameController::WinStage());
    // Five is the lowest value that lets interstitials through, so a new game is not held back by
    // a rewarded video nobody watched.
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
    // Indices count from 0, so ten levels end at 9. From (9, 9) the counter becomes 10, which is
    // off the list, and the index is drawn from 2 to 9 without the 9 just played. From (30, 4) it
    // is the 4 that drops out. Cloud level 7 in a list of five is drawn from 2 to 4, and nothing
    // drops out because the index before was 0.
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
        Start(c.levels);
        // The draw is random, so one pass would prove little. Each trial goes back to the same
        // start and has to land in the allowed set again.
        for (int trial = 0; trial < 20; ++trial) {
            SetLevels(c.counter, c.index);
            c.step();
            EXPECT_EQ(GameController::CurrentLevelId(), c.counterAfter);
            EXPECT_TRUE(c.indicesAfter.contains(GameController::ActualLevelId())) << GameController::ActualLevelId();
            EXPECT_EQ(LevelController::CurrentLevel(), Level(GameController::ActualLevelId()));
        }
    }
}

TEST_F(GameControllerTest, TheRandomDrawCoversTheLaterLevelsAndNeverRepeats) {
    Start(5);
    SetLevels(4, 4);
    std::set<int> seen;
    // Each draw starts from the result of the one before, so the ban on repeats is tested along a
    // whole chain of levels.
    for (int i = 0; i < 300; ++i) {
        const int previous = GameController::ActualLevelId();
        GameController::CalculateNextLevel(false);
        const int index = GameController::ActualLevelId();
        ASSERT_NE(index, previous);
        ASSERT_GE(index, 2);
        ASSERT_LT(index, 5);
        seen.insert(index);
    }
    // Two levels are open to each draw here, so with a fair draw 300 of them leave practically no
    // chance of missing one of the three.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // One step adds one to the counter whatever index is drawn: 4 + 300 = 304.
    EXPECT_EQ(GameController::CurrentLevelId(), 304);
}

// The level loader refuses fewer than four levels; the flow still never loops forever on them.
TEST_F(GameControllerTest, TooFewLevelsForTheDrawStayOnTheLastOne) {
    // The error line listener would fail the test without this. It looks for the fragment anywhere
    // in a line, so one call covers both errors.
    ExpectErrorLines("[GameController]: no level 0 in the level database");
    for (int levels : {3, 2, 1, 0}) {
        SCOPED_TRACE(levels);
        Start(levels);
        // With three levels the draw from 2 on holds level 2 alone, the one just played, and with
        // fewer it holds nothing, so a loop waiting for a different index would not end. The max
        // keeps the index at 0 when the list is empty.
        SetLevels(5, std::max(levels - 1, 0));
        GameController::CalculateNextLevel(false);
        EXPECT_EQ(GameController::CurrentLevelId(), 6);
        EXPECT_EQ(GameController::ActualLevelId(), std::max(levels - 1, 0));
    }
    // Both errors belong to the last pass, where the empty list has no level 0 to build, neither
    // at the start nor at the step.
    EXPECT_EQ(engine::Log::Count("[GameController]: no level 0 in the level database"), 2);
}

TEST_F(GameControllerTest, TheNextLevelIsBuiltWithOrWithoutTransitionAndForbidsAReplay) {
    Start();
    GameController::SetWinStage(true);
    // Set to true before the step, so that the false found afterwards must come from the level
    // change.
    UITouchHandler::SetCanReplay(true);
    GameController::CalculateNextLevel(false);  // still on the start screen
    EXPECT_EQ(LevelController::CurrentLevel(), Level(1));
    EXPECT_TRUE(BuiltWithLogo());
    EXPECT_TRUE(GameController::WinStage());
    EXPECT_FALSE(UITouchHandler::CanReplay());

    // Off the start screen the argument decides: false builds the level plainly, true builds it
    // with the transition and ends the win stage.
    GameController::SetStartStage(false);
    GameController::CalculateNextLevel(false);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(2));
    EXPECT_TRUE(BuiltPlainly());

    UITouchHandler::SetCanReplay(true);
    GameController::CalculateNextLevel(true);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(3));
    EXPECT_TRUE(BuiltWithTransition());
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_FALSE(UITouchHandler::CanReplay());
}

// The win screen's tap goes through the ads manager; with no ad to show the level follows all the same.
TEST_F(GameControllerTest, NextLevelFollowsTheInterstitialsAnswer) {
    Start();
    GameController::SetStartStage(false);
    GameController::SetWinStage(true);
    GameController::NextLevel(true);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);  // the answer comes on the main loop
    // Delivers the answer without running a frame, so the car is still at scale 0 when the build
    // is checked.
    AdsManager::Update();
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(1));
    EXPECT_TRUE(BuiltWithTransition());
    EXPECT_FALSE(GameController::WinStage());
}

TEST_F(GameControllerTest, TheFirstTapRevealsTheLevel) {
    Start();
    ASSERT_TRUE(BuiltWithLogo());
    GameController::StartGame();
    EXPECT_FALSE(GameController::StartStage());
    // The car is out of its pool at once, with no frame run since the tap, and touch is off at
    // that moment.
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
    EXPECT_FALSE(UITouchHandler::Enabled());
}

TEST_F(GameControllerTest, PreviousAndFirstLevel) {
    Start();
    GameController::SetStartStage(false);
    // Index 0 has nothing before it, so both values stay at 0. Start left the field without cars,
    // so finding one afterwards shows that the level was built again and not just left alone.
    GameController::PreviousLevel();  // at the first level already
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    EXPECT_TRUE(BuiltPlainly());
    // Going back pulls the counter down to the index: from (12, 5) both end at 4, and the counter
    // does not go to 11.
    SetLevels(12, 5);
    GameController::PreviousLevel();
    EXPECT_EQ(GameController::ActualLevelId(), 4);
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(4));
    SetLevels(12, 5);
    // The step before left a car on the field, so an empty field after this one also shows that
    // the car went back to its pool.
    GameController::SetStartStage(true);
    GameController::FirstLevel();
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(0));
    EXPECT_TRUE(BuiltWithLogo());
}

TEST_F(GameControllerTest, TheDeveloperPanelEmptiesTheFieldFirst) {
    Start();
    GameController::SetStartStage(false);
    SetLevels(3, 3);
    // Off the start screen this puts a car on the field, which gives the developer step something
    // to clear away.
    GameController::PreviousLevel();
    MovableController* old = LevelObjectsSpawner::GetCar(0);
    SetLevels(3, 3);
    // On the start screen the new level brings out no car, so an active one afterwards could only
    // be left over. The old pointer can still be asked, because clearing switches the pooled
    // object off and keeps it.
    GameController::SetStartStage(true);
    GameController::PrevLevelDev();
    EXPECT_FALSE(old->GetGameObject().ActiveSelf());
    EXPECT_TRUE(BuiltWithLogo());
    EXPECT_EQ(LevelController::CurrentLevel(), Level(2));
}

TEST_F(GameControllerTest, InterstitialsWaitForFiveTurnsAfterARewardedVideo) {
    Start();
    EXPECT_TRUE(scene.run->game->ExtraInterstitialCondition());
    GameController::SetTurnsAfterRewardVideo(0);
    // Each pass asks first and sets the turn afterwards, so the values refused are 0 to 4, with
    // one log line each. The last pass leaves 5, which the check after the loop accepts.
    for (int turn = 1; turn <= 5; ++turn) {
        EXPECT_FALSE(scene.run->game->ExtraInterstitialCondition()) << turn;
        GameController::SetTurnsAfterRewardVideo(turn);
    }
    EXPECT_TRUE(scene.run->game->ExtraInterstitialCondition());
    EXPECT_EQ(engine::Log::Count("[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4"), 5);
}

// The condition joins the ads manager's while the flow is enabled.
TEST_F(GameControllerTest, TheInterstitialConditionIsRegisteredWhileEnabled) {
    Start();
    // Two turns are too few, so the flow's own condition says no. AllReady can then change below
    // only because that condition leaves or joins the list.
    GameController::SetTurnsAfterRewardVideo(2);
    EXPECT_FALSE(AdsManager::ExtraInterstitialReadyConditions.AllReady());
    scene.run->game->SetEnabled(false);
    EXPECT_TRUE(AdsManager::ExtraInterstitialReadyConditions.AllReady());
    scene.run->game->SetEnabled(true);
    EXPECT_FALSE(AdsManager::ExtraInterstitialReadyConditions.AllReady());
}

TEST_F(GameControllerTest, CoinsAndLevelsAreKeptInTheSettingsAndSurviveARestart) {
    Start(10, true);
    EXPECT_EQ(GameController::CoinsCount(), 0);
    GameController::CollectCoins(20);
    // The balance may go below zero: 0 + 20 - 50 is kept as -30 and not cut to 0.
    GameController::SpendCoins(50);  // more than the balance
    EXPECT_EQ(GameController::CoinsCount(), -30);
    // A balance from the cloud replaces the old one and is not added to it: -30 becomes 7.
    GameController::SetCoinsFromCloud(7);
    GameController::SetLevelFromCloud(4);
    EXPECT_EQ(Velnora::PrefsSettings::GetInt(Velnora::Key::CoinsCountID), 7);

    Start(10, true);
    EXPECT_EQ(GameController::CoinsCount(), 7);
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_EQ(GameController::ActualLevelId(), 4);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(4));
}

// Level values on disk that the level list cannot play: an update that ships fewer levels, a
// damaged or edited file, a kill between the two writes of a level change. The game starts on a
// sound level, says so once, and the first tap reveals its cars.
TEST_F(GameControllerTest, SavedLevelsTheListCannotPlayFallBackToASoundLevelWithOneWarning) {
    struct Case {
        int counter, index;
        int counterAfter;
        std::set<int> indicesAfter;
        bool mended;
    };
    // A counter within the list wins over the index, so (3, -1) becomes (3, 3). Only a counter
    // below zero is itself replaced, by 0. Past the list the counter stays and only an index
    // outside the list is drawn anew: (25, 12) may give anything from 2 to 9, as 12 was no level
    // of the list and so none has to drop out.
    const Case cases[] = {
        {0, 10, 0, {0}, true},                         // past the end of the list
        {3, -1, 3, {3}, true},                         // below its start
        {-1, -1, 0, {0}, true},                        // a counter below zero
        {5, 4, 5, {5}, true},                          // the index behind the counter while the list lasts
        {25, 12, 25, {2, 3, 4, 5, 6, 7, 8, 9}, true},  // past the list, an index the list has not
        {25, 4, 25, {4}, false},                       // past the list: any level of the list
        {6, 6, 6, {6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.counter) + ", " + std::to_string(c.index));
        // Settings also carry over from one case to the next, but SetLevels overwrites both values
        // before the frame that reads them.
        scene.Restart(true);
        scene.CreateWithLevels(10);
        SetLevels(c.counter, c.index);
        // Cleared between writing the values and the frame that reads them, so the count below
        // covers the warnings of this startup alone.
        engine::Log::Clear();
        scene.run->engine->RunFrame();
        EXPECT_EQ(GameController::CurrentLevelId(), c.counterAfter);
        EXPECT_TRUE(c.indicesAfter.contains(GameController::ActualLevelId())) << GameController::ActualLevelId();
        EXPECT_EQ(LevelController::CurrentLevel(), Level(GameController::ActualLevelId()));
        EXPECT_EQ(engine::Log::Count("[GameController]: the saved level"), c.mended ? 1 : 0);
        GameController::StartGame();
        scene.Wait(1.0f);
        EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);

        engine::Log::Clear();
        // This run reads what the last one left in the settings, so a warning here would mean the
        // mended pair was used but not written back.
        Start(10, true);
        EXPECT_EQ(engine::Log::Count("[GameController]: the saved level"), 0) << "the mend was saved";
    }
}

TEST_F(GameControllerTest, CoinsAndTheLevelCounterStopAtTheirLimitsWithAWarning) {
    constexpr std::int32_t MOST = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t LEAST = std::numeric_limits<std::int32_t>::min();
    Start();
    // MOST - 5 + 14 would land 9 past the top and wrap round to a negative balance in 32 bits; it
    // has to stop at MOST. Spending 10 from LEAST + 3 is the same at the lower end, 7 too far.
    GameController::SetCoinsCount(MOST - 5);
    GameController::CollectCoins(14);
    EXPECT_EQ(GameController::CoinsCount(), MOST);
    GameController::SetCoinsCount(LEAST + 3);
    GameController::SpendCoins(10);
    EXPECT_EQ(GameController::CoinsCount(), LEAST);
    GameController::SetCoinsCount(0);
    // Spending a negative amount adds coins. The opposite of LEAST is 2147483648, one more than 32
    // bits can hold, so even from a balance of 0 this has to stop at MOST.
    GameController::SpendCoins(LEAST);
    EXPECT_EQ(GameController::CoinsCount(), MOST);
    EXPECT_EQ(engine::Log::Count("[GameController]: the coin balance cannot go past"), 3);

    // The counter cannot rise any further, but play goes on: the index still has to move off 4 and
    // its level has to be built.
    SetLevels(MOST, 4);
    GameController::CalculateNextLevel(false);
    EXPECT_EQ(GameController::CurrentLevelId(), MOST);
    EXPECT_NE(GameController::ActualLevelId(), 4);
    EXPECT_EQ(LevelController::CurrentLevel(), Level(GameController::ActualLevelId()));
    EXPECT_EQ(engine::Log::Count("[GameController]: the level counter is at its top"), 1);
}

// Coins earned or spent go to the cloud save; coins that came from it do not go back.
TEST_F(GameControllerTest, BalanceChangesReachTheCloudSave) {
    Start();
    // The cloud objects are in place before the first balance change, so each change can be read
    // back from CloudVariables.
    engine::GameObject::Create("Cloud")->AddComponent<PlayGamesController>();
    engine::GameObject::Create("Saves")->AddComponent<SavedGameManager>();
    GameController::CollectCoins(25);
    EXPECT_EQ(CloudVariables::coins, 25);
    GameController::SpendCoins(5);
    EXPECT_EQ(CloudVariables::coins, 20);
    GameController::SetCoinsFromCloud(90);
    // Still 20, the last balance the game sent; had the 90 been sent back, it would show here.
    EXPECT_EQ(CloudVariables::coins, 20);
}

// Skins the account names that the game cannot apply (another category, a placeholder): this run
// and the next still have the default skins, and the level its cars.
TEST_F(GameControllerTest, SkinsTheAccountNamesThatAreNoSkinsOfTheirCategoryLeaveTheLevelItsCars) {
    Start(10, true);
    // Product 11 is an environment skin, asked for here as a character skin. Each of the two calls
    // is refused with one log line, and the defaults, 1 and 10, stay selected.
    StoreController::SetSelectedProductSkinIDFromCloud(StoreProductType::CharacterSkin, 11);
    StoreController::SetSelectedProductSkinIDFromCloud(StoreProductType::EnvironmentSkin, 19);
    EXPECT_EQ(engine::Log::Count("[Store Module] The account selects product"), 2);
    // The first pass checks the run that got the bad selections, the second the run restarted at
    // the end of the first.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(GameController::CharacterSkinProduct(), StoreController::GetProduct(1));
        EXPECT_EQ(GameController::EnvironmentSkinProduct(), StoreController::GetProduct(10));
        GameController::StartGame();
        scene.Wait(1.0f);
        EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
        EXPECT_EQ(GameController::CarsSkinId(), 1);
        EXPECT_EQ(GameController::EnvironmentSkinId(), 10);
        // Planted just before the restart: the second pass has to find 1 again, so the value must
        // be set anew from the store's selection.
        GameController::SetCarsSkinId(11);  // a stale mirror: the store's selection is the truth
        Start(10, true);
    }
}

TEST_F(GameControllerTest, SkinsSelectedInTheStoreAreAppliedWhileTheFlowIsEnabled) {
    Start();
    engine::GameObject::Create("Cloud")->AddComponent<PlayGamesController>();
    engine::GameObject::Create("Saves")->AddComponent<SavedGameManager>();
    EXPECT_EQ(GameController::CharacterSkinProduct(), StoreController::GetProduct(1));
    EXPECT_EQ(GameController::EnvironmentSkinProduct(), StoreController::GetProduct(10));
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelController::Environment(), "City"));

    // Products 2, 3 and 11 are unlocked before they are selected below; product 1, in use from the
    // start, is later selected without this.
    for (std::int32_t id : {2, 3, 11}) StoreController::UnlockProductFromCloud(id);
    ASSERT_TRUE(StoreController::TryToSelectProduct(2));
    ASSERT_TRUE(StoreController::TryToSelectProduct(11));
    StoreController::SetSelectedProductSkinIDFromCloud(StoreProductType::CoinsTab, 0);  // not a skin: ignored
    EXPECT_EQ(GameController::CarsSkinId(), 2);
    EXPECT_EQ(GameController::EnvironmentSkinId(), 11);
    EXPECT_EQ(GameController::CharacterSkinProduct(), StoreController::GetProduct(2));
    EXPECT_EQ(GameController::EnvironmentSkinProduct(), StoreController::GetProduct(11));
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelController::Environment(), "Park"));
    // The pool's own objects are checked because the start screen has no car on the field: a new
    // skin has to reach the waiting cars too.
    for (const auto& object : LevelPoolHandler::GetMovablePool(*scene.car).PooledObjects())
        EXPECT_TRUE(object->Name().starts_with("Taxi/Car")) << object->Name();
    EXPECT_EQ(CloudVariables::selectedCarId, 2);
    EXPECT_EQ(CloudVariables::selectedSkinId, 11);
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty()) << "the start screen stays empty";

    // While the flow is disabled the store still accepts a selection, but the flow does not hear
    // of it: the id stays 2 and the pooled cars stay taxis.
    scene.run->game->SetEnabled(false);
    ASSERT_TRUE(StoreController::TryToSelectProduct(1));
    EXPECT_EQ(GameController::CarsSkinId(), 2);
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelPoolHandler::GetMovablePool(*scene.car).PooledObjects()[0], "Taxi"));
    scene.run->game->SetEnabled(true);
    // A product not selected before, so the new id and the new cars can only come from this
    // selection reaching the flow again.
    ASSERT_TRUE(StoreController::TryToSelectProduct(3));
    EXPECT_EQ(GameController::CarsSkinId(), 3);
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelPoolHandler::GetMovablePool(*scene.car).PooledObjects()[0], "Police"));
}

}  // namespace
