/*
 * Checks the life of the pools behind cars and obstacles: how they are built, shared, emptied,
 * deleted and rebuilt. The scene's first frame builds them, so a test adds extra kinds before
 * `Start`. Two views are compared throughout: the handler's map from kind to pool, and the
 * PoolManager's lookup by name. Two kinds of one footprint are two map entries for a single pool,
 * which the handler has to treat as one.
 */
#include "gameplay/level_pool_handler.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "core/pool.h"
#include "core/pool_manager.h"
#include "engine/base/log.h"
#include "gameplay/level_flow_test_support.h"

using Velnora::Pool;
using Velnora::PoolManager;

namespace {

class LevelPoolHandlerTest : public ::testing::Test {
protected:
    LevelPoolHandlerTest() {
        // The log is shared by the whole process, so it is emptied here for a later test to count
        // its lines from zero.
        engine::Log::Clear();
        // Pools only: the game flow has no level to show.
        ExpectErrorLines("[GameController]: no level 0 in the level database");
    }

    // The scene past its start-up, which builds the pools.
    void Start() {
        scene.Create();
        scene.run->engine->RunFrame();
    }

    // Every copy of the pool is of that template and in that state.
    static bool AllOf(const Pool& pool, const std::string& templateName, bool active) {
        for (const auto& object : pool.PooledObjects())
            if (!object->Name().starts_with(templateName) || object->ActiveSelf() != active) return false;
        // An empty pool fails, since the loop above would otherwise accept it without looking at a
        // single copy.
        return !pool.PooledObjects().empty();
    }

    LevelFlowScene scene;
};

TEST_F(LevelPoolHandlerTest, EveryKindGetsAPoolOfFiveFromTheSelectedSkinsAndEqualFootprintsShareOne) {
    ExpectErrorLines("Name \"Movable_1x2\" already exists");
    // Movable pools are named by footprint, so this kind asks for the existing name "Movable_1x2".
    // That logs the expected line once, and the kind then shares the car's pool.
    const MovableObject* taxi = scene.AddMovableKind("Taxi", 0, {1, 2});  // the car's footprint again
    Start();
    EXPECT_EQ(PoolManager::GetPoolByName("Obstacle_0"), &LevelPoolHandler::GetObstaclePool(*scene.cone));
    EXPECT_EQ(PoolManager::GetPoolByName("Movable_1x2"), &LevelPoolHandler::GetMovablePool(*scene.car));
    EXPECT_EQ(PoolManager::GetPoolByName("Movable_1x3"), &LevelPoolHandler::GetMovablePool(*scene.van));
    EXPECT_EQ(&LevelPoolHandler::GetMovablePool(*taxi), &LevelPoolHandler::GetMovablePool(*scene.car));
    EXPECT_EQ(engine::Log::Count("Name \"Movable_1x2\" already exists"), 1);
    EXPECT_EQ(LevelPoolHandler::GetMovablePool(*scene.car).PooledObjects().size(), 5u);
    EXPECT_TRUE(AllOf(LevelPoolHandler::GetMovablePool(*scene.car), "Plain/Car", false));
    EXPECT_TRUE(AllOf(LevelPoolHandler::GetMovablePool(*scene.van), "Plain/Van", false));
    EXPECT_TRUE(AllOf(LevelPoolHandler::GetObstaclePool(*scene.cone), "City/Cone", false));

    // This kind is not in the database and has no pool; the lookup throws instead of creating one.
    MovableObject unknown;
    EXPECT_THROW(LevelPoolHandler::GetMovablePool(unknown), std::out_of_range);
}

TEST_F(LevelPoolHandlerTest, ReturningDeactivatesDeletingDestroysEachSharedPoolOnce) {
    ExpectErrorLines("Name \"Movable_1x2\" already exists");
    scene.AddMovableKind("Taxi", 0, {1, 2});
    Start();
    // Three kinds map to two pools, so the shared one is visited twice and hands out two copies,
    // while the van's hands out one.
    for (const auto& [kind, pool] : LevelPoolHandler::MovablePools()) pool->GetPooledObject(true);
    LevelPoolHandler::GetObstaclePool(*scene.cone).GetPooledObject(true);
    LevelPoolHandler::ReturnEverythingToPool();
    EXPECT_TRUE(AllOf(LevelPoolHandler::GetMovablePool(*scene.car), "Plain/Car", false));
    EXPECT_TRUE(AllOf(LevelPoolHandler::GetObstaclePool(*scene.cone), "City/Cone", false));

    // The Ref is taken before the deletion so that it can show afterwards that the copy itself was
    // destroyed, not merely the pool's name removed.
    engine::Ref<engine::GameObject> copy = LevelPoolHandler::GetMovablePool(*scene.car).PooledObjects()[0];
    LevelPoolHandler::DeleteMovablesPools();
    EXPECT_TRUE(LevelPoolHandler::MovablePools().empty());
    EXPECT_FALSE(PoolManager::PoolExists("Movable_1x2"));
    EXPECT_FALSE(PoolManager::PoolExists("Movable_1x3"));
    // Deleting the movable pools leaves the obstacle pools alone.
    EXPECT_TRUE(PoolManager::PoolExists("Obstacle_0"));
    scene.run->engine->RunFrame();
    EXPECT_FALSE(copy);

    LevelPoolHandler::InitMovablePools();
    // Three entries again for only two pools, as after the first build.
    EXPECT_EQ(LevelPoolHandler::MovablePools().size(), 3u);
    EXPECT_EQ(PoolManager::GetPoolByName("Movable_1x2"), &LevelPoolHandler::GetMovablePool(*scene.car));
}

TEST_F(LevelPoolHandlerTest, ResettingTheObstaclePoolsCanPutTheLevelsObstaclesBack) {
    scene.AddLevel({6, 8}, {{scene.car, {0, 2}, 0}}, {{scene.cone, {5, 7}, 0}, {scene.cone, {4, 7}, 0}});
    Start();
    // The level is set up directly, since the flow is still on the start screen with an empty lot.
    LevelController::InitLevel(*scene.levels->GetLevel(0));
    const std::vector<ObstacleController*> before = LevelObjectsSpawner::Obstacles();
    engine::Ref<ObstacleController> first(before[0]);

    // With true, the level's obstacles are spawned again from the new pools, active and at full
    // scale, before the call returns.
    LevelPoolHandler::ResetObstaclesSkinPools(true);
    ASSERT_EQ(LevelObjectsSpawner::Obstacles().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ObstacleController* obstacle = LevelObjectsSpawner::Obstacles()[i];
        EXPECT_NE(obstacle, before[i]);
        EXPECT_TRUE(obstacle->GetGameObject().ActiveSelf());
        EXPECT_EQ(obstacle->GetTransform().LocalScale(), glm::vec3(1.0f));
    }
    // The old copies are gone by the end of this frame, so the Ref to the first one turns false.
    scene.run->engine->RunFrame();
    EXPECT_FALSE(first);

    // With false, the pools are rebuilt and nothing is spawned, so every copy is inactive.
    LevelPoolHandler::ResetObstaclesSkinPools(false);
    EXPECT_TRUE(AllOf(LevelPoolHandler::GetObstaclePool(*scene.cone), "City/Cone", false));
}

}  // namespace
