/*
 * Checks the static lookup of pools by name against a live engine. Pools reach the registry in two
 * ways: listed on the manager before it starts, or added later through AddPool, which fills them
 * at once. The tests follow both ways, then duplicate names, removal, and what lookups give before
 * a manager starts, without one and after it is gone. The manager pointer and the log outlive a
 * single test, so the fixture brings its own engine and an emptied log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace Velnora;
using engine::GameObject;

namespace {

class PoolManagerTest : public ::testing::Test {
protected:
    // Some tests compare the exact number of log lines, so nothing left from an earlier test may
    // remain.
    void SetUp() override { engine::Log::Clear(); }

    // Held in an optional so that a test can end the engine midway and build another in its place.
    std::optional<engine::Engine> engine{std::in_place, TestConfig()};
    engine::TemplateRef coin = engine::MakeTemplate("Coin", nullptr);
    engine::TemplateRef carA = engine::MakeTemplate("CarA", nullptr);
    engine::TemplateRef carB = engine::MakeTemplate("CarB", nullptr);
};

TEST_F(PoolManagerTest, StartRegistersAndFillsThePoolsConfiguredInTheScene) {
    PoolManager* manager = nullptr;
    // The lambda runs when the template is instantiated, so both pools are already in the list
    // before the manager starts and registers them.
    auto scene = engine::MakeTemplate("Game", [&](GameObject& root) {
        manager = root.AddComponent<PoolManager>();
        manager->poolsList.push_back(std::make_unique<Pool>(PoolSettings("coins", coin, 3, true)));
        PoolSettings cars("Cars", nullptr, 2, true);
        cars.type = Pool::PoolType::Multi;
        // The weights matter only for random picks. Filling ignores them and gives each entry the
        // full size of 2.
        cars.multiPoolTemplatesList = {{carA, 70, false}, {carB, 30, false}};
        manager->poolsList.push_back(std::make_unique<Pool>(cars));
    });
    engine::Instantiate(scene);

    EXPECT_EQ(PoolManager::instance, manager);
    Pool* coins = PoolManager::GetPoolByName("coins");
    ASSERT_EQ(coins, manager->poolsList[0].get());
    EXPECT_EQ(PoolManager::GetPoolByName("Cars"), manager->poolsList[1].get());
    EXPECT_EQ(PoolManager::GetPoolByName("nope"), nullptr);
    EXPECT_TRUE(PoolManager::PoolExists("Cars"));
    EXPECT_FALSE(PoolManager::PoolExists("nope"));

    ASSERT_EQ(coins->PooledObjects().size(), 3u);
    for (const auto& copy : coins->PooledObjects()) EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(coins->PooledObjects()[0]->Name(), "Coin 1");
    ASSERT_EQ(manager->poolsList[1]->MultiPooledObjects().size(), 2u);
    // Copies are numbered across all pools of the manager: coins take 1 to 3, CarA 4 and 5, CarB 6
    // and 7. Hence the first CarB copy is number 6 and the total is 7.
    EXPECT_EQ(manager->poolsList[1]->MultiPooledObjects()[1][0]->Name(), "CarB 6");
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 7);
}

TEST_F(PoolManagerTest, AddingANameTwiceLogsAndReturnsTheFirstPool) {
    ExpectErrorLines("[Pool manager] Adding a new pool failed.");
    GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    Pool* first = PoolManager::AddPool(PoolSettings("Movable_1x2", carA, 2, true));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->Inited());
    EXPECT_EQ(first->PooledObjects().size(), 2u);

    // Template, size and growth all differ from the first call, so if any of them were taken over,
    // the checks below would show it.
    Pool* second = PoolManager::AddPool(PoolSettings("Movable_1x2", carB, 5, false));
    EXPECT_EQ(second, first);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(engine::Log::Lines()[0].text,
              "[Pool manager] Adding a new pool failed. Name \"Movable_1x2\" already exists.");
    // Still the 2 copies of the first pool; the rejected settings would have added 5.
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 2);
    EXPECT_EQ(PoolManager::instance->poolsList.size(), 1u);
    EXPECT_EQ(first->GetPooledObject()->Name(), "CarA 1");
}

TEST_F(PoolManagerTest, DestroyPoolDestroysItsCopiesAndForgetsIt) {
    GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    Pool* kept = PoolManager::AddPool(PoolSettings("Obstacle_0", carB, 1, true));
    Pool* pool = PoolManager::AddPool(PoolSettings("Obstacle_1", carA, 2, true));
    // Leaves one copy in use and one free, so that destroying the pool is checked for both states.
    pool->GetPooledObject();
    // The references are copied out because the pool's own list goes away with the pool.
    std::vector<engine::Ref<GameObject>> copies(pool->PooledObjects().begin(), pool->PooledObjects().end());

    // The manager owns its pools through unique_ptr, so the raw pointer must not be used after
    // this call.
    PoolManager::DestroyPool(pool);
    EXPECT_FALSE(PoolManager::PoolExists("Obstacle_1"));
    EXPECT_EQ(PoolManager::GetPoolByName("Obstacle_1"), nullptr);
    ASSERT_EQ(PoolManager::instance->poolsList.size(), 1u);
    EXPECT_EQ(PoolManager::instance->poolsList[0].get(), kept);
    // Destruction is completed by a frame, so one has to run before the references are checked.
    engine->RunFrame();
    for (const auto& copy : copies) EXPECT_FALSE(copy);

    // Null is accepted and ignored; the empty log at the end shows that it is not reported either.
    PoolManager::DestroyPool(nullptr);
    // The name is free again. Had the old entry stayed registered, this would count as a duplicate
    // and log an error.
    Pool* again = PoolManager::AddPool(PoolSettings("Obstacle_1", carA, 1, true));
    EXPECT_EQ(PoolManager::GetPoolByName("Obstacle_1"), again);
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(PoolManagerTest, BeforeItsStartTheManagerIsFoundButHasNoRegistry) {
    PoolManager* manager = nullptr;
    {
        // While the scope is open, components are created but not started. The manager can be
        // reached through the instance, yet its listed pools cannot be found by name until the
        // scope closes.
        engine::Engine::ConstructionScope scope(*engine);
        manager = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
        manager->poolsList.push_back(std::make_unique<Pool>(PoolSettings("coins", coin, 2, true)));
        EXPECT_EQ(PoolManager::GetPoolByName("coins"), nullptr);
        EXPECT_EQ(PoolManager::instance, manager);
        // Added early, it is filled at once and not a second time when the manager starts.
        PoolManager::AddPool(PoolSettings("early", carA, 2, true));
    }
    ASSERT_NE(PoolManager::GetPoolByName("coins"), nullptr);
    Pool* early = PoolManager::GetPoolByName("early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->PooledObjects().size(), 2u);
    // Two coins plus two early copies. A second filling of the early pool at start would make it
    // 6.
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 4);
}

TEST_F(PoolManagerTest, WithoutAManagerLookupsFindNothingAndCreatingIsMisuse) {
    EXPECT_FALSE(PoolManager::PoolExists("coins"));
    EXPECT_EQ(PoolManager::GetPoolByName("coins"), nullptr);
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 0);
    // Lookups tolerate a missing manager, but adding a pool has nowhere to put it and throws.
    EXPECT_THROW(PoolManager::AddPool(PoolSettings("coins", coin, 2, true)), std::logic_error);
    // Constructing a pool needs no manager; the first request does, since that is when copies have
    // to be made.
    Pool loose(PoolSettings("Coin UI", coin, 2, true));
    EXPECT_THROW(loose.GetPooledObject(), std::logic_error);
}

TEST_F(PoolManagerTest, TheInstanceGoesWithItsManagerAndWithTheEngine) {
    GameObject* holder = GameObject::Create("PoolManager");
    holder->AddComponent<PoolManager>();
    // The destroy takes effect with the next frame, so the instance is checked only after it.
    engine::Destroy(holder);
    engine->RunFrame();
    EXPECT_EQ(PoolManager::instance, nullptr);

    GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    ASSERT_NE(PoolManager::instance, nullptr);
    // Here the manager is not destroyed by hand: ending the engine must clear the static pointer
    // too, or the next engine would start with a dangling one.
    engine.reset();
    EXPECT_EQ(PoolManager::instance, nullptr);
    engine.emplace(TestConfig());
    EXPECT_EQ(PoolManager::instance, nullptr);
}

TEST_F(PoolManagerTest, EditorHelpersForwardToThePoolAtThatPosition) {
    ExpectErrorLines("[PoolManager] There's not attached prefab at pool: \"Cars\"");
    auto* manager = GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    PoolSettings cars("Cars", nullptr, 1, true);
    cars.type = Pool::PoolType::Multi;
    cars.multiPoolTemplatesList = {{carA, 0, false}, {nullptr, 0, false}};
    // The entry without a template is logged as an error, but the pool is still added at position
    // 0.
    PoolManager::AddPool(cars);

    EXPECT_FALSE(manager->IsAllTemplatesAssignedAtPool(0));
    // Position 1 is past the end of the list: the check answers true there, and the recalculation
    // below does nothing.
    EXPECT_TRUE(manager->IsAllTemplatesAssignedAtPool(1));
    manager->RecalculateWeightsAtPool(0);
    manager->RecalculateWeightsAtPool(1);
    // Neither entry is locked, so the 100 is split evenly into 50 and 50.
    EXPECT_EQ(manager->poolsList[0]->MultiPoolTemplatesList()[0].weight, 50);
    EXPECT_EQ(manager->poolsList[0]->MultiPoolTemplatesList()[1].weight, 50);
}

}  // namespace
