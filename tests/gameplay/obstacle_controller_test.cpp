/*
 * Drives obstacles through real engine frames and checks two behaviours: the repeating open and
 * close cycle of a barrier, and the reaction to a hit. The lot fixture supplies the obstacle and
 * the tuning, and the helpers here hang an arm, a gate or a particle burst under it. Leans and arm
 * heights are sampled frame by frame, because the values of interest last only a moment within a
 * movement.
 */
#include "gameplay/obstacle_controller.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/animator.h"
#include "gameplay/lot_test_support.h"
#include "gameplay/obstacle_collision_animation.h"
#include "gameplay/obstacle_collision_particle.h"

namespace {

using Velnora::Ease;

// The sign is dropped because q and -q are the same rotation, and the cap at 1 keeps rounding from
// pushing acos out of its domain into NaN.
float AngleBetween(glm::quat a, glm::quat b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class ObstacleControllerTest : public LotTest {
protected:
    // A single stage keeps the numbers simple: 5 degrees at most, and the whole wobble is over
    // within the 0.24 s that the hit test watches.
    ObstacleControllerTest() { configurations->collisionData = {{Ease::Type::Linear, 0.1f, 5.0f}}; }

    // A barrier whose arm lifts 2 units and comes down again, 0.2 s each way; while down its
    // gate blocks the cell in front of it (local +z).
    ObstacleController* Barrier(bool moving, bool withSteps = true) {
        ObstacleController* barrier = Obstacle({2, 4});
        auto* arm = engine::GameObject::Create("Arm", &barrier->GetTransform());
        auto* gate = engine::GameObject::Create("Gate", &barrier->GetTransform());
        gate->SetLayer(9);
        barrier->movablePart = &arm->GetTransform();
        barrier->blockingCollider = gate->AddComponent<engine::BoxCollider>();
        // With the barrier on row 4 at angle 0, one unit along +z is row 3, since row numbers fall
        // as z grows. That is the cell where the test parks its car.
        barrier->blockingCollider->SetCenter({0, 0.5f, 1});
        barrier->blockingCollider->SetSize({0.8f, 1, 0.8f});
        barrier->isMoving = moving;
        if (withSteps)
            barrier->movementData = {{Ease::Type::Linear, 0.2f, {0, 2, 0}, false},
                                     {Ease::Type::Linear, 0.2f, {0, 0, 0}, true}};
        // Obstacle() already ran Init on the bare obstacle; it runs again now that the arm, gate
        // and steps are in place, with the same level record.
        barrier->Init(builder.level.obstacles.back());
        return barrier;
    }

    // A hit burst on the obstacle, its template turned to face up.
    ObstacleCollisionParticle* Burst(ObstacleController& obstacle, bool changeRotation) {
        auto* burst = engine::GameObject::Create("Burst", &obstacle.GetTransform());
        // Stays inactive until both fields are filled, so nothing that runs on activation sees
        // them half set.
        burst->SetActive(false);
        burst->GetTransform().SetLocalEulerAngles({-90, 0, 0});
        engine::ParticleSettings settings;
        // Without this the burst could already be playing, and the IsPlaying checks would prove
        // nothing about the hit.
        settings.playOnAwake = false;
        auto* collisionParticle = burst->AddComponent<ObstacleCollisionParticle>();
        collisionParticle->particle = burst->AddComponent<engine::ParticleSystem>(settings);
        collisionParticle->changeRotation = changeRotation;
        burst->SetActive(true);
        return collisionParticle;
    }
};

TEST_F(ObstacleControllerTest, AMovingBarrierOpensAndClosesButNeverOnACar) {
    ObstacleController* barrier = Barrier(true);
    engine::Transform& arm = *barrier->movablePart;
    // Opening never waits: the gate gives way at once and the arm lifts.
    EXPECT_FALSE(barrier->blockingCollider->Enabled());
    engine.RunSeconds(0.2);
    EXPECT_NEAR(arm.LocalPosition().y, 2.0f, 1e-4f);

    // A car stands in the gate: the arm stays up, tested every 0.1 s, for as long as it is there.
    MovableController* car = Car({1, 1}, {2, 3}, 0);
    // Longer than a full 0.4 s cycle, so an arm that ignored the car would have left the top by
    // now.
    engine.RunSeconds(0.5);
    EXPECT_NEAR(arm.LocalPosition().y, 2.0f, 1e-4f);
    EXPECT_FALSE(barrier->blockingCollider->Enabled());

    // Gone: the next test, within 0.1 s, closes the gate and brings the arm down.
    car->SetPosition({20, 0, 20});
    ASSERT_TRUE(RunUntil([&] { return barrier->blockingCollider->Enabled(); }, 0.12));
    float lowest = arm.LocalPosition().y;
    // Coming down takes 12 frames at 60 per second. The arm may already be rising again by the
    // last one, so the lowest height is kept instead of the final one.
    for (int frame = 0; frame < 13; ++frame) {
        engine.RunFrame();
        lowest = std::min(lowest, arm.LocalPosition().y);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-4f);

    // And round again from the first step.
    engine.RunSeconds(0.1);
    // About half of the 0.2 s lift has passed, which puts the arm near 1; the bound leaves room
    // for a few frames.
    EXPECT_GT(arm.LocalPosition().y, 0.5f);
    EXPECT_FALSE(barrier->blockingCollider->Enabled());

    // Disabled, the cycle ends.
    barrier->Disable();
    // Outlasts both steps together, so the position is sampled after any movement under way at
    // Disable has had time to end.
    engine.RunSeconds(0.5);
    const glm::vec3 stopped = arm.LocalPosition();
    engine.RunSeconds(1.0);
    EXPECT_EQ(arm.LocalPosition(), stopped);
    EXPECT_FALSE(barrier->blockingCollider->Enabled());
}

TEST_F(ObstacleControllerTest, ABarrierThatIsNotMovingStaysPut) {
    for (bool moving : {false, true}) {
        // Each pass lacks one thing the cycle needs: first the moving flag with steps present,
        // then the steps with the flag set.
        ObstacleController* barrier = Barrier(moving, /*withSteps=*/!moving);
        engine.RunSeconds(1.0);
        EXPECT_EQ(barrier->movablePart->LocalPosition(), glm::vec3(0.0f)) << moving;
        EXPECT_TRUE(barrier->blockingCollider->Enabled()) << moving;
        barrier->GetGameObject().SetActive(false);
    }
}

// The side that was hit picks the animation and turns the burst; the body leans away from the car.
TEST_F(ObstacleControllerTest, AHitPlaysTheAnimationOfItsSideTurnsTheBurstAndWobbles) {
    struct Case {
        int angle;
        glm::vec3 direction;
        const char* clip;
        // Follows the world direction of the hit whatever the obstacle's angle: +z is 0, +x is 90,
        // -z is 180, -x is 270.
        float burstYaw;
        glm::vec3 lean;  // the body's peak local rotation
    };
    // Clip and lean depend on the hit as seen from the obstacle. At angle 90 a hit along +z is
    // local -x, so the last case shares its clip and lean with {-1, 0, 0} at angle 0, while its
    // burst yaw stays 0.
    const Case cases[] = {
        {0, {0, 0, 1}, "Collided 180 Degrees", 0, {5, 0, 0}},  {0, {0, 0, -1}, "Collided", 180, {-5, 0, 0}},
        {0, {1, 0, 0}, "Collided 90 Degrees", 90, {0, 0, -5}}, {0, {-1, 0, 0}, "Collided 270 Degrees", 270, {0, 0, 5}},
        {90, {0, 0, 1}, "Collided 270 Degrees", 0, {0, 0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        ObstacleController* obstacle = Obstacle({2, 4}, c.angle);
        auto* animator = obstacle->GetGameObject().AddComponent<engine::Animator>();
        for (const char* side : {"Collided", "Collided 90 Degrees", "Collided 180 Degrees", "Collided 270 Degrees"})
            animator->AddTransition(std::string(side) + " Trigger", std::make_shared<engine::AnimationClip>(
                                                                        engine::AnimationClip{side, 1.0f, false, {}}));
        obstacle->collisionAnimation = obstacle->GetGameObject().AddComponent<ObstacleCollisionAnimation>();
        obstacle->collisionParticle = Burst(*obstacle, true);
        engine::ParticleSystem* particle = obstacle->collisionParticle->particle;
        engine.RunFrame();

        obstacle->Collide(c.direction);
        EXPECT_TRUE(obstacle->IsTilting());
        EXPECT_TRUE(particle->IsPlaying());
        // Checked before any frame runs, so the turn must happen inside Collide; the template's
        // -90 pitch has to survive it.
        EXPECT_LT(AngleBetween(particle->GetTransform().Rotation(), engine::QuatFromEuler({-90, c.burstYaw, 0})), 0.1f);
        float peak = 0.0f;
        glm::quat peakRotation{1, 0, 0, 0};
        // The rotation is stored along with the peak angle, since the angle alone cannot tell a
        // lean to one side from a lean to the other.
        for (int frame = 0; frame < 12; ++frame) {
            engine.RunFrame(0.02);
            if (frame == 0) {
                ASSERT_NE(animator->CurrentClip(), nullptr);
                EXPECT_EQ(animator->CurrentClip()->name, c.clip);
            }
            if (float degrees = AngleBetween(obstacle->collidablePart->LocalRotation(), glm::quat(1, 0, 0, 0));
                degrees > peak)
                peak = degrees, peakRotation = obstacle->collidablePart->LocalRotation();
        }
        EXPECT_LT(AngleBetween(peakRotation, engine::QuatFromEuler(c.lean)), 1.0f);
        EXPECT_FALSE(obstacle->IsTilting());
        // The next case uses the same cell, so this obstacle must be out of the way.
        obstacle->GetGameObject().SetActive(false);
    }
}

TEST_F(ObstacleControllerTest, WithoutRotationChangeTheBurstKeepsItsTemplateTurn) {
    ObstacleController* obstacle = Obstacle({2, 4});
    ObstacleCollisionParticle* collisionParticle = Burst(*obstacle, false);
    engine::ParticleSystem* particle = collisionParticle->particle;
    // Called directly on the burst with a 90 degree yaw, which must leave no trace in the local
    // rotation while changeRotation is false.
    collisionParticle->Collide({0, 90, 0});
    EXPECT_TRUE(particle->IsPlaying());
    EXPECT_LT(AngleBetween(particle->GetTransform().LocalRotation(), engine::QuatFromEuler({-90, 0, 0})), 1e-3f);
}

}  // namespace
