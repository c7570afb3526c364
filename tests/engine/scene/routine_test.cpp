/*
 * Runs coroutines on a host component and checks in which frame, and in which order, they continue
 * after their waits. Mark writes a step's name with the current frame number, so "next@1" says
 * both what ran and when. A routine starts running inside StartRoutine, then moves on as the test
 * runs frames, and ends by finishing, by being stopped, by an exception or together with its
 * object. The remaining routine count shows whether anything was left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// Adds nothing of its own: routines need a component to belong to.
class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    // The order of these members matters: the engine must exist before the object is created, and
    // the object before the component is added to it.
    Engine engine{TestConfig()};
    GameObject* object = GameObject::Create("host");
    Host* host = object->AddComponent<Host>();
    std::vector<std::string> steps;

    // Frame number of every step, to check when each wait ended.
    void Mark(const std::string& step) { steps.push_back(step + "@" + std::to_string(Time::FrameCount())); }
};

TEST_F(RoutineTest, BodyRunsAtOnceUpToItsFirstWait) {
    // A lambda's captures live in the lambda object and not in the coroutine it starts. The
    // lambdas in these tests are therefore named locals, which stay alive while frames run; a
    // temporary would leave the routine with dangling captures after its first wait.
    auto routine = [this]() -> Routine {
        Mark("begin");
        co_await NextFrame{};
        Mark("next");
        co_await NextFrame{};
        Mark("end");
    };
    host->StartRoutine(routine());
    EXPECT_EQ(steps, (std::vector<std::string>{"begin@0"}));
    engine.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin@0", "next@1", "end@2"}));
}

TEST_F(RoutineTest, WaitSecondsUsesScaledTimeAndRealtimeDoesNot) {
    auto scaled = [this]() -> Routine {
        co_await WaitSeconds{0.5f};
        Mark("scaled");
    };
    auto realtime = [this]() -> Routine {
        co_await WaitSecondsRealtime{0.5f};
        Mark("realtime");
    };
    host->StartRoutine(scaled());
    host->StartRoutine(realtime());
    engine.RunFrames(30);  // 0.5 s of 1/60 s frames
    EXPECT_EQ(steps, (std::vector<std::string>{"scaled@30", "realtime@30"}));

    steps.clear();
    Time::SetTimeScale(0.0f);
    host->StartRoutine(scaled());
    host->StartRoutine(realtime());
    engine.RunFrames(60);
    // Started at frame 30 with time frozen: the real-time wait ends 30 frames later at 60, while
    // the scaled one makes no progress up to frame 90. It then needs its full 0.5 s and ends at
    // 120.
    EXPECT_EQ(steps, (std::vector<std::string>{"realtime@60"}));
    Time::SetTimeScale(1.0f);
    engine.RunFrames(30);
    EXPECT_EQ(steps, (std::vector<std::string>{"realtime@60", "scaled@120"}));
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrame) {
    bool ready = false;
    auto routine = [&]() -> Routine {
        // The condition reads the test's own variable through a reference, so setting it between
        // frames is enough. The routine notices at the next frame, the sixth.
        co_await WaitUntil{[&] { return ready; }};
        Mark("ready");
    };
    host->StartRoutine(routine());
    engine.RunFrames(5);
    EXPECT_TRUE(steps.empty());
    ready = true;
    engine.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"ready@6"}));
}

TEST_F(RoutineTest, AwaitingARoutineRunsItToItsEnd) {
    // The name is taken by value because parameters are copied into the coroutine; a reference to
    // the temporary string would dangle after the first wait.
    auto inner = [this](std::string name) -> Routine {
        Mark(name + ".begin");
        co_await NextFrame{};
        Mark(name + ".end");
    };
    auto instant = [this]() -> Routine {
        Mark("instant");
        co_return;
    };
    auto outer = [&]() -> Routine {
        Mark("outer.begin");
        co_await inner("a");
        Mark("outer.middle");
        co_await instant();
        co_await inner("b");
        Mark("outer.end");
    };
    host->StartRoutine(outer());
    engine.RunFrames(3);
    // Awaiting costs no frame of its own. The inner routine begins in the same frame, the outer
    // one goes on in the frame where the inner one ends, and a routine without waits returns
    // straight away. Two waits in all therefore finish at frame 2.
    EXPECT_EQ(steps, (std::vector<std::string>{"outer.begin@0", "a.begin@0", "a.end@1", "outer.middle@1", "instant@1",
                                               "b.begin@1", "b.end@2", "outer.end@2"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, ChainThatEndsTogetherContinuesInThatFrameBeforeLaterRoutines) {
    auto leaf = [this]() -> Routine {
        co_await NextFrame{};
        Mark("leaf.end");
    };
    auto middle = [&]() -> Routine {
        co_await leaf();
        Mark("middle.end");
    };
    auto outer = [&]() -> Routine {
        co_await middle();
        Mark("outer.continues");
        co_await NextFrame{};
        Mark("outer.end");
    };
    auto sibling = [this](std::string name) -> Routine {
        co_await NextFrame{};
        Mark(name);
    };
    host->StartRoutine(sibling("before"));
    host->StartRoutine(outer());
    host->StartRoutine(sibling("after"));
    engine.RunFrames(2);
    // The whole chain unwinds at its place in the starting order, between the two siblings.
    // Putting the awaiting routines at the back of the queue would place "after" ahead of
    // "middle.end".
    EXPECT_EQ(steps, (std::vector<std::string>{"before@1", "leaf.end@1", "middle.end@1", "outer.continues@1", "after@1",
                                               "outer.end@2"}));
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    auto forever = [this](std::string name) -> Routine {
        for (;;) {
            co_await NextFrame{};
            Mark(name);
        }
    };
    RoutineHandle a = host->StartRoutine(forever("a"));
    engine.RunFrame();
    // The handle stops this one routine; without it the loop would add a step in every later
    // frame.
    host->StopRoutine(a);
    engine.RunFrame();
    EXPECT_EQ(steps, (std::vector<std::string>{"a@1"}));

    steps.clear();
    host->StartRoutine(forever("b"));
    object->SetActive(false);
    object->SetActive(true);
    engine.RunFrames(2);
    EXPECT_TRUE(steps.empty());  // deactivation ended it for good

    host->StartRoutine(forever("c"));
    Destroy(object);
    engine.RunFrames(2);
    // No "c" at all: the routine does not even run in the frame that removes its object. The
    // object and host pointers must not be used from here on.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutineMayStopItselfAndCannotStartOnAnInactiveObject) {
    auto selfStopping = [this]() -> Routine {
        co_await NextFrame{};
        Mark("before");
        // Called from inside the routine it stops. A coroutine may be destroyed only while
        // suspended, so the stop has to take effect without freeing the running body; the next
        // wait is then its last.
        host->StopAllRoutines();
        co_await NextFrame{};
        Mark("after");
    };
    host->StartRoutine(selfStopping());
    engine.RunFrames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"before@1"}));

    object->SetActive(false);
    // The returned handle tests false, which is how a caller learns that nothing was started.
    EXPECT_FALSE(host->StartRoutine(selfStopping()));
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    // Announced before the routine runs, since the message is logged during the frame in which the
    // exception is caught.
    ExpectErrorLines("[Routine]: stopped by an exception: boom");
    auto throwing = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    host->StartRoutine(throwing());
    engine.RunFrames(2);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

}  // namespace
