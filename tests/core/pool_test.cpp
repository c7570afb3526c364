/*
 * Checks a single pool from first request to clearing: how copies are created, chosen, placed,
 * returned and dropped, and how a pool with several templates picks among them by weight. A pool
 * fills itself on Initialize or on the first request, then hands out the first free copy and grows
 * only if its settings allow. Copies are made through the manager in the scene, so the fixture
 * adds one before the test body runs. The weight and template checks at the end create no copies
 * and run without an engine.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "core/pooled_object_settings.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace Velnora;
using engine::GameObject;

namespace {

// Remembers where its object stood when it was last enabled.
class PlacementProbe : public engine::Component {
public:
    glm::vec3 positionOnEnable{0.0f};
    engine::Transform* parentOnEnable = nullptr;

protected:
    // Overwritten on each activation. It reads the world position at that very moment, which
    // reveals whether placement came before or after enabling.
    void OnEnable() override {
        positionOnEnable = GetTransform().Position();
        parentOnEnable = GetTransform().Parent();
    }
};

// Matches the whole text at error level; a message that merely contains the text does not count.
bool LoggedError(const std::string& text) {
    for (const auto& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Error && line.text == text) return true;
    return false;
}

// Counts repeats, for the tests where an error has to appear once per request or just once in
// total.
int ErrorCount(const std::string& text) {
    int count = 0;
    for (const auto& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Error && line.text == text) ++count;
    return count;
}

// Placement under a rotated and scaled parent leaves small rounding errors, so each axis is
// compared with a tolerance.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The single template stays null, because a pool of this type takes its templates from the
// entries.
PoolSettings MultiSettings(const std::string& name, std::vector<Pool::MultiPoolTemplate> entries, int size = 1,
                           bool willGrow = true) {
    PoolSettings settings(name, nullptr, size, willGrow);
    settings.type = Pool::PoolType::Multi;
    settings.multiPoolTemplatesList = std::move(entries);
    return settings;
}

// A running engine with a pool manager in the scene and two tiny templates.
class PoolTest : public ::testing::Test {
protected:
    // The manager has to exist before a pool makes its first copy, otherwise the request throws.
    void SetUp() override {
        engine::Log::Clear();
        GameObject::Create("PoolManager")->AddComponent<PoolManager>();
    }

    // As a fixture member it outlives the pools, which are locals of the test bodies.
    engine::Engine engine{TestConfig()};
    // Only this template carries the probe, so tests that look at the moment of enabling must use
    // it.
    engine::TemplateRef x = engine::MakeTemplate("X", [](GameObject& root) { root.AddComponent<PlacementProbe>(); });
    engine::TemplateRef a = engine::MakeTemplate("A", nullptr);
    engine::TemplateRef b = engine::MakeTemplate("B", nullptr);
};

TEST_F(PoolTest, SinglePoolHandsOutItsCopiesInOrderGrowsByOneAndStartsOverAfterReturn) {
    Pool pool(PoolSettings("Xs", x, 3, true));
    std::vector<GameObject*> handed;
    // Nothing calls Initialize here: the first request fills the pool with 3 copies, and the
    // fourth finds them all in use and adds one.
    for (int i = 0; i < 4; ++i) handed.push_back(pool.GetPooledObject());

    EXPECT_EQ(std::set<GameObject*>(handed.begin(), handed.end()).size(), 4u);
    std::vector<std::string> names;
    for (GameObject* object : handed) {
        names.push_back(object->Name());
        EXPECT_TRUE(object->ActiveSelf());
    }
    // The e marks a copy made by growing; its number continues the same count, so it is 4.
    EXPECT_EQ(names, (std::vector<std::string>{"X 1", "X 2", "X 3", "X e4"}));
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 4);

    pool.ReturnToPoolEverything();
    for (GameObject* object : handed) EXPECT_FALSE(object->ActiveSelf());
    // After the return all four are free and the search begins at the front of the list again.
    EXPECT_EQ(pool.GetPooledObject(), handed[0]);
    // The copy added by growing stays in the pool, so it does not shrink back to 3.
    EXPECT_EQ(pool.PooledObjects().size(), 4u);
}

TEST_F(PoolTest, WithoutGrowthARequestWithEveryCopyInUseGetsNothing) {
    Pool pool(PoolSettings("Xs", x, 3, false));
    for (int i = 0; i < 3; ++i) ASSERT_NE(pool.GetPooledObject(), nullptr);
    // With growth switched off, the caller gets null and must be ready for it; the pool stays at
    // 3.
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.PooledObjects().size(), 3u);
}

TEST_F(PoolTest, AnInactiveHandOutStaysFreeForTheNextRequest) {
    Pool pool(PoolSettings("Xs", x, 3, true));
    // The argument leaves the copy inactive. Being in use is judged by the active flag alone, so
    // the pool does not reserve it, and a caller that delays activation can see the same copy
    // handed out again.
    GameObject* inactive = pool.GetPooledObject(false);
    ASSERT_NE(inactive, nullptr);
    EXPECT_FALSE(inactive->ActiveSelf());
    EXPECT_EQ(pool.GetPooledObject(), inactive);
    EXPECT_TRUE(inactive->ActiveSelf());
}

TEST_F(PoolTest, SetupParentsKeepingPlacementThenPlacesRotatesScalesAndActivatesLast) {
    GameObject* holder = GameObject::Create("Holder");
    // A position, a quarter turn and a scale of 2 make world and local values differ, so mixing
    // them up would show.
    holder->GetTransform().SetPosition({10, 0, 0});
    holder->GetTransform().SetEulerAngles({0, 90, 0});
    holder->GetTransform().SetLocalScale(glm::vec3(2.0f));
    Pool pool(PoolSettings("Xs", x, 2, false));
    // Filled explicitly, because the first copy is moved below before anything is requested.
    pool.Initialize();

    // Parent only: the copy keeps where it stood.
    GameObject* first = pool.PooledObjects()[0].Get();
    first->GetTransform().SetPosition({1, 2, 3});
    ASSERT_EQ(pool.GetPooledObject(PooledObjectSettings().SetParrent(&holder->GetTransform())), first);
    EXPECT_EQ(first->GetTransform().Parent(), &holder->GetTransform());
    // A reparent that kept the local values instead would have moved the copy through the holder's
    // offset, turn and scale.
    ExpectNear(first->GetTransform().Position(), {1, 2, 3});

    // Everything: the local position is applied after the world one, rotation and scale after
    // the parent, and the copy is enabled only once it is in place.
    GameObject* second = pool.GetPooledObject(PooledObjectSettings()
                                                  .SetLocalScale(glm::vec3(3.0f))
                                                  .SetEulerRotation({0, 30, 0})
                                                  .SetLocalPosition({1, 0, 0})
                                                  .SetPosition({5, 0, 0})
                                                  .SetParrent(&holder->GetTransform()));
    ASSERT_NE(second, nullptr);
    engine::Transform& placed = second->GetTransform();
    EXPECT_EQ(placed.Parent(), &holder->GetTransform());
    // Both positions were requested, and the local one wins because it is applied last; the world
    // position of 5 leaves no trace.
    ExpectNear(placed.LocalPosition(), {1, 0, 0});
    // Local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees about y to (0, 0, -2),
    // then moved by the holder's (10, 0, 0) to (10, 0, -2).
    ExpectNear(placed.Position(), {10, 0, -2});
    // The rotation is a world one: the result is 30 and not 120, so the holder's 90 degrees are
    // not added.
    ExpectNear(placed.EulerAngles(), {0, 30, 0});
    ExpectNear(placed.LocalScale(), glm::vec3(3.0f));
    // Scale is local, so the holder's 2 multiplies the requested 3.
    ExpectNear(placed.LossyScale(), glm::vec3(6.0f));
    auto* probe = second->GetComponent<PlacementProbe>();
    EXPECT_TRUE(second->ActiveSelf());
    // Had the copy been enabled before it was placed, the probe would hold an earlier parent and
    // position.
    EXPECT_EQ(probe->parentOnEnable, &holder->GetTransform());
    ExpectNear(probe->positionOnEnable, {10, 0, -2});
}

TEST_F(PoolTest, HierarchyModeCountsACopyUnderAnInactiveParentAsFree) {
    GameObject* hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    Pool pool(PoolSettings("Xs", x, 2, false));
    // The request activates the copy itself, but its parent is inactive, so its own flag and its
    // state in the hierarchy disagree. The rest of the test depends on that split.
    GameObject* first = pool.GetPooledObject(PooledObjectSettings().SetParrent(&hidden->GetTransform()));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->ActiveSelf());
    ASSERT_FALSE(first->ActiveInHierarchy());

    // checkTypeActiveSelf = false: judged by the hierarchy, so the hidden copy is free.
    EXPECT_EQ(pool.GetPooledObject(false, true, true, {4, 0, 4}), first);
    // The reused copy is placed anew, even though by its own flag it was never given back.
    ExpectNear(first->GetTransform().Position(), {4, 0, 4});
    // By its own flag it is in use: the other copy, then nothing.
    GameObject* second = pool.GetPooledObject();
    // With two copies and no growth, this request takes the last one that is free by its own flag,
    // so the next gets null.
    EXPECT_NE(second, first);
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

TEST_F(PoolTest, ReturnMovesCopiesBackUnderTheContainerOnlyWhenAsked) {
    GameObject* container = GameObject::Create("Container");
    GameObject* elsewhere = GameObject::Create("Elsewhere");
    // The last argument is the container that copies can be sent back to.
    Pool pool(PoolSettings("Xs", x, 1, false, &container->GetTransform()));
    GameObject* copy = pool.GetPooledObject(PooledObjectSettings().SetParrent(&elsewhere->GetTransform()));
    ASSERT_NE(copy, nullptr);

    // By default a return only deactivates; the copy stays under whichever parent it was given.
    pool.ReturnToPoolEverything();
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), &elsewhere->GetTransform());

    // The pool holds one copy and cannot grow, so the same object has to come back.
    ASSERT_EQ(pool.GetPooledObject(), copy);
    pool.ReturnToPoolEverything(true);
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Parent(), &container->GetTransform());
}

TEST_F(PoolTest, ACopyDestroyedElsewhereDropsOutOfThePool) {
    Pool pool(PoolSettings("Xs", x, 2, false));
    pool.Initialize();
    // Fetched before the destroy, since the positions in the list may shift once the first copy
    // drops out.
    GameObject* second = pool.PooledObjects()[1].Get();
    engine::Destroy(pool.PooledObjects()[0].Get());
    EXPECT_EQ(pool.GetPooledObject(), second);  // pending destruction already counts as gone
    engine.RunFrame();
    // Switching a copy off by hand is enough to free it; the pool needs no call for that.
    second->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject(), second);
    // The destroyed copy is not replaced: one copy is left, it is in use, and growth is off.
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
}

// Records the hooks a specialised pool gets.
class RecordingPool : public Pool {
public:
    using Pool::Pool;
    // Plain pointers, valid only as long as the copies are, so compare them before the pool is
    // cleared.
    std::vector<GameObject*> created;
    std::vector<int> createdIndices;
    int clearedCount = 0;

protected:
    void InitGenericSingleObject(GameObject& object) override { created.push_back(&object); }
    // The index is the position of the entry in the template list, not that of the copy within its
    // entry.
    void InitGenericMultiObject(int poolIndex, GameObject& object) override {
        createdIndices.push_back(poolIndex);
        created.push_back(&object);
    }
    void OnPoolCleared() override { ++clearedCount; }
};

TEST_F(PoolTest, HooksSeeEveryNewCopyAndClearDestroysThemAll) {
    // Taken before the pool exists, so that the count after clearing can show that no copy was
    // left in the scene.
    std::size_t sceneObjects = engine.ObjectCount();
    RecordingPool pool(PoolSettings("Xs", x, 3, true));
    pool.Initialize();
    GameObject* grown = nullptr;
    // Three copies come from filling and the fourth from growing; the hook has to see both kinds.
    for (int i = 0; i < 4; ++i) grown = pool.GetPooledObject();
    ASSERT_EQ(pool.created.size(), 4u);
    EXPECT_EQ(pool.created.back(), grown);
    EXPECT_EQ(pool.created[0], pool.PooledObjects()[0].Get());

    // Clear empties the pool's list, so separate references are needed to see that the copies
    // themselves are gone.
    std::vector<engine::Ref<GameObject>> copies(pool.PooledObjects().begin(), pool.PooledObjects().end());
    pool.Clear();
    EXPECT_EQ(pool.clearedCount, 1);
    EXPECT_TRUE(pool.PooledObjects().empty());
    engine.RunFrame();
    for (const auto& copy : copies) EXPECT_FALSE(copy);
    EXPECT_EQ(engine.ObjectCount(), sceneObjects);

    RecordingPool multi(MultiSettings("Cars", {{a, 50, false}, {b, 50, false}}, 2));
    multi.Initialize();
    // Size 2 applies per entry, and entries are filled one after the other: two copies for entry
    // 0, then two for entry 1.
    EXPECT_EQ(multi.createdIndices, (std::vector<int>{0, 0, 1, 1}));
    multi.Clear();
    // The outer list is emptied as well, not just the lists within it.
    EXPECT_TRUE(multi.MultiPooledObjects().empty());
    EXPECT_EQ(multi.clearedCount, 1);
}

TEST_F(PoolTest, SinglePoolWithoutTemplateLogsAndGivesNothingOnEveryRequest) {
    ExpectErrorLines("[PoolManager] There's no attached prefab at pool: \"Empty\"");
    const std::string error = "[PoolManager] There's no attached prefab at pool: \"Empty\"";
    Pool pool(PoolSettings("Empty", nullptr, 3, true));
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    EXPECT_EQ(pool.GetPooledObject(), nullptr);
    // A pool without a template never becomes initialised, so each request tries to fill it again
    // and logs again.
    EXPECT_EQ(ErrorCount(error), 2);
    EXPECT_FALSE(pool.Inited());
    EXPECT_EQ(PoolManager::SpawnedObjectsAmount(), 0);
}

TEST_F(PoolTest, MultiPoolSkipsAnEntryWithoutTemplate) {
    ExpectErrorLines("[PoolManager] There's not attached prefab at pool: \"Mixed\"");
    Pool pool(MultiSettings("Mixed", {{a, 50, false}, {nullptr, 50, false}}, 2));
    pool.Initialize();
    EXPECT_EQ(ErrorCount("[PoolManager] There's not attached prefab at pool: \"Mixed\""), 1);
    EXPECT_TRUE(pool.Inited());
    // The entry without a template keeps an empty slot, so positions here still match those in the
    // template list.
    ASSERT_EQ(pool.MultiPooledObjects().size(), 2u);
    EXPECT_EQ(pool.MultiPooledObjects()[0].size(), 2u);
    EXPECT_TRUE(pool.MultiPooledObjects()[1].empty());

    // Asking for the empty slot gives null, although the pool is allowed to grow.
    EXPECT_EQ(pool.GetPooledObjectMultiType(PooledObjectSettings(), 1), nullptr);
    GameObject* copy = pool.GetPooledObjectMultiType(PooledObjectSettings(), 0);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "A 1");
}

TEST_F(PoolTest, MultiPoolTemplateIndexOutsideTheListIsMisuse) {
    Pool pool(MultiSettings("Cars", {{a, 50, false}, {b, 50, false}}));
    // The list has entries 0 and 1, so 2 is the first position past the end.
    EXPECT_THROW(pool.GetPooledObjectMultiType(PooledObjectSettings(), 2), std::out_of_range);
    EXPECT_THROW(pool.GetPooledObjectMultiType(PooledObjectSettings(), -2), std::out_of_range);
    GameObject* copy = pool.GetPooledObjectMultiType(PooledObjectSettings(), 1);
    ASSERT_NE(copy, nullptr);
    // With size 1 per entry, A took number 1 and B number 2; the count runs on across the
    // templates.
    EXPECT_EQ(copy->Name(), "B 2");
}

struct DrawCase {
    int firstWeight;
    int secondWeight;
    // Passed in directly instead of being drawn at random, which makes each boundary testable.
    int draw;
    int expectedIndex;
    bool outOfRange;
};

class PoolDrawTest : public PoolTest, public ::testing::WithParamInterface<DrawCase> {};

// The weights are added up in list order until the sum reaches the draw. With 70 and 30, a draw of
// 70 stops at entry 0, while 71 needs the sum of 100 and gives entry 1. With 30 and 30 the sum
// ends at 60, so 61 reaches nothing, logs an error and falls back to entry 0.
TEST_P(PoolDrawTest, DrawPicksTheFirstEntryWhoseRunningSumReachesIt) {
    ExpectErrorLines("is out of weights sum range at pool");
    const DrawCase& c = GetParam();
    Pool pool(MultiSettings("Cars", {{a, c.firstWeight, false}, {b, c.secondWeight, false}}));
    EXPECT_EQ(pool.TemplateIndexForDraw(c.draw), c.expectedIndex);
    const std::string error =
        "[Pool Manager] Random value(" + std::to_string(c.draw) + ") is out of weights sum range at pool: \"Cars\"";
    // Compared with the flag, so the error must be missing for draws in range as well as present
    // for those outside.
    EXPECT_EQ(LoggedError(error), c.outOfRange);
}

INSTANTIATE_TEST_SUITE_P(PoolWeights, PoolDrawTest,
                         ::testing::Values(DrawCase{70, 30, 1, 0, false}, DrawCase{70, 30, 70, 0, false},
                                           DrawCase{70, 30, 71, 1, false}, DrawCase{70, 30, 100, 1, false},
                                           DrawCase{30, 30, 60, 1, false}, DrawCase{30, 30, 61, 0, true},
                                           DrawCase{30, 30, 100, 0, true}));

TEST_F(PoolTest, RandomRequestsFollowTheWeights) {
    struct Case {
        int firstWeight, secondWeight;
        std::string expectedTemplate;
    };
    // Giving one entry the full 100 makes the random outcome certain. In the second case a draw of
    // 0 would wrongly pick A, whose sum of 0 already reaches it.
    for (const Case& c : {Case{100, 0, "A"}, Case{0, 100, "B"}}) {
        Pool pool(MultiSettings("Cars", {{a, c.firstWeight, false}, {b, c.secondWeight, false}}, 2));
        // Nothing is returned in between, so most of the 20 requests have to grow the pool; the
        // chosen entry must stay the same then too.
        for (int i = 0; i < 20; ++i) {
            GameObject* copy = pool.GetPooledObject();
            ASSERT_NE(copy, nullptr);
            // The space after the letter ends the template name, so copies from filling and from
            // growing both match.
            EXPECT_EQ(copy->Name().substr(0, 2), c.expectedTemplate + " ") << copy->Name();
        }
        pool.Clear();
    }
    EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST(PoolWeightsTest, RecalculateSharesWhatTheLockedEntriesLeave) {
    struct Case {
        std::vector<std::pair<int, bool>> entries;  // weight, locked
        std::vector<int> expected;
    };
    // Unlocked entries share what the locked ones leave of 100, and their old weights do not
    // matter. Locked 40 leaves 60, or 20 for each of three. A full 100 over three gives 33 each,
    // and the remaining 1 goes to the first, hence 34. Locked 70 and 50 exceed 100, so the share
    // is 0 and never negative. If all are locked, nothing changes, even at a sum of 60.
    const std::vector<Case> cases = {
        {{{0, false}, {0, false}, {0, false}, {40, true}}, {20, 20, 20, 40}},
        {{{0, false}, {0, false}}, {50, 50}},
        {{{5, false}, {90, false}, {5, false}}, {34, 33, 33}},
        {{{10, true}, {0, false}, {0, false}}, {10, 45, 45}},
        {{{30, true}, {30, true}}, {30, 30}},
        {{{70, true}, {50, true}, {10, false}}, {70, 50, 0}},  // nothing left to share
    };
    for (const Case& c : cases) {
        std::vector<Pool::MultiPoolTemplate> entries;
        // Templates may be null here, because recalculating looks only at weights and locks.
        for (auto [weight, locked] : c.entries) entries.push_back({nullptr, weight, locked});
        Pool pool(MultiSettings("Cars", entries));
        pool.RecalculateWeights();
        std::vector<int> weights;
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            weights.push_back(pool.MultiPoolTemplatesList()[i].weight);
            // The lock flags have to survive, or a second recalculation would share out weights
            // meant to stay fixed.
            EXPECT_EQ(pool.MultiPoolTemplatesList()[i].isWeightLocked, c.entries[i].second);
        }
        EXPECT_EQ(weights, c.expected);
    }
}

TEST(PoolWeightsTest, AllTemplatesAssigned) {
    auto t = engine::MakeTemplate("T", nullptr);
    struct Case {
        PoolSettings settings;
        bool expected;
    };
    // A single pool is judged by its own template, a multi pool by its entries: one missing
    // template is enough to fail, and so is an empty list.
    const std::vector<Case> cases = {
        {PoolSettings("S", t, 1, true), true},
        {PoolSettings("S", nullptr, 1, true), false},
        {MultiSettings("M", {}), false},
        {MultiSettings("M", {{t, 50, false}, {nullptr, 50, false}}), false},
        {MultiSettings("M", {{t, 50, false}, {t, 50, false}}), true},
    };
    // The pool is only constructed and never filled, so neither an engine nor a manager is needed.
    for (const Case& c : cases) EXPECT_EQ(Pool(c.settings).IsAllTemplatesAssigned(), c.expected);
}

}  // namespace
