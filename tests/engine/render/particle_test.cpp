/*
 * Follows a particle system through its cycle by running frames and asking whether it still emits
 * and still plays. Every test uses a duration of 1 s and a particle lifetime of 0.5 s, so a single
 * cycle plays for 1.5 s, or 90 frames at normal speed. Checks fall just before and just after
 * these limits, so a changed setting in Make shifts the frame counts in the tests.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using namespace engine;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleSystem* Make(bool loop, bool playOnAwake) {
        ParticleSettings settings;
        settings.duration = 1.0f;
        settings.startLifetime = 0.5f;
        settings.loop = loop;
        settings.playOnAwake = playOnAwake;
        // The settings go in with the component because playOnAwake acts as soon as it is added,
        // before any frame runs.
        return GameObject::Create("Smoke")->AddComponent<ParticleSystem>(settings);
    }

    Engine engine{TestConfig()};
};

TEST_F(ParticleTest, OneShotPlaysForItsDurationPlusTheLifetimeOfItsParticles) {
    ParticleSystem* system = Make(false, false);
    EXPECT_FALSE(system->IsPlaying());
    system->Play();
    engine.RunFrames(58);  // 0.967 s
    EXPECT_TRUE(system->IsEmitting());
    engine.RunFrames(4);  // 1.033 s: no more particles, the last ones still alive
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying());
    engine.RunFrames(27);  // 1.483 s
    EXPECT_TRUE(system->IsPlaying());
    engine.RunFrames(2);  // 1.517 s
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleTest, RunsOnScaledTime) {
    ParticleSystem* system = Make(false, false);
    system->Play();
    Time::SetTimeScale(0.5f);
    engine.RunFrames(178);  // 2.967 s, 1.483 s scaled
    EXPECT_TRUE(system->IsPlaying());
    // 182 frames make 1.517 s of scaled time. On unscaled time the system would have finished at
    // about frame 90.
    engine.RunFrames(4);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleTest, PlayWhilePlayingDoesNotRestart) {
    ParticleSystem* system = Make(false, false);
    system->Play();
    engine.RunFrames(60);
    system->Play();
    // 91 frames since the first Play, just past the end. Had the second Play restarted the cycle,
    // it would be only 0.517 s in and still playing.
    engine.RunFrames(31);
    EXPECT_FALSE(system->IsPlaying());
    system->Play();  // a finished system starts a new cycle
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_FLOAT_EQ(system->Time(), 0.0f);
}

TEST_F(ParticleTest, LoopingPlaysUntilStopped) {
    ParticleSystem* system = Make(true, false);
    system->Play();
    engine.RunSeconds(10.0);
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_TRUE(system->IsEmitting());
    // The time wraps at the duration instead of counting up to 10.
    EXPECT_LT(system->Time(), 1.0f);
    system->Stop();
    // Stop takes effect at once, without waiting for living particles as the natural end does.
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleTest, PlayOnAwakePlaysWheneverTheObjectIsSwitchedOn) {
    ParticleSystem* idle = Make(true, false);
    ParticleSystem* system = Make(true, true);
    EXPECT_FALSE(idle->IsPlaying());
    EXPECT_TRUE(system->IsPlaying());
    system->GetGameObject().SetActive(false);
    EXPECT_FALSE(system->IsPlaying());
    system->GetGameObject().SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
}

}  // namespace
