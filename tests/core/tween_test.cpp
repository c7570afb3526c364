/*
 * Exercises the tween scheduler through a real engine: its update, physics and post-update loops,
 * their slot arrays, the handles and the callbacks. Tweens are registered through static functions
 * on Tween, a host component makes the loops run, and RunFrames advances them, so the tests
 * measure time in frames of 1/60 s or physics steps of 0.02 s. Callbacks record into locals or
 * fixture members, which the tests compare with pass counters and slot contents. Since the loops
 * are shared static state, tests that go through several cases on one engine either clear the
 * tweens between cases or keep the cases apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace Velnora;

namespace {

// In seconds; such a tween stays registered until a test kills or removes it, so it cannot
// complete by accident.
constexpr float LONG = 1000.0f;  // a duration no test reaches

// A running engine with the tween host on an object, set up as the default module does.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::Clear();
        host = engine::GameObject::Create("Initialiser")->AddComponent<Tween>();
        // The first three numbers are the starting slot counts of the update, physics and
        // post-update loops; the growth test relies on 300, 30 and 0.
        host->Init(300, 30, 0, false);
    }

    // A tween that appends `name` to `calls` every time it is invoked.
    TweenHandle<TweenCaseFloat> Recording(const std::string& name, float time = LONG,
                                          TweenType type = TweenType::Update) {
        // The name is captured by value because the callback outlives this call; calls is reached
        // through the fixture, which lives as long as the test.
        return Tween::DoFloat(
            0.0f, 1.0f, time, [this, name](float) { calls.push_back(name); }, false, type);
    }

    // Passes the given loop has begun so far. Inside a pass the count already includes that pass,
    // so it reads 1 during the first one.
    static std::int32_t FramesCount(TweenType type) {
        switch (type) {
            case TweenType::Update: return Tween::UpdateFramesCount();
            case TweenType::PhysicsUpdate: return Tween::PhysicsUpdateFramesCount();
            case TweenType::PostUpdate: return Tween::PostUpdateFramesCount();
        }
        // Reached only for a value outside the three loops.
        return -1;
    }

    engine::Engine engine{TestConfig()};
    Tween* host = nullptr;
    std::vector<std::string> calls;
};

TEST_F(TweenTest, FirstHostIsTheInstanceSurvivesSceneLoadsAndASecondOneStaysIdle) {
    EXPECT_EQ(Tween::Instance(), host);
    EXPECT_TRUE(host->GetGameObject().IsPersistent());

    Tween* second = engine::GameObject::Create("Other")->AddComponent<Tween>();
    // Uses sizes unlike the first host's, so a second host taking effect would show up in the slot
    // count below.
    second->Init(5, 5, 5, true);
    EXPECT_EQ(Tween::Instance(), host);
    EXPECT_EQ(Tween::UpdateTweens().size(), 300u);  // the second host's sizes are ignored

    // With two hosts the loops still run once per frame.
    engine.RunFrames(10);
    // If each host drove the loops, the counters would read 20.
    EXPECT_EQ(Tween::UpdateFramesCount(), 10);
    EXPECT_EQ(Tween::PostUpdateFramesCount(), 10);

    engine.LoadScene(engine::Scene{"Next", {}});
    EXPECT_EQ(Tween::Instance(), host);
}

TEST_F(TweenTest, TweensRunInTheOrderTheyWereRegistered) {
    Recording("a");
    Recording("b");
    Recording("c");
    engine.RunFrames(2);
    // Each pass walks the slots from first to last, so the three names repeat in registration
    // order.
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
}

// A tween registered by a callback runs in the same pass when it belongs to the running loop,
// otherwise in its own loop's next pass.
TEST_F(TweenTest, TweensRegisteredDuringAPassRunInThatPassOnlyForTheSameLoop) {
    struct Case {
        TweenType running;
        TweenType started;
        // Difference between the started loop's counter when the tween is registered and when it
        // first runs. With Update starting a PostUpdate tween while that counter is n, the first
        // run reads n + 1.
        int passesLater;
    };
    const Case cases[] = {
        {TweenType::Update, TweenType::Update, 0},        {TweenType::Update, TweenType::PostUpdate, 1},
        {TweenType::Update, TweenType::PhysicsUpdate, 1}, {TweenType::PhysicsUpdate, TweenType::PhysicsUpdate, 0},
        {TweenType::PostUpdate, TweenType::Update, 1},
    };
    for (const Case& c : cases) {
        // The tens digit is the running loop and the units digit the loop of the started tween.
        SCOPED_TRACE(static_cast<int>(c.running) * 10 + static_cast<int>(c.started));
        // The previous case left a LONG tween whose callback refers to that iteration's locals. It
        // has to go before another pass runs.
        Tween::RemoveAll();
        std::int32_t startedAt = -1;
        std::int32_t firstRun = -1;
        Tween::DelayedCall(
            0.01f,
            [&] {
                startedAt = FramesCount(c.started);
                Tween::DoFloat(
                    0, 1, LONG,
                    [&](float) {
                        // Keeps only the first run; later passes would otherwise overwrite it.
                        if (firstRun < 0) firstRun = FramesCount(c.started);
                    },
                    false, c.started);
            },
            false, c.running);
        // A 0.02 s step is longer than a frame, so a single frame may bring no physics pass. Four
        // frames, about 0.067 s, hold three steps and leave room for the later run.
        engine.RunFrames(4);
        // Makes sure the delayed call fired at all; otherwise both counters could still be -1.
        ASSERT_GE(startedAt, 0);
        EXPECT_EQ(firstRun, startedAt + c.passesLater);
    }
}

TEST_F(TweenTest, KillingTwiceOrAfterCompletionChangesNothing) {
    auto a = Recording("a");
    auto b = Recording("b");
    int completed = 0;
    auto quick = Tween::DelayedCall(0.01f, [&] { ++completed; });
    a.Kill();
    a.Kill();
    // One frame of about 0.017 s exceeds quick's 0.01 s, so it completes here, while a was killed
    // before its first pass and never records.
    engine.RunFrame();
    EXPECT_EQ(completed, 1);
    quick.Kill();
    quick.Kill();
    a.Kill();
    auto c = Recording("c");
    engine.RunFrame();

    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(a);  // removed
    EXPECT_FALSE(quick);
    const auto& slots = Tween::UpdateTweens();
    // The slots of a and quick are closed up: b moves to slot 0 and c follows without a gap. A
    // repeated kill must not disturb this packing, and activeId must match the slot each tween
    // ends up in.
    EXPECT_EQ(std::vector<TweenCase*>(slots.begin(), slots.begin() + 3),
              (std::vector<TweenCase*>{b.Get(), c.Get(), nullptr}));
    EXPECT_EQ(b.Get()->activeId, 0);
    EXPECT_EQ(c.Get()->activeId, 1);
    // b ran in both passes, while c was registered after the first.
    EXPECT_EQ(calls, (std::vector<std::string>{"b", "b", "c"}));
}

// A handle kept past the end of its tween does nothing, also once the pool has put a new tween
// in the same place.
TEST_F(TweenTest, LateCallsOnAFinishedTweenLeaveTheTweenInItsReusedSlotRunning) {
    int finishedCompleted = 0;
    auto finished = Tween::DoFloat(0, 1, 0.01f, nullptr).OnComplete([&] { ++finishedCompleted; });
    // Kept as a raw address only to compare with the next tween's; the tween it pointed to is gone
    // after the frame below.
    TweenCase* place = finished.Get();
    engine.RunFrame();
    ASSERT_EQ(finishedCompleted, 1);

    std::vector<float> values;
    int completed = 0;
    auto fresh = Tween::DoFloat(0, 1, 0.5f, [&](float v) { values.push_back(v); }).OnComplete([&] { ++completed; });
    // The test depends on this reuse: with a different address, the stale calls below could not
    // hit the new tween anyway.
    ASSERT_EQ(fresh.Get(), place);  // the same place, reused
    // Each call on the stale handle has to do nothing and still return a handle, so the chain can
    // go on. Any call that got through would show in fresh as a stop, a restart, another curve or
    // a wrong callback.
    finished.Kill().Complete().Pause().SetTime(0.0f).SetEasing(Ease::Type::BackOut).OnComplete([&] {
        ++finishedCompleted;
    });
    EXPECT_FALSE(finished);
    EXPECT_FALSE(finished.IsActive());
    EXPECT_FALSE(finished.IsCompleted());

    engine.RunFrames(15);
    EXPECT_TRUE(fresh.IsActive());
    ASSERT_EQ(values.size(), 15u);
    // 15 frames are 0.25 s of 0.5 s, so a linear tween stands at 0.5; BackOut would already be
    // well above that.
    EXPECT_NEAR(values.back(), 0.5f, 1e-4f);  // still linear over 0.5 s
    // 35 frames in all, past the 30 that fresh needs.
    engine.RunFrames(20);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(finishedCompleted, 1);
}

TEST_F(TweenTest, TweensKilledAtSlotsTwoAndFiveLeaveSixPackedInOrder) {
    std::vector<TweenHandle<TweenCaseFloat>> tweens;
    for (int i = 0; i < 8; ++i)
        tweens.push_back(Tween::DoFloat(0, 1, LONG, [this, i](float) { calls.push_back(std::to_string(i)); }));
    // Tween 0 kills slots 2 and 5 in the middle of the first pass.
    tweens[0].Get()->callback = [&](float) {
        // The counter reads 1 only during the first pass, so the kills happen once.
        if (Tween::UpdateFramesCount() == 1) {
            tweens[2].Kill();
            tweens[5].Kill();
        }
        calls.push_back("0");
    };
    engine.RunFrame();
    // Both tweens were killed before the pass reached their slots, so neither is called even in
    // this pass.
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "1", "3", "4", "6", "7"}));
    // A kill empties the slot at once, but the tweens behind it move up only when the loop is
    // reorganised.
    EXPECT_EQ(Tween::UpdateTweens()[2], nullptr);

    Tween::ReorganizeUpdateActiveTweens();
    // Expected tween for each slot after packing: slot 2 now holds tween 3 and slot 4 holds tween
    // 6.
    const std::vector<int> order{0, 1, 3, 4, 6, 7};
    for (int slot = 0; slot < 6; ++slot) {
        EXPECT_EQ(Tween::UpdateTweens()[slot], tweens[order[slot]].Get()) << slot;
        EXPECT_EQ(tweens[order[slot]].Get()->activeId, slot);
    }
    EXPECT_EQ(Tween::UpdateTweens()[6], nullptr);
    EXPECT_EQ(Tween::UpdateTweens()[7], nullptr);

    // Clears the first pass's record, so the next check shows that packing neither skips a tween
    // nor runs one twice.
    calls.clear();
    engine.RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"0", "1", "3", "4", "6", "7"}));
}

TEST_F(TweenTest, AFullLoopGrowsByFiftyAndWarnsOnce) {
    struct Case {
        TweenType type;
        // Slots the loop starts with; filling exactly this many must not make it grow.
        int size;
        const char* warning;
    };
    const Case cases[] = {
        {TweenType::Update, 300, "[Tween]: The amount of the tweens (update) was adjusted. Current size - "},
        {TweenType::PhysicsUpdate, 30, "[Tween]: The amount of the tweens (fixed) was adjusted. Current size - "},
        {TweenType::PostUpdate, 0, "[Tween]: The amount of the tweens (late) was adjusted. Current size - "},
    };
    // The explicit return type keeps this a reference; without it the lambda would copy the
    // vector.
    const auto slotsOf = [](TweenType type) -> const std::vector<TweenCase*>& {
        return type == TweenType::Update          ? Tween::UpdateTweens()
               : type == TweenType::PhysicsUpdate ? Tween::FixedTweens()
                                                  : Tween::LateTweens();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        std::vector<TweenHandle<TweenCaseFloat>> tweens;
        for (int i = 0; i < c.size; ++i) tweens.push_back(Tween::DoFloat(0, 1, LONG, nullptr, false, c.type));
        EXPECT_EQ(slotsOf(c.type).size(), static_cast<std::size_t>(c.size));
        EXPECT_FALSE(engine::Log::Contains(c.warning));

        // The first of these no longer fits and adds 50 slots, and the other 49 fill them, so
        // there is one warning. Update goes from 300 to 350, and PostUpdate from 0 to 50 on its
        // very first tween.
        for (int i = 0; i < 50; ++i) tweens.push_back(Tween::DoFloat(0, 1, LONG, nullptr, false, c.type));
        const std::string grown = std::string(c.warning) + std::to_string(c.size + 50) +
                                  ". Change the default amount to prevent performance leak!";
        EXPECT_EQ(slotsOf(c.type).size(), static_cast<std::size_t>(c.size + 50));
        // The log isn't cleared between cases, but each loop has its own warning text, so the
        // counts stay separate.
        EXPECT_EQ(engine::Log::Count(c.warning), 1);
        EXPECT_TRUE(engine::Log::Contains(grown));
        // Every tween kept its slot through the growth.
        for (int i = 0; i < c.size + 50; ++i) ASSERT_EQ(slotsOf(c.type)[i], tweens[i].Get());
    }
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    engine::Time::SetTimeScale(0.0f);
    std::vector<float> scaled;
    std::vector<float> unscaled;
    auto frozen = Tween::DoFloat(0, 1, 1.0f, [&](float v) { scaled.push_back(v); });
    Tween::DoFloat(
        0, 1, 1.0f, [&](float v) { unscaled.push_back(v); }, true);
    engine.RunFrames(30);
    EXPECT_TRUE(scaled.empty());
    // Progress is exactly 0, as no scaled time has passed, and the value callback isn't called
    // either.
    EXPECT_EQ(frozen.Get()->state, 0.0f);
    ASSERT_EQ(unscaled.size(), 30u);
    EXPECT_NEAR(unscaled.back(), 0.5f, 1e-4f);

    // The frozen tween is still registered and goes on in the next frame without being restarted.
    engine::Time::SetTimeScale(1.0f);
    engine.RunFrame();
    EXPECT_EQ(scaled.size(), 1u);
}

TEST_F(TweenTest, DelayedCallWithoutDelayCallsAtOnceAndReturnsNothing) {
    // Zero and negative delays take the same path: the callback runs before DelayedCall returns,
    // and there is no tween to hand back.
    for (float delay : {0.0f, -1.0f}) {
        int called = 0;
        EXPECT_EQ(Tween::DelayedCall(delay, [&] { ++called; }), nullptr);
        EXPECT_EQ(called, 1);
    }
    EXPECT_EQ(Tween::DelayedCall(0.0f, nullptr), nullptr);
    // Nothing was registered, so the first slot is still empty.
    EXPECT_EQ(Tween::UpdateTweens()[0], nullptr);
}

TEST_F(TweenTest, DelayedCallFiresOnThePassThatReachesItsDelay) {
    // 1/60 s frames: 0.5 s of scaled time is reached on the 30th.
    int firedAt = 0;
    Tween::DelayedCall(0.5f, [&] { firedAt = Tween::UpdateFramesCount(); });
    engine.RunFrames(29);
    // 29 frames are about 0.483 s. Zero means not fired yet, as pass numbers start at 1.
    EXPECT_EQ(firedAt, 0);
    // Runs past the 30th frame, so a second firing would overwrite firedAt and fail the check.
    engine.RunFrames(5);
    EXPECT_EQ(firedAt, 30);
}

// NextFrame started between passes (from the test) or inside a pass of its own loop (from a
// tween of that loop), with an offset; the loop's pass it fires in, counted from the pass that
// was running or had last run when it was started.
TEST_F(TweenTest, NextFrameFiresAfterItsOffsetInPassesOfItsLoop) {
    struct Case {
        TweenType loop;
        // Offset 0 appears only with this set, where it means the pass that is still running.
        bool insidePass;
        int offset;
        int passesLater;
    };
    const Case cases[] = {
        {TweenType::Update, false, 1, 1},        {TweenType::Update, false, 3, 3},
        {TweenType::Update, true, 0, 0},         {TweenType::Update, true, 1, 1},
        {TweenType::PhysicsUpdate, false, 1, 1}, {TweenType::PhysicsUpdate, true, 0, 0},
        {TweenType::PostUpdate, false, 1, 1},    {TweenType::PostUpdate, true, 0, 0},
        {TweenType::PostUpdate, true, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.loop)) + (c.insidePass ? " inside +" : " between +") +
                     std::to_string(c.offset));
        std::int32_t startedAt = -1;
        std::int32_t firedAt = -1;
        // Serves both as a direct call and as a DelayedCall callback. It has to return void,
        // because ASSERT_NE leaves the function with a bare return.
        const auto start = [&] {
            startedAt = FramesCount(c.loop);
            ASSERT_NE(Tween::NextFrame([&] { firedAt = FramesCount(c.loop); }, c.offset, false, c.loop), nullptr);
        };
        // 0.001 s is shorter than a frame or a physics step, so start runs in the loop's first
        // pass of this case.
        if (c.insidePass) Tween::DelayedCall(0.001f, start, false, c.loop);
        else start();
        // 0.1 s, which gives the physics loop 5 steps, enough for each offset in the table.
        engine.RunFrames(6);
        Tween::RemoveAll();
        ASSERT_GE(startedAt, 0);
        // For example, offset 3 between passes, with the counter at n, fires in pass n + 3; offset
        // 0 inside pass n fires in n itself.
        EXPECT_EQ(firedAt, startedAt + c.passesLater);
    }
}

TEST_F(TweenTest, NextFrameOnAnUnknownLoopMakesNothing) {
    bool called = false;
    EXPECT_EQ(Tween::NextFrame([&] { called = true; }, 1, false, static_cast<TweenType>(3)), nullptr);
    engine.RunFrames(3);
    EXPECT_FALSE(called);
}

TEST_F(TweenTest, BackOutOvershootsThenReportsTheExactEndTwice) {
    std::vector<float> values;
    Tween::DoFloat(0.0f, 1.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEasing(Ease::Type::BackOut);
    engine.RunFrames(40);
    // Guards the size() - 2 index below.
    ASSERT_GE(values.size(), 3u);
    EXPECT_GT(*std::max_element(values.begin(), values.end()), 1.2f);
    // The pass that reaches the end reports 1, then completion reports the exact result again, so
    // the last two values are equal.
    EXPECT_EQ(values[values.size() - 2], 1.0f);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST_F(TweenTest, ColorTweenPassesEveryChannelAndEndsExactly) {
    std::vector<engine::Color> colors;
    Tween::DoColor({1, 0, 0, 1}, {0, 1, 0.5f, 0}, 1.0f, [&](engine::Color c) { colors.push_back(c); });
    engine.RunFrames(30);
    // Half of 1 s: red falls from 1 and green rises from 0, both to 0.5, while blue is half-way to
    // 0.5 at 0.25.
    EXPECT_NEAR(colors.back().r, 0.5f, 1e-4f);
    EXPECT_NEAR(colors.back().g, 0.5f, 1e-4f);
    EXPECT_NEAR(colors.back().b, 0.25f, 1e-4f);
    EXPECT_NEAR(colors.back().a, 0.5f, 1e-4f);
    engine.RunFrames(40);
    EXPECT_EQ(colors.back(), (engine::Color{0, 1, 0.5f, 0}));
}

TEST_F(TweenTest, CompletionRunsFinalValueThenCallbacksInOrder) {
    std::vector<std::string> order;
    Tween::DoFloat(0, 1, 0.01f, [&](float v) {
        // The tween is shorter than one frame, so its only pass already reports 1 and "step" never
        // appears.
        order.push_back(v == 1.0f ? "value" : "step");
    }).OnComplete([&] {
          order.push_back("first");
      }).OnComplete([&] { order.push_back("second"); });
    engine.RunFrames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"value", "value", "first", "second"}));
}

TEST_F(TweenTest, PauseResumeCompleteAndRemove) {
    std::vector<float> values;
    int completed = 0;
    auto tween = Tween::DoFloat(0, 1, 1.0f, [&](float v) { values.push_back(v); });
    tween.OnComplete([&] { ++completed; });
    auto other = Tween::DoFloat(0, 1, LONG, nullptr, false, TweenType::PostUpdate);

    // Pauses the tweens of all loops, while the Resume below names one loop and leaves the others
    // paused.
    Tween::PauseAll();
    EXPECT_TRUE(other.IsPaused());
    engine.RunFrames(3);
    EXPECT_TRUE(values.empty());
    Tween::Resume(TweenType::Update);
    EXPECT_TRUE(other.IsPaused());
    engine.RunFrame();
    EXPECT_EQ(values.size(), 1u);

    // Complete on a paused tween resumes it and completes it in the next pass.
    tween.Pause().Complete();
    // Complete only marks the tween; the final value and the callbacks wait for the next pass.
    EXPECT_EQ(completed, 0);
    engine.RunFrame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(values.back(), 1.0f);

    // Remove kills without final value or callbacks.
    int removedCompleted = 0;
    Tween::DoFloat(0, 1, 0.05f, nullptr).OnComplete([&] { ++removedCompleted; });
    Tween::RemoveAll();
    // More than three times the removed tween's 0.05 s, so a completion would have shown.
    engine.RunFrames(10);
    EXPECT_EQ(removedCompleted, 0);
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(other);  // removed
}

TEST_F(TweenTest, WaitForConditionAsksEveryPassUntilCompleted) {
    int asked = 0;
    int completed = 0;
    Tween::DoWaitForCondition([&](TweenCaseCondition& wait) {
        // Completing from inside the condition stops the asking: the third call is the last,
        // although two more frames follow.
        if (++asked == 3) wait.Complete();
    }).OnComplete([&] { ++completed; });
    engine.RunFrames(5);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CollectionCompletesWhenEveryMemberHasCompleted) {
    for (bool killOne : {false, true}) {
        SCOPED_TRACE(killOne);
        // Until the matching End, tweens that get registered join this collection by themselves.
        auto collection = Tween::BeginTweenCaseCollection();
        Tween::DelayedCall(0.1f, nullptr);
        auto later = Tween::DoFloat(0, 1, 0.3f, nullptr);
        Tween::EndTweenCaseCollection();
        Tween::DelayedCall(0.5f, nullptr);  // after End: not a member
        int completed = 0;
        collection->OnComplete([&] { ++completed; });
        // Only the 0.1 s call and the 0.3 s tween count.
        EXPECT_EQ(collection->tweensCount, 2);
        collection.reset();  // the members keep it

        // At 0.2 s the first member is done and the second isn't, so the collection must still
        // wait.
        engine.RunSeconds(0.2);
        EXPECT_EQ(completed, 0);
        if (killOne) later.Kill();
        engine.RunSeconds(0.5);
        // A killed member never completes, so the collection never completes either, even though
        // its other member has finished.
        EXPECT_EQ(completed, killOne ? 0 : 1);
    }
}

TEST_F(TweenTest, PhysicsLoopRunsOncePerFixedStepWithTheStepTime) {
    int passes = 0;
    auto tween = Tween::DoFloat(
        0, 1, 1.0f, [&](float) { ++passes; }, false, TweenType::PhysicsUpdate);
    engine.RunFrames(30);  // 0.5 s: 25 steps of 0.02 s
    EXPECT_EQ(Tween::PhysicsUpdateFramesCount(), 25);
    EXPECT_EQ(passes, 25);
    // 25 steps of 0.02 s on a 1 s tween make 0.5; advancing by the frame time instead would give
    // about 0.417.
    EXPECT_NEAR(tween.Get()->state, 0.5f, 1e-5f);
}

TEST_F(TweenTest, InvokeRoutineRunsOnTheHostUntilStopped) {
    int steps = 0;
    // Has to stay a named local: the coroutine reads the captured steps through this lambda
    // object, which must outlive it.
    auto routine = [&]() -> engine::Routine {
        for (;;) {
            ++steps;
            co_await engine::NextFrame{};
        }
    };
    engine::RoutineHandle handle = Tween::InvokeRoutine(routine());
    EXPECT_TRUE(handle);
    engine.RunFrames(2);
    // The routine runs up to its first co_await when it is started, and then once per frame: 1 +
    // 2.
    EXPECT_EQ(steps, 3);
    Tween::StopCustomRoutine(handle);
    engine.RunFrames(2);
    EXPECT_EQ(steps, 3);

    // Removes the only host, so from here on there is nothing to run a routine on.
    engine::Destroy(&host->GetGameObject());
    engine.RunFrame();
    EXPECT_EQ(Tween::Instance(), nullptr);
    // Drops earlier lines, so the count below covers only the failed InvokeRoutine.
    engine::Log::Clear();
    ExpectErrorLines("[Tween]: No tween host to run the routine on");
    EXPECT_FALSE(Tween::InvokeRoutine(routine()));  // never dropped without a word
    EXPECT_EQ(engine::Log::Count("[Tween]: No tween host to run the routine on"), 1);
    // Stopping a routine that has already been stopped, now with no host left, must do nothing.
    Tween::StopCustomRoutine(handle);
}

TEST(TweenEngineTest, TweensStartedBeforeTheHostRunOnceItExists) {
    engine::Engine engine{TestConfig()};
    std::vector<float> values;
    auto tween = Tween::DoFloat(0, 1, 1.0f, [&](float v) { values.push_back(v); });
    engine.RunFrame();
    // The tween is registered, but without a host no loop runs.
    EXPECT_TRUE(values.empty());
    engine::GameObject::Create("Initialiser")->AddComponent<Tween>()->Init(300, 30, 0, false);
    // Init sizes the slots while keeping tweens registered earlier, so this one still sits in slot
    // 0.
    EXPECT_EQ(Tween::UpdateTweens()[0], tween.Get());
    engine.RunFrame();
    EXPECT_EQ(values.size(), 1u);
}

TEST(TweenEngineTest, AFreshEngineStartsWithEmptyLoops) {
    // Declared outside the block, so the handle outlives the first engine and its loops.
    TweenHandle<TweenCaseFloat> kept;
    {
        engine::Engine first{TestConfig()};
        engine::GameObject::Create("Initialiser")->AddComponent<Tween>()->Init(300, 30, 0, false);
        kept = Tween::DoFloat(0, 1, LONG, nullptr);
        // Left without an End, so the first engine goes away while a collection is still open.
        Tween::BeginTweenCaseCollection();
        first.RunFrames(3);
    }
    // Created only after the block has destroyed the first engine. The loops are static, so
    // whatever that one left behind would show up here.
    engine::Engine second{TestConfig()};
    EXPECT_EQ(Tween::Instance(), nullptr);
    EXPECT_TRUE(Tween::UpdateTweens().empty());
    EXPECT_EQ(Tween::UpdateFramesCount(), 0);
    EXPECT_FALSE(kept);  // the old loop let go of it

    engine::GameObject::Create("Initialiser")->AddComponent<Tween>()->Init(300, 30, 0, false);
    auto tween = Tween::DoFloat(0, 1, LONG, nullptr);
    kept.Kill();  // a tween of the old engine touches nothing of the new one
    second.RunFrames(2);
    // Slot 0 was used by the old tween too; the late Kill must not empty it now that it holds the
    // new one.
    EXPECT_EQ(Tween::UpdateTweens()[0], tween.Get());
    EXPECT_TRUE(tween.IsActive());
}

}  // namespace
