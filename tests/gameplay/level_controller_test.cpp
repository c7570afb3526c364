/*
 * Drives the level flow through a running scene and checks what a player would notice: when the
 * lot fills, when touch opens, what a win pays, and what a replay or a skin change puts back. The
 * scene tests add their levels first and then build the scene, because its first frame already
 * starts the flow on them. From there they call the static entry points of GameController and
 * LevelController and read the outcome from the spawner's lists, the pools and the touch flag.
 * Time passes only through explicit frames, so a delay can be checked from both sides.
 */
#include "gameplay/level_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "gameplay/level_flow_test_support.h"
#include "gameplay/ui_touch_handler.h"
#include "presentation/coins_rain.h"
#include "services/cloud_test_support.h"
#include "services/game_services.h"
#include "services/gpgs_ui_controller.h"
#include "services/local_game_services.h"

namespace {

// Sits on the coins of the rain: records whether the win was already marked when they fell.
class WinStageProbe : public engine::Component {
public:
    // Static because the pool builds the coins from a template, so the test never holds a probe
    // itself. All copies share the list, which therefore has to be cleared before the part under
    // test.
    inline static std::vector<bool> seen;

protected:
    void OnEnable() override { seen.push_back(GameController::WinStage()); }
};

class LevelControllerTest : public ::testing::Test {
protected:
    // `n` cars of length 2 side by side on a 15 x 15 lot.
    std::vector<LevelFlowScene::Placed> Cars(int n) const {
        std::vector<LevelFlowScene::Placed> cars;
        // A car is one cell wide, so giving car i column i keeps neighbours apart. That holds
        // while n stays within the lot's width: 15 on the big lot, 6 on the smaller ones.
        for (int i = 0; i < n; ++i) cars.push_back({scene.car, {i, 4}, 0});
        return cars;
    }

    // The game on its first level, past the first tap and the reveal.
    void Play() {
        scene.Create();
        scene.run->engine->RunFrame();
        GameController::StartGame();
        // Touch opens a full second after the reveal starts. This wait runs 67 frames of 1/60 s,
        // about 1.12 s, so the level is playable afterwards.
        scene.Wait(1.1f);
    }

    // Positions come in list order, so comparing two snapshots checks the number and order of the
    // cars as well as their places.
    static std::vector<glm::vec3> CarPositions() {
        std::vector<glm::vec3> positions;
        for (MovableController* car : LevelObjectsSpawner::Movables()) positions.push_back(car->Position());
        return positions;
    }

    LevelFlowScene scene;
};

TEST_F(LevelControllerTest, TheRewardIsTwiceTheCarsWithinFourteenToTwentyFiveByTheCountersParity) {
    struct Case {
        int cars;
        int evenCounter, oddCounter;
    };
    // The cases sit on the edges of the range. Seven cars give 14, yet an odd counter still turns
    // that into 15, so the lower bound applies at 14 itself. Twelve cars give 24 for both
    // parities, while 13 give 26, which is cut to 24 or 25. Eight cars give 16, where parity plays
    // no part.
    for (Case c :
         {Case{1, 14, 15}, Case{7, 14, 15}, Case{8, 16, 16}, Case{12, 24, 24}, Case{13, 24, 25}, Case{30, 24, 25}}) {
        SCOPED_TRACE(c.cars);
        EXPECT_EQ(LevelController::CoinsReward(c.cars, 4), c.evenCounter);
        EXPECT_EQ(LevelController::CoinsReward(c.cars, 7), c.oddCounter);
    }
}

// The last car off the lot wins: the flow's win flag is up before the win presentation starts,
// which gets the reward, and the leaderboard gets the level number as the player sees it.
TEST_F(LevelControllerTest, TheLastCarGoneWinsPaysAndPostsTheLevelNumber) {
    CloudAccount account;
    GameServices::UseAccount(account.folder.Path());
    engine::GameObject* cloud = engine::GameObject::Create("GameServices");
    cloud->AddComponent<PlayGamesController>();
    cloud->AddComponent<GPGSUIController>();
    scene.AddLevel({15, 15}, Cars(13), {{scene.cone, {0, 10}, 0}});
    Play();
    // The pool is added only after Play, which creates the scene's PoolManager.
    Velnora::PoolManager::AddPool(Velnora::PoolSettings(
        CoinsRain::COINS_POOL_NAME,
        engine::MakeTemplate("Coin", [](engine::GameObject& root) { root.AddComponent<WinStageProbe>(); }), 1, true));
    // Drops whatever was recorded while the pool was being set up, so that only coins of the win
    // count below.
    WinStageProbe::seen.clear();
    // Level ids count from zero, so id 6 is the level posted as "7" further down.
    GameController::SetCurrentLevelId(6);

    // A copy of the list, because each finished car is taken out of the live one while the loop
    // still needs its index.
    const std::vector<MovableController*> cars = LevelObjectsSpawner::Movables();
    // Stops one short: 12 of the 13 cars leave, which must not win yet.
    for (std::size_t i = 0; i + 1 < cars.size(); ++i) LevelController::MovableFinished(*cars[i]);
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_TRUE(UITouchHandler::Enabled());
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 1);
    EXPECT_FALSE(cars[0]->GetGameObject().ActiveSelf());

    LevelController::MovableFinished(*cars.back());
    EXPECT_TRUE(GameController::WinStage());
    EXPECT_FALSE(UITouchHandler::Enabled());
    // Twice 13 is 26, above the range, so the even-counter result of 24 is paid.
    EXPECT_EQ(LevelController::Environment()->winAmountOfCoins, 24);
    // An empty record would also contain no `false`, so the next check means something only once a
    // coin has fallen.
    ASSERT_FALSE(WinStageProbe::seen.empty());
    EXPECT_EQ(std::count(WinStageProbe::seen.begin(), WinStageProbe::seen.end(), false), 0);
    // The post reaches the account over some frames, not within the winning call.
    for (int i = 0; i < 10; ++i) scene.run->engine->RunFrame();
    EXPECT_EQ(account.Level(), "7");

    scene.Wait(0.6f);  // the obstacles bounce away
    EXPECT_TRUE(LevelObjectsSpawner::Obstacles().empty());
    // An empty list alone would not show that the cones were put away, so the pooled copies are
    // checked too.
    for (const auto& [kind, pool] : LevelPoolHandler::ObstaclePools())
        for (const auto& object : pool->PooledObjects()) EXPECT_FALSE(object->ActiveSelf());
}

TEST_F(LevelControllerTest, TheStartScreenIsAnEmptyLotUntilTheFirstTap) {
    scene.AddLevel({6, 8}, Cars(3), {{scene.cone, {5, 7}, 0}});
    scene.Create();
    scene.run->engine->RunFrame();
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    EXPECT_TRUE(LevelObjectsSpawner::Obstacles().empty());
    for (const auto& [kind, pool] : LevelPoolHandler::MovablePools())
        for (const auto& object : pool->PooledObjects()) EXPECT_FALSE(object->ActiveSelf());

    // The objects are in the lists as soon as the call returns, with no frame in between; only
    // their growth to full scale takes time.
    GameController::StartGame();
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
    EXPECT_EQ(LevelObjectsSpawner::Obstacles().size(), 1u);
    scene.Wait(1.0f);
    for (MovableController* car : LevelObjectsSpawner::Movables()) {
        EXPECT_TRUE(car->GetGameObject().ActiveSelf());
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.0f));
    }
}

// One car bounces in within 0.6 s; touch still waits for the full second, both from the start
// screen and out of the win screen.
TEST_F(LevelControllerTest, TouchWaitsOneSecondAfterARevealHoweverFastTheBouncesEnd) {
    scene.CreateWithLevels(4);
    scene.run->engine->RunFrame();
    // The order matters: the first reveal leaves the start screen, and the second moves the
    // running game on to level index 1.
    const std::vector<std::function<void()>> reveals = {
        [] { GameController::StartGame(); },
        [] { GameController::StartLevelWithTransition(1); },
    };
    for (const auto& reveal : reveals) {
        // Touch is switched on first, so finding it off after the reveal proves that the reveal
        // itself closed it.
        UITouchHandler::SetEnabled(true);
        reveal();
        EXPECT_FALSE(UITouchHandler::Enabled());
        // The two waits bracket the second: 55 frames end at about 0.92 s, with the car fully
        // grown but touch still shut, and 10 more end at about 1.08 s.
        scene.Wait(0.9f);
        EXPECT_EQ(LevelObjectsSpawner::GetCar(0)->GetTransform().LocalScale(), glm::vec3(1.0f));
        EXPECT_FALSE(UITouchHandler::Enabled());
        scene.Wait(0.15f);
        EXPECT_TRUE(UITouchHandler::Enabled());
    }
    EXPECT_EQ(LevelController::CurrentLevel(), scene.levels->GetLevel(1));
}

TEST_F(LevelControllerTest, AReplayBringsEveryCarBackToItsStartCellAndLeavesTheObstacles) {
    scene.AddLevel({6, 8}, Cars(3), {{scene.cone, {5, 7}, 0}});
    Play();
    const std::vector<glm::vec3> starts = CarPositions();
    ObstacleController* obstacle = LevelObjectsSpawner::Obstacles().at(0);
    const glm::vec3 obstacleAt = obstacle->Position();
    LevelObjectsSpawner::GetCar(0)->SetPosition({3.0f, 0.0f, -4.0f});   // driven somewhere
    // Two of the three cars remain, so this does not win the level.
    LevelController::MovableFinished(*LevelObjectsSpawner::GetCar(2));  // gone already

    GameController::ReplayLevel();
    EXPECT_TRUE(LevelController::isReplaying);
    // A copy of the handle tells later whether the same routine is still the current one or
    // another has replaced it.
    const engine::RoutineHandle replay = LevelController::replayRoutine;
    scene.Wait(0.2f);
    GameController::ReplayLevel();  // ignored while one runs
    EXPECT_EQ(LevelController::replayRoutine, replay);
    LevelController::ReplayLevel();  // the level controller's own replay starts over
    EXPECT_NE(LevelController::replayRoutine, replay);
    scene.Wait(2.0f);

    EXPECT_FALSE(LevelController::isReplaying);
    // Equal snapshots mean that the moved car is back on its cell and that the finished one has
    // rejoined the list at its old place.
    EXPECT_EQ(CarPositions(), starts);
    for (MovableController* car : LevelObjectsSpawner::Movables()) {
        EXPECT_TRUE(car->GetGameObject().ActiveSelf());
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.0f));
    }
    ASSERT_EQ(LevelObjectsSpawner::Obstacles().size(), 1u);
    // The same pointer shows that a replay keeps the obstacle instead of spawning a new one.
    EXPECT_EQ(LevelObjectsSpawner::Obstacles()[0], obstacle);
    EXPECT_TRUE(obstacle->GetGameObject().ActiveSelf());
    EXPECT_EQ(obstacle->Position(), obstacleAt);
}

TEST_F(LevelControllerTest, SkippingHidesTheCarsAndWins) {
    scene.AddLevel({6, 8}, Cars(2));
    Play();
    // Copied beforehand, since the skip empties the spawner's list and the cars must still be
    // inspected in their pool.
    const std::vector<MovableController*> cars = LevelObjectsSpawner::Movables();
    GameController::SkipLevel();
    EXPECT_TRUE(GameController::WinStage());
    // Two cars would give 4, which is raised to the lower bound of 14.
    EXPECT_EQ(LevelController::Environment()->winAmountOfCoins, 14);
    scene.Wait(1.0f);
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());
    for (MovableController* car : cars) {
        EXPECT_FALSE(car->GetGameObject().ActiveSelf());
        // Hidden cars return at full scale, so a later spawn does not inherit a shrunken copy.
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.0f));
    }
}

// A car turning onto its road waits for a leaving car on the same road that is close behind or
// alongside it; two cars of length 2 keep 12 units.
TEST_F(LevelControllerTest, ALeavingCarWaitsOnlyForCloseLeavingCarsOnItsRoad) {
    scene.AddLevel({6, 8}, Cars(3));
    Play();
    EnvironmentController& environment = *LevelController::Environment();
    engine::Transform* road = environment.bottomRoad;
    const glm::vec3 finish = LevelController::GetFinishPosition(road);
    // Unit length makes the factor a distance in units from the finish; the slant keeps that
    // distance from matching a single axis.
    const glm::vec3 away = glm::normalize(glm::vec3(1.0f, 0.0f, 0.5f));
    MovableController& current = *LevelObjectsSpawner::GetCar(0);
    MovableController& other = *LevelObjectsSpawner::GetCar(1);
    current.SetIsFinishing(true);
    current.SetRoad(road);
    current.SetPosition(finish + away * 10.0f);

    struct Case {
        const char* name;
        float otherFromFinish;  // along the road, the asker is at 10
        bool finishing = true, waiting = false;
        bool sameRoad = true;
        bool answer;
    };
    // The asker is at 10, so 21.9 is 11.9 behind and counts as close, while 22.5 is 12.5 behind
    // and does not. Ahead of it the limit is the length of 2: 8.5 is 1.5 ahead and close, 7.5 is
    // 2.5 ahead and not. The last three rows use 11, which would be close, so only the changed
    // flag or road can make the answer false.
    const Case cases[] = {
        {"alongside", 10.0f, true, false, true, true},
        {"close behind", 21.9f, true, false, true, true},
        {"12 behind", 22.5f, true, false, true, false},
        {"ahead by less than its length", 8.5f, true, false, true, true},
        {"ahead by more than its length", 7.5f, true, false, true, false},
        {"not leaving", 11.0f, false, false, true, false},
        {"itself waiting", 11.0f, true, true, true, false},
        {"on another road", 11.0f, true, false, false, false},
    };
    // One car plays every row, so each pass sets all four properties again and nothing carries
    // over from the row before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        other.SetPosition(finish + away * c.otherFromFinish);
        other.SetIsFinishing(c.finishing);
        other.SetIsWaitingForOtherCarToPass(c.waiting);
        other.SetRoad(c.sameRoad ? road : environment.rightRoad);
        EXPECT_EQ(LevelController::IsOtherFinishingMovableClose(current), c.answer);
    }
}

// A skin bought in the middle of a level puts the level's cars (or obstacles) back at their
// start cells in the new skin.
TEST_F(LevelControllerTest, ASkinChangeDuringALevelRespawnsItsObjectsInTheNewSkin) {
    scene.AddLevel({6, 8}, Cars(2), {{scene.cone, {5, 7}, 0}});
    Play();
    const std::vector<glm::vec3> starts = CarPositions();
    EnvironmentController* oldEnvironment = LevelController::Environment();
    // Moved off its cell, so the comparison with `starts` can only hold if the cars were really
    // placed again.
    LevelObjectsSpawner::GetCar(0)->SetPosition({3.0f, 0.0f, -4.0f});
    for (std::int32_t id : {2, 11}) StoreController::UnlockProductFromCloud(id);

    ASSERT_TRUE(StoreController::TryToSelectProduct(2));
    EXPECT_EQ(CarPositions(), starts);
    for (MovableController* car : LevelObjectsSpawner::Movables()) {
        EXPECT_TRUE(LevelFlowScene::FromSkin(*car, "Taxi"));
        EXPECT_EQ(car->GetTransform().LocalScale(), glm::vec3(1.0f));
    }
    // A car skin leaves the obstacles in the old environment's skin.
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelObjectsSpawner::Obstacles().at(0), "City"));

    ASSERT_TRUE(StoreController::TryToSelectProduct(11));
    ASSERT_EQ(LevelObjectsSpawner::Obstacles().size(), 1u);
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelObjectsSpawner::Obstacles()[0], "Park"));
    EXPECT_TRUE(LevelFlowScene::FromSkin(*LevelController::Environment(), "Park"));
    // The Ref reads false once its object is destroyed, which has happened by the end of the next
    // frame.
    engine::Ref<EnvironmentController> old(oldEnvironment);
    scene.run->engine->RunFrame();
    EXPECT_FALSE(old);
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
}

// The obstacles are still bouncing away when the environment skin changes on the win screen:
// the destroyed ones drop out of the sequence and the new skin's stay in their pools.
TEST_F(LevelControllerTest, AnEnvironmentSkinChangeWhileTheObstaclesHideLeavesTheFieldEmpty) {
    scene.AddLevel({6, 8}, Cars(1), {{scene.cone, {5, 7}, 0}, {scene.cone, {4, 7}, 0}, {scene.cone, {3, 7}, 0}});
    Play();
    StoreController::UnlockProductFromCloud(11);
    LevelController::MovableFinished(*LevelObjectsSpawner::GetCar(0));
    // Four frames, about 0.067 s. Three cones are stepped 0.05 s apart, so the hiding sequence is
    // still under way when the skin changes.
    scene.Wait(0.06f);
    ASSERT_TRUE(StoreController::TryToSelectProduct(11));
    scene.Wait(1.0f);
    EXPECT_TRUE(LevelObjectsSpawner::Obstacles().empty());
    // The pool is looked up after the change, so this walks the new skin's copies: none may have
    // been left active by the interrupted sequence.
    for (const auto& object : LevelPoolHandler::GetObstaclePool(*scene.cone).PooledObjects()) {
        EXPECT_TRUE(LevelFlowScene::FromSkin(*object, "Park"));
        EXPECT_FALSE(object->ActiveSelf());
    }
}

}  // namespace
