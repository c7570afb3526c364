/*
 * Drives a real engine frame by frame to check callback order, object lifetime, scene loading,
 * lookups and seeded random numbers. Recorder components append the callbacks they get to one list
 * shared by the file, and tests compare it with the exact order they expect, clearing it between
 * phases so that earlier entries do not mix in. Frames last 1/60 s, so fixed steps of 0.02 s fall
 * on predictable frames. An engine must exist before the first object is created; the fixture
 * provides one, and the tests about an engine's own lifetime build theirs in an inner scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/statics.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// Kept outside the components so that the entries outlive them, including those written by
// OnDestroy.
std::vector<std::string> calls;

// Records every callback it receives as "<name>.<callback>".
class Recorder : public Component {
public:
    explicit Recorder(std::string name = "recorder") : label(std::move(name)) {}
    std::string label;
    int configured = 0;
    // Stays at -1 until Awake has run, which tells "not woken" apart from "woken with configured
    // still 0".
    int seenInAwake = -1;

protected:
    void Awake() override {
        // A snapshot of configured at this moment: it shows whether a value was set before Awake
        // or only after it.
        seenInAwake = configured;
        calls.push_back(label + ".Awake");
    }
    void OnEnable() override { calls.push_back(label + ".OnEnable"); }
    void Start() override { calls.push_back(label + ".Start"); }
    void FixedUpdate() override { calls.push_back(label + ".FixedUpdate"); }
    void Update() override { calls.push_back(label + ".Update"); }
    void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

class EngineTest : public ::testing::Test {
protected:
    // The engine of the previous test destroys its objects after that test's body has ended, and
    // their callbacks still land in the list. Clearing it here keeps them out of this test.
    void SetUp() override { calls.clear(); }
    Engine engine{TestConfig(7)};
};

TEST_F(EngineTest, ActiveObjectWakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Recorder>();
    // Both callbacks have run by the time AddComponent returns; Start is left for the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"recorder.Awake", "recorder.OnEnable"}));
    calls.clear();
    // 1/60 s frames: the first frame has no fixed step due (0.0167 < 0.02), the second has one.
    engine.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"recorder.Start", "recorder.Update", "recorder.LateUpdate"}));
    calls.clear();
    engine.RunFrame();
    // Two frames add up to 0.0333 s, enough for one step of 0.02 s with 0.0133 s left over. The
    // fixed step comes before Update, and Start does not come again.
    EXPECT_EQ(calls, (std::vector<std::string>{"recorder.FixedUpdate", "recorder.Update", "recorder.LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTime) {
    GameObject::Create("a")->AddComponent<Recorder>();
    auto countFixed = [] { return std::count(calls.begin(), calls.end(), "recorder.FixedUpdate"); };
    calls.clear();
    engine.RunFrames(60);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(countFixed(), 50);
    calls.clear();
    Time::SetTimeScale(0.5f);
    engine.RunFrames(60);
    // Sixty frames at half speed are 0.5 s of scaled time, and 0.5 / 0.02 = 25 steps.
    EXPECT_EQ(countFixed(), 25);
    calls.clear();
    Time::SetTimeScale(0.0f);
    engine.RunFrames(60);
    EXPECT_EQ(countFixed(), 0);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    // The unscaled delta still reports the real frame length while the scaled one is 0.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 1.0f / 60.0f, 1e-6);
}

TEST_F(EngineTest, TemplateCopiesWakeAfterTheirBuildWithFieldsSet) {
    // Runs on the copy while it is being built. Awake has to wait until this function returns, or
    // it would see the default label and configured still 0.
    Template recipe("Car", [](GameObject& root) {
        auto* body = root.AddComponent<Recorder>();
        body->label = "body";
        body->configured = 42;
        GameObject* wheel = GameObject::Create("Wheel", &root.GetTransform());
        wheel->AddComponent<Recorder>()->label = "wheel";
    });
    GameObject* copy = Instantiate(recipe);
    EXPECT_EQ(copy->Name(), "Car");
    EXPECT_EQ(copy->GetComponent<Recorder>()->seenInAwake, 42);
    // The callbacks go in two passes over the whole copy, parent before child: everything wakes
    // before anything is enabled. An Awake can thus count on the other parts of the copy being
    // there.
    EXPECT_EQ(calls, (std::vector<std::string>{"body.Awake", "wheel.Awake", "body.OnEnable", "wheel.OnEnable"}));
    EXPECT_NE(copy->GetTransform().Find("Wheel"), nullptr);
    EXPECT_EQ(copy->GetComponentsInChildren<Recorder>().size(), 2u);
}

TEST_F(EngineTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>();
    // The child's own flag stays on; it is the parent that keeps it inactive in the hierarchy, and
    // with it holds back Awake.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(calls.empty());
    engine.RunFrame();
    EXPECT_TRUE(calls.empty());  // no Start or Update while inactive
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"recorder.Awake", "recorder.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake is missing from the second activation because it runs once in a component's life,
    // while OnEnable and OnDisable come with each switch.
    EXPECT_EQ(calls, (std::vector<std::string>{"recorder.OnDisable", "recorder.OnEnable"}));
}

TEST_F(EngineTest, DisabledComponentGetsNoStartOrUpdate) {
    auto* recorder = GameObject::Create("a")->AddComponent<Recorder>();
    // The object is active, so Awake and OnEnable have already run and this adds an OnDisable. The
    // clear below drops all three.
    recorder->SetEnabled(false);
    calls.clear();
    engine.RunFrames(3);
    EXPECT_TRUE(calls.empty());
    recorder->SetEnabled(true);
    engine.RunFrame();
    // OnEnable comes from the SetEnabled call itself, and the Start that was held back follows in
    // the next frame, before any Update.
    EXPECT_EQ(calls.front(), "recorder.OnEnable");
    EXPECT_EQ(calls[1], "recorder.Start");
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject* parent = GameObject::Create("parent");
    parent->AddComponent<Recorder>()->label = "parent";
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>()->label = "child";
    // A Ref turns false once its target is gone, so it can be tested after the frame, when the raw
    // pointers must no longer be used.
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRecorder(child->GetComponent<Recorder>());
    engine.RunFrame();
    calls.clear();

    Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the frame ends
    EXPECT_TRUE(parent->IsDestroying());
    engine.RunFrame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRecorder);
    // All the OnDisable calls come before the first OnDestroy, parent first in both passes. There
    // is no Update in the list either: an object marked for destruction is not updated in the
    // frame that removes it.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
    EXPECT_EQ(engine.ObjectCount(), 0u);
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
    GameObject* object = GameObject::Create("a");
    auto* recorder = object->AddComponent<Recorder>();
    Ref<Recorder> ref(recorder);
    Destroy(recorder);
    engine.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

TEST_F(EngineTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    class Spawner : public Component {
    protected:
        void Update() override {
            // Creates its object in the first Update only; without the flag the second frame would
            // add another one.
            if (!spawned) GameObject::Create("late")->AddComponent<Recorder>("late");
            spawned = true;
        }
        bool spawned = false;
    };
    GameObject::Create("spawner")->AddComponent<Spawner>();
    engine.RunFrame();
    // Waking happens inside the spawner's Update, at once. Start, Update and LateUpdate are absent
    // because the new component takes no part in the frame already under way.
    EXPECT_EQ(calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    calls.clear();
    engine.RunFrame();
    EXPECT_EQ(calls.front(), "late.Start");
}

TEST_F(EngineTest, SceneLoadKeepsPersistentObjectsOnly) {
    engine.LoadScene(Scene{"first", [] {
                               // AddComponent has already recorded Awake and OnEnable under the
                               // default name when the label is set, so only later callbacks carry
                               // "level".
                               GameObject::Create("level")->AddComponent<Recorder>()->label = "level";
                               GameObject* keeper = GameObject::Create("keeper");
                               DontDestroyOnLoad(keeper);
                           }});
    EXPECT_EQ(engine.ActiveSceneName(), "first");
    engine.RunFrame();
    calls.clear();
    engine.LoadScene(Scene{"second", [] { GameObject::Create("menu"); }});
    EXPECT_EQ(engine.ActiveSceneName(), "second");
    // Outside a frame LoadScene does its work before it returns: the old scene's objects are
    // already disabled and destroyed here, without another RunFrame.
    EXPECT_EQ(calls, (std::vector<std::string>{"level.OnDisable", "level.OnDestroy"}));
    EXPECT_EQ(engine.Find("level"), nullptr);
    EXPECT_NE(engine.Find("keeper"), nullptr);
    EXPECT_NE(engine.Find("menu"), nullptr);
}

TEST_F(EngineTest, SceneLoadRequestedInsideAFrameHappensAtItsEnd) {
    class Loader : public Component {
    protected:
        void Update() override {
            // Loading on the spot would destroy this component while its own Update is still
            // running, which is why the request has to wait for the end of the frame.
            Engine::Current().LoadScene(Scene{"next", [] { GameObject::Create("next"); }});
        }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    engine.RunFrame();
    EXPECT_EQ(engine.ActiveSceneName(), "next");
    EXPECT_EQ(engine.Find("loader"), nullptr);
}

TEST_F(EngineTest, HierarchyChangesCountWhateverCanChangeWhatFindAnswers) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->GetTransform());
    struct Case {
        const char* what;
        std::function<void()> change;
        bool counts;
    };
    // The order matters, as the cases share one parent and child: the parent goes off and then on,
    // and the child is destroyed last because earlier cases still use it. The frame runs before
    // that so that no pending destruction is carried out in it.
    const Case cases[] = {
        {"an object is made", [] { GameObject::Create("new"); }, true},
        {"an object is renamed", [&] { child->SetName("renamed"); }, true},
        {"a parent is switched off", [&] { parent->SetActive(false); }, true},
        {"a parent is switched on", [&] { parent->SetActive(true); }, true},
        {"an object moves",
         [&] {
             child->GetTransform().SetPosition({1, 2, 3});
         },
         false},
        {"a component is added", [&] { child->AddComponent<Recorder>(); }, false},
        {"a frame runs", [&] { engine.RunFrame(); }, false},
        {"an object is destroyed", [&] { Destroy(child); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = engine.HierarchyChanges();
        c.change();
        // Compares for a difference only, so one change may raise the count by more than one.
        // Destroy has to count at the call, before the frame that removes the object.
        EXPECT_EQ(engine.HierarchyChanges() != before, c.counts);
    }
}

TEST_F(EngineTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Recorder>();
    object->SetActive(false);
    // Found by no plain search, although the component was awake before its object was switched
    // off.
    EXPECT_EQ(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(EngineTest, StartsRunInCreationOrderWhateverOrderTheComponentsBecameLive) {
    // Adds one more recorder from its Start: that one starts in the same pass.
    class StartSpawner : public Recorder {
    public:
        using Recorder::Recorder;

    protected:
        void Start() override {
            Recorder::Start();
            GameObject::Create("spawned")->AddComponent<Recorder>("spawned");
        }
    };
    // These five are kept from their first Start in different ways or not at all: disabled,
    // inactive from the beginning, left alone, destroyed, and switched off after waking. Only the
    // one left alone may start in the first frame.
    auto* waiting = GameObject::Create("waiting")->AddComponent<Recorder>("waiting");
    waiting->SetEnabled(false);
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>("sleeper");
    GameObject::Create("first")->AddComponent<Recorder>("first");
    Destroy(GameObject::Create("gone")->AddComponent<Recorder>("gone"));
    // Woken, then put away before its first frame, as a pool does.
    GameObject* pooled = GameObject::Create("pooled");
    pooled->AddComponent<Recorder>("pooled");
    pooled->SetActive(false);
    engine.RunFrame();
    // Picks the Start entries out of the list in their recorded order, then empties the list, so a
    // second call reports just what came after the first.
    auto starts = [] {
        std::vector<std::string> found;
        for (const std::string& call : calls)
            if (call.ends_with(".Start")) found.push_back(call);
        calls.clear();
        return found;
    };
    EXPECT_EQ(starts(), (std::vector<std::string>{"first.Start"}));

    GameObject::Create("spawner")->AddComponent<StartSpawner>("spawner");
    // Switched back on in the reverse of their creation order, so a queue in order of activation
    // would give pooled, sleeper, waiting and fail the comparison below.
    pooled->SetActive(true);
    sleeper->SetActive(true);
    waiting->SetEnabled(true);
    engine.RunFrame();
    // The spawned object is created during the pass and still starts in it, at the end. This
    // differs from an object created during Update, which waits for the next frame.
    EXPECT_EQ(starts(), (std::vector<std::string>{"waiting.Start", "sleeper.Start", "pooled.Start", "spawner.Start",
                                                  "spawned.Start"}));
    // Later frames add no Start: each component gets one, however often it was switched off and
    // on.
    engine.RunFrames(2);
    EXPECT_TRUE(starts().empty());
}

TEST_F(EngineTest, EveryOwnOrInheritedFrameCallbackRunsInCreationOrder) {
    // However a type comes by its callbacks, the frame calls them.
    struct Inherits : Recorder {
        Inherits() : Recorder("inherits") {}
    };
    struct Public : Component {
        void Update() override { calls.push_back("public.Update"); }
        void LateUpdate() override { calls.push_back("public.LateUpdate"); }
    };
    struct Quiet : Component {};
    GameObject* object = GameObject::Create("a");
    object->AddComponent<Quiet>();
    object->AddComponent<Public>();
    object->AddComponent<Inherits>();
    object->AddComponent<Recorder>("own");
    // This frame uses up the Start calls and is too short for a fixed step, so the next one shows
    // FixedUpdate, Update and LateUpdate with nothing else between them.
    engine.RunFrame();
    calls.clear();
    engine.RunFrame();
    // Grouped by phase first and by creation order within a phase. The component without callbacks
    // was added first and leaves no trace.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"inherits.FixedUpdate", "own.FixedUpdate", "public.Update", "inherits.Update",
                                        "own.Update", "public.LateUpdate", "inherits.LateUpdate", "own.LateUpdate"}));
}

TEST_F(EngineTest, LookUpsByTypeFindDerivedTypesAndInterfaces) {
    struct Vehicle : Component {};
    struct Truck : Vehicle {};
    struct Sign : Component {};
    struct Tappable {
        virtual ~Tappable() = default;
    };
    // Tappable is a second base and not a Component, so a search for it has to cross over from one
    // base to the other. The pointer may then differ from the Button's address, hence the casts in
    // the comparisons below.
    struct Button : Component, Tappable {};
    GameObject* lot = GameObject::Create("lot");
    Sign* sign = lot->AddComponent<Sign>();
    Truck* truck = lot->AddComponent<Truck>();
    GameObject* panel = GameObject::Create("panel", &lot->GetTransform());
    Button* button = panel->AddComponent<Button>();
    GameObject* post = GameObject::Create("post");
    Sign* otherSign = post->AddComponent<Sign>();
    // Twice each: the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(lot->GetComponent<Vehicle>(), truck);
        EXPECT_EQ(lot->GetComponent<Truck>(), truck);
        EXPECT_EQ(lot->GetComponent<Sign>(), sign);
        // Asking for the base type matches every component, and the one added first wins.
        EXPECT_EQ(lot->GetComponent<Component>(), sign);
        EXPECT_EQ(lot->GetComponent<Tappable>(), nullptr);
        EXPECT_EQ(lot->GetComponent<Button>(), nullptr);
        EXPECT_EQ(panel->GetComponent<Tappable>(), static_cast<Tappable*>(button));
        EXPECT_EQ(panel->GetComponent<Vehicle>(), nullptr);
        EXPECT_EQ(post->GetComponent<Vehicle>(), nullptr);
        EXPECT_EQ(post->GetComponent<Sign>(), otherSign);
        EXPECT_EQ(panel->GetComponentInParent<Vehicle>(), truck);
        EXPECT_EQ(lot->GetComponentInChildren<Tappable>(), static_cast<Tappable*>(button));
        // Sign, truck and button: the search includes the object itself, and the transforms are
        // not counted as components.
        EXPECT_EQ(lot->GetComponentsInChildren<Component>().size(), 3u);
        EXPECT_EQ(engine.FindObjectsOfType<Sign>(), (std::vector<Sign*>{sign, otherSign}));
        EXPECT_EQ(engine.FindObjectOfType<Vehicle>(), truck);
    }
    // A component on its way out is no longer found.
    Destroy(truck);
    // No frame has run since Destroy, so the lookup must skip the component at once, even though
    // earlier passes have already found it.
    EXPECT_EQ(lot->GetComponent<Vehicle>(), nullptr);
}

TEST(EngineLifetime, AFreshEngineRunsEveryRegisteredReset) {
    static int counter = 0;
    // The registered function refers to a static counter, and both are static because the
    // registration outlasts the test body. A captured local would be gone when a later engine runs
    // the reset.
    static StaticReset reset([] { counter = 0; });
    {
        Engine engine;
        counter = 5;
    }
    // Already 0 before another engine exists, so the resets have run by the time the inner engine
    // is destroyed. The second engine then confirms that the value is still 0 after construction.
    EXPECT_EQ(counter, 0);
    Engine engine;
    EXPECT_EQ(counter, 0);
}

TEST(EngineLifetime, DestroyingTheEngineDestroysEveryObject) {
    // These tests do not use the fixture, so nothing else empties the list of what earlier tests
    // left.
    calls.clear();
    {
        Engine engine;
        GameObject::Create("a")->AddComponent<Recorder>();
    }
    // Read after the engine is gone; the entry is there because the list does not belong to the
    // component that wrote it.
    EXPECT_EQ(calls.back(), "recorder.OnDestroy");
    EXPECT_FALSE(Engine::HasCurrent());
}

TEST(EngineLifetime, SeededRandomRepeats) {
    std::vector<int> first, second;
    {
        Engine engine{TestConfig(99)};
        for (int i = 0; i < 20; ++i) first.push_back(Random::Range(0, 1000));
    }
    {
        // The first engine has ended with its scope before this one starts, so equal numbers can
        // come only from the same seed and not from a generator that kept running.
        Engine engine{TestConfig(99)};
        for (int i = 0; i < 20; ++i) second.push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

TEST(EngineRandom, RangesHonourTheirBounds) {
    Engine engine{TestConfig(3)};
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, so 1 to 4 gives 1, 2 or 3, while the float
        // range below may return either end. The two flags show that 1 and 3 are really reached
        // and not merely allowed.
        int value = Random::Range(1, 4);
        ASSERT_GE(value, 1);
        ASSERT_LT(value, 4);
        sawLow |= value == 1;
        sawHigh |= value == 3;
        float f = Random::Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
        glm::vec3 p = Random::InsideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}

// Seeded runs are replayed across builds: the integer mapping is the one this desktop's
// uniform_int_distribution makes, draw for draw, whatever the range (rejections included).
TEST(EngineRandom, IntegerRangesMapAsTheDesktopLibraryDoes) {
    // Chosen around the edges of the mapping. For 0x80000001, 32 random bits hold the range just
    // once, so nearly half of the draws have to be rejected; for 1, there is a single possible
    // result.
    const std::uint32_t ranges[] = {1u, 2u, 3u, 7u, 1000u, 65537u, 0x7fffffffu, 0x80000001u, 0xfffffffeu, 0xffffffffu};
    for (std::uint32_t range : ranges) {
        // Both generators start from the same seed and advance separately, so a single extra draw
        // on one side shifts all that follows. Below leaves out its bound and the library includes
        // it, hence range - 1.
        std::mt19937 ours(range), library(range);
        std::uniform_int_distribution<std::uint32_t> distribution(0, range - 1);
        for (int i = 0; i < 5000; ++i) ASSERT_EQ(Random::Below(ours, range), distribution(library)) << range;
        EXPECT_EQ(ours(), library()) << "both took as many draws for range " << range;
    }
    Engine engine{TestConfig(11)};
    std::mt19937 library(11);
    // The widest span an int range can have: max - min is 4294967295, which does not fit in an
    // int, so the width has to be worked out unsigned. The upper bound is again one less because
    // Range leaves it out.
    std::uniform_int_distribution<int> wide(std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 1);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(Random::Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()), wide(library));
}

}  // namespace
