/*
 * Plays small keyed clips on a sign, its arm and a light, and checks the pose and the current clip
 * after a given number of frames. The fixture hangs an animator on the sign with one default clip
 * and two triggered ones; a test sets a trigger, runs frames, then reads the result. Triggers are
 * taken up when a frame runs, so a frame must pass between setting one and checking the state.
 * Frame counts go by sixty frames a second. The clip tests at the end parse JSON directly and need
 * no engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/render/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// JSON that breaks a clip rule throws ContentError here, before an animator gets the clip.
Animator::ClipRef Clip(const std::string& json) {
    return std::make_shared<const AnimationClip>(AnimationClip::FromContent(ContentNode::Parse(json, "test.json")));
}

// A sign whose arm sways while idle; "Fall" tips the arm over and slides the sign, "Blink" turns
// the light off and on again.
class AnimatorTest : public ::testing::Test {
protected:
    // The body runs after all members are initialised, so the engine exists before the objects are
    // created and the null defaults cannot overwrite these pointers. Track paths start at the
    // sign, which holds the animator: "Arm/Light" goes down two levels, and a track without a path
    // moves the sign itself.
    AnimatorTest() {
        sign = GameObject::Create("Sign");
        arm = GameObject::Create("Arm", &sign->GetTransform());
        light = GameObject::Create("Light", &arm->GetTransform());
        animator = sign->AddComponent<Animator>(Clip(R"({"name": "Idle", "loop": true, "duration": 1, "tracks": [
            {"path": "Arm", "property": "rotation",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 10]}, {"time": 1, "value": [0, 0, 0]}]}]})"));
        // Fall gives no duration, so it ends with its last key at 0.5 s, after 30 frames.
        animator->AddTransition("Fall", Clip(R"({"name": "Fall", "tracks": [
            {"path": "Arm", "property": "rotation", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [90, 0, 0]}]},
            {"property": "position", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [0, 0, 2]}]}]})"));
        animator->AddTransition("Blink", Clip(R"({"name": "Blink", "duration": 0.5, "tracks": [
            {"path": "Arm/Light", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.25, "value": true}]}]})"));
    }

    float ArmPitch() const { return arm->GetTransform().LocalEulerAngles().x; }
    float ArmRoll() const { return arm->GetTransform().LocalEulerAngles().z; }
    std::string State() const { return animator->CurrentClip() ? animator->CurrentClip()->name : ""; }
    // Runs frames until the animator is back in its default state; the frames it took.
    int RunUntilDefault() {
        int frames = 0;
        // The cap of 600 frames, 10 s, ends the loop if the animator never returns to its default;
        // the caller's expected count then fails instead of the test hanging.
        while (!animator->IsInDefaultState() && frames < 600) {
            engine.RunFrame();
            ++frames;
        }
        return frames;
    }

    Engine engine{TestConfig()};
    GameObject* sign = nullptr;
    GameObject* arm = nullptr;
    GameObject* light = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, DefaultClipLoops) {
    engine.RunFrames(15);  // 0.25 s: half way up
    EXPECT_NEAR(ArmRoll(), 5.0f, 0.05f);
    // 1.25 s wraps to 0.25 s, half way to the 10 degree key again. Without the loop the arm would
    // rest at the last key, 0 degrees.
    engine.RunFrames(60);  // 1.25 s: round once more
    EXPECT_NEAR(ArmRoll(), 5.0f, 0.05f);
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, TriggerPlaysItsClipToTheEndThenReturnsToTheDefault) {
    engine.RunFrames(12);
    animator->SetTrigger("Fall");
    engine.RunFrames(15);  // 0.25 s into the fall
    EXPECT_EQ(State(), "Fall");
    // Half of the 0.5 s fall: 90 * 0.25 / 0.5 = 45 degrees, and likewise 1 of the 2 units of
    // slide.
    EXPECT_NEAR(ArmPitch(), 45.0f, 0.5f);
    EXPECT_NEAR(sign->GetTransform().LocalPosition().z, 1.0f, 0.01f);
    // Half a second in: the end values exactly, shown in the frame the clip ends.
    EXPECT_NEAR(RunUntilDefault(), 15, 1);
    EXPECT_NEAR(ArmPitch(), 90.0f, 0.05f);
    EXPECT_FLOAT_EQ(sign->GetTransform().LocalPosition().z, 2.0f);
    engine.RunFrames(15);
    // Idle drives the arm again; the position it does not animate stays where the fall left it.
    EXPECT_EQ(State(), "Idle");
    EXPECT_NEAR(ArmPitch(), 0.0f, 1e-3f);
    // Idle was 12 frames in when the fall began. A roll of 5 after 15 frames means it started
    // over; carrying on from 0.2 s would give 0.45 s and a roll of 9.
    EXPECT_NEAR(ArmRoll(), 5.0f, 0.05f);
    EXPECT_FLOAT_EQ(sign->GetTransform().LocalPosition().z, 2.0f);
}

TEST_F(AnimatorTest, TriggerWhilePlayingStartsTheClipAgain) {
    animator->SetTrigger("Fall");
    engine.RunFrames(18);  // 0.3 s
    animator->SetTrigger("Fall");
    engine.RunFrames(18);  // 0.3 s into the second fall, 0.6 s after the first began
    EXPECT_EQ(State(), "Fall");
    // 90 * 0.3 / 0.5 = 54 degrees. Had the second trigger been ignored, the first fall would have
    // ended at 0.5 s and Idle would be playing.
    EXPECT_NEAR(ArmPitch(), 54.0f, 0.5f);
    // Two triggers in one frame: the last one set wins.
    animator->SetTrigger("Fall");
    animator->SetTrigger("Blink");
    engine.RunFrame();
    EXPECT_EQ(State(), "Blink");
}

TEST_F(AnimatorTest, ActiveTrackSwitchesAChildOffAndOn) {
    animator->SetTrigger(Animator::StringToHash("Blink"));
    engine.RunFrame();
    EXPECT_FALSE(light->ActiveSelf());
    // 16 frames in all, 0.267 s, just past the key at 0.25 s. The track has to reach the light
    // while it is switched off.
    engine.RunFrames(15);
    EXPECT_TRUE(light->ActiveSelf());
}

TEST_F(AnimatorTest, SpeedAndTimeScaleDriveTheClock) {
    animator->SetSpeed(2.0f);
    animator->SetTrigger("Fall");
    engine.RunFrame();
    EXPECT_EQ(State(), "Fall");
    // The frame run above already played part of the clip, hence the + 1.
    EXPECT_NEAR(RunUntilDefault() + 1, 15, 1);  // 0.25 s at double speed
    EXPECT_NEAR(ArmPitch(), 90.0f, 0.05f);
    animator->SetSpeed(1.0f);
    Time::SetTimeScale(0.0f);
    animator->SetTrigger("Fall");
    // With the clock stopped the trigger is still taken and the first key applied: the pitch drops
    // from 90 to 0 and stays there, though 30 frames would normally finish the fall.
    engine.RunFrames(30);
    EXPECT_EQ(State(), "Fall");
    EXPECT_NEAR(ArmPitch(), 0.0f, 1e-3f);
    EXPECT_THROW(animator->SetSpeed(-1.0f), std::invalid_argument);
}

TEST_F(AnimatorTest, DisabledAnimatorStandsStillAndRestartsItsDefault) {
    animator->SetTrigger("Fall");
    engine.RunFrames(15);
    animator->SetEnabled(false);
    float pitch = ArmPitch();
    animator->SetTrigger("Fall");  // dropped
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(ArmPitch(), pitch);
    animator->SetEnabled(true);
    // One frame is enough to take up a waiting trigger, so Idle here shows that neither the
    // interrupted fall nor the dropped trigger comes back.
    engine.RunFrame();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, UnknownAndResetTriggersPlayNothing) {
    // Emptied first, so the message found below must come from this test.
    Log::Clear();
    animator->SetTrigger("Jump");
    EXPECT_TRUE(Log::Contains("Animator on 'Sign' has no trigger \"Jump\""));
    animator->SetTrigger("Fall");
    animator->ResetTrigger("Fall");
    engine.RunFrame();
    EXPECT_EQ(State(), "Idle");
}

TEST_F(AnimatorTest, NonLoopingDefaultHoldsItsEnd) {
    animator->SetDefaultClip(Clip(R"({"name": "Open", "tracks": [
        {"path": "Arm", "property": "scale", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 0.5, "value": [1, 2, 1]}]}]})"));
    engine.RunFrames(90);
    EXPECT_EQ(State(), "Open");
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalScale().y, 2.0f);
    // 90 frames are 1.5 s, yet the state time stops at the clip's length.
    EXPECT_FLOAT_EQ(animator->StateTime(), 0.5f);
}

TEST(AnimationClipTest, ReadsTheContentFormWithItsDefaults) {
    AnimationClip clip = AnimationClip::FromContent(ContentNode::Parse(R"({"name": "Wave", "tracks": [
        {"property": "position", "keys": [{"time": 0.2, "value": [1, 2, 3]}, {"time": 0.7, "value": [3, 2, 1]}]}]})",
                                                                       "wave.json"));
    EXPECT_EQ(clip.name, "Wave");
    EXPECT_FALSE(clip.loop);
    EXPECT_FLOAT_EQ(clip.duration, 0.7f);
    ASSERT_EQ(clip.tracks.size(), 1u);
    EXPECT_EQ(clip.tracks[0].path, "");
    EXPECT_EQ(clip.tracks[0].property, AnimatedProperty::LocalPosition);
    // Held before the first key and after the last, linear between.
    EXPECT_FLOAT_EQ(clip.tracks[0].Evaluate(0.0f).x, 1.0f);
    // 0.45 s is midway between the keys at 0.2 and 0.7, so x is midway between 1 and 3.
    EXPECT_FLOAT_EQ(clip.tracks[0].Evaluate(0.45f).x, 2.0f);
    EXPECT_FLOAT_EQ(clip.tracks[0].Evaluate(5.0f).x, 3.0f);
}

TEST(AnimationClipTest, ContentErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* field;
    };
    // Each entry breaks one rule and gives the path of the field to blame, with indices from 0. In
    // the last two, a duration of 0.5 would cut off the key at 1, and a loop whose only key is at
    // 0 has no length to repeat.
    const Case cases[] = {
        {R"({"tracks": []})", "name"},
        {R"({"name": "a", "tracks": [{"property": "colour", "keys": [{"time": 0, "value": [0, 0, 0]}]}]})",
         "tracks[0].property"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": []}]})", "tracks[0].keys"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [{"time": 1, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]})",
         "tracks[0].keys[1].time"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [{"time": -1, "value": [1, 1, 1]}]}]})",
         "tracks[0].keys[0].time"},
        {R"({"name": "a", "tracks": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1]}]}]})",
         "tracks[0].keys[0].value"},
        {R"({"name": "a", "tracks": [{"property": "position", "keys": [{"time": 0, "value": [1, "x", 1]}]}]})",
         "tracks[0].keys[0].value[1]"},
        {R"({"name": "a", "tracks": [{"property": "active", "keys": [{"time": 0, "value": 1}]}]})",
         "tracks[0].keys[0].value"},
        {R"({"name": "a", "duration": 0.5, "tracks": [{"property": "active", "keys": [{"time": 1, "value": true}]}]})",
         "duration"},
        {R"({"name": "a", "loop": true, "tracks": [{"property": "active", "keys": [{"time": 0, "value": true}]}]})",
         "duration"},
    };
    for (const Case& c : cases) {
        try {
            AnimationClip::FromContent(ContentNode::Parse(c.json, "clips/bad.json"));
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.File(), "clips/bad.json");
            EXPECT_EQ(error.Field(), c.field) << error.what();
        }
    }
}

}  // namespace
