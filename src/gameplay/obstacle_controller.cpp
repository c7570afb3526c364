/*
 * Places an obstacle from its level record, runs its opening and closing, and answers hits. The
 * work over time is done by routines: a movement cycle that Init starts and movementRoutine holds,
 * and a wobble that Collide starts when there is a body to lean. The wobble reports its end by
 * clearing isTilting through a reference. Disable stops them and resets that state by hand, so
 * Init can use the same object again.
 */
#include "gameplay/obstacle_controller.h"

#include <cmath>

#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/time.h"
#include "engine/scene/transform.h"
#include "gameplay/game_controller.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_collision_animation.h"
#include "gameplay/obstacle_collision_particle.h"
#include "gameplay/scene_contract.h"
#include "level/game_configurations.h"
#include "level/level.h"
#include "level/obstacle.h"
#include "level/placement.h"

namespace {

// The engine reports yaws in [0, 360); a heading placed on the grid comes back within rounding.
bool IsYaw(float yaw, float heading) { return std::abs(yaw - heading) < 0.01f; }

}  // namespace

// The routine keeps `owner`, `body` and `isTilting` as references across its suspensions, so they
// must outlive it or it must be stopped first. Without configurations or stages it puts the body
// back and clears the flag without waiting a frame.
engine::Routine CollisionWobble(const engine::Transform& owner, engine::Transform& body, float xRotation,
                                float zRotation, float yawOffset, glm::vec3 restEuler, bool& isTilting) {
    const glm::vec3 rest = body.LocalEulerAngles();
    glm::vec3 from = rest;
    std::vector<CollisionData> stages;
    if (const GameConfigurations* configurations = GameController::GameConfigurations())
        stages = configurations->CollisionData();
    for (const CollisionData& stage : stages) {
        const float yaw = owner.EulerAngles().y + yawOffset;
        // With the owner at yaw 0 and a car going along +z, Collide passes x = -1 and a yaw offset
        // of 180; the half turn makes x 1, and a stage offset of 6 gives a target of 6 degrees
        // about x.
        const glm::vec3 target =
            engine::QuatFromEuler({0.0f, yaw, 0.0f}) * glm::vec3(xRotation, 0.0f, zRotation) * stage.Offset() +
            restEuler;
        const Velnora::EaseFunction& ease = Velnora::Ease::GetFunction(stage.EaseFunction());
        float elapsed = 0.0f;
        glm::vec3 current = from;
        while (elapsed < stage.Duration()) {
            co_await engine::NextFrame{};
            elapsed += engine::Time::DeltaTime();
            current = from + (target - from) * ease(elapsed / stage.Duration());
            body.SetLocalEulerAngles(current);
        }
        // The next stage sets out from the lean really reached, so the body does not jump between
        // stages.
        from = current;
    }
    body.SetLocalEulerAngles(rest);
    isTilting = false;
}

void ObstacleController::Init(const Velnora::ObstacleData& obstacleData) {
    data = &obstacleData;
    const Velnora::Level* level = MovableController::CurrentLevel();
    const Placement placement = PlaceOnGrid(obstacleData.Position(), obstacleData.Angle(),
                                            obstacleData.Obstacle()->Size(), level ? level->Size().y : 0);
    SetEulerAngles(placement.euler);
    offset = placement.offset;
    SetPosition(placement.position);
    if (movementRoutine) StopRoutine(movementRoutine);
    movementRoutine = {};
    if (isMoving && !movementData.empty()) {
        if (movablePart && blockingCollider) movementRoutine = StartRoutine(MovementCycle());
        else
            engine::Log::Warning("[ObstacleController]: a moving obstacle needs its moving part and blocking collider");
    }
    isTilting = false;
}

// The components are compared with exactly 1 and -1, so `direction` must be a unit axis; whatever
// matches none is taken as travel along -z, yaw 180.
void ObstacleController::Collide(glm::vec3 direction) {
    isTilting = true;
    const glm::vec3 euler = EulerAngles();
    const float a = IsYaw(euler.y, 90) || IsYaw(euler.y, 270) ? 1.0f : -1.0f;
    // A zero heading can come back as 359.995, which is within 0.01 of 360 but not of 0.
    const float b = IsYaw(euler.y, 180) || IsYaw(euler.y, 0) || IsYaw(euler.y, 360) ? 1.0f : -1.0f;
    // The side that was hit, as the yaw of the car's travel.
    const float hitYaw = direction.x == 1.0f    ? 90.0f
                         : direction.x == -1.0f ? 270.0f
                         : direction.z == 1.0f  ? 0.0f
                                                : 180.0f;
    // Taking away the obstacle's own turn gives the hit side in its frame: at yaw 90, hit by a car
    // going along +x, the difference is 0 and the side is (0, 0, -1).
    if (collisionAnimation)
        collisionAnimation->Collide(engine::QuatFromEuler(glm::vec3(0, hitYaw, 0) - euler) * glm::vec3(0, 0, -1));
    if (collisionParticle) collisionParticle->Collide({0, hitYaw, 0});
    if (collidablePart)
        StartRoutine(CollisionWobble(GetTransform(), *collidablePart, direction.z * a, direction.x * b, 180.0f,
                                     glm::vec3(0.0f), isTilting));
    else isTilting = false;
}

void ObstacleController::Disable() {
    // A wobble cut short leaves the body at rest, so the pooled obstacle comes back straight.
    if (isTilting && collidablePart) collidablePart->SetLocalEulerAngles(glm::vec3(0.0f));
    isTilting = false;
    StopAllRoutines();
    movementRoutine = {};
}

// Needs the moving part, the blocking collider and at least one step, which Init checks: the first
// two are used unchecked, and with no steps the outer loop would spin without ever suspending.
engine::Routine ObstacleController::MovementCycle() {
    do {
        for (std::size_t i = 0; i < movementData.size(); ++i) {
            const MovementData step = movementData[i];
            // About to close: never on a car.
            if (!blockingCollider->Enabled() && step.IsSnteractable()) {
                const glm::vec3 centre = Position() + blockingCollider->Center();
                while (!engine::Physics::OverlapBox(centre, blockingCollider->Size() * 0.5f, Rotation(),
                                                    SceneContract::CARS_LAYER_MASK)
                            .empty())
                    co_await engine::WaitSeconds{0.1f};
            }
            Velnora::TweenExtensions::DOLocalMove(*movablePart, step.Position(), step.Duration())
                .SetEasing(step.EaseFunction());
            // The collider switches as the step begins, so a closing obstacle blocks before its
            // part has arrived. Nothing suspends between the last overlap test and this line, so
            // no frame passes in which a car could enter unnoticed.
            blockingCollider->SetEnabled(step.IsSnteractable());
            co_await engine::WaitSeconds{step.Duration()};
            // The extra frame makes even a step of zero duration give control back, so a cycle of
            // such steps cannot spin within one frame.
            co_await engine::NextFrame{};
        }
    } while (IsActiveAndEnabled());
}

glm::vec3 ObstacleController::Position() const { return GetTransform().Position(); }
void ObstacleController::SetPosition(glm::vec3 position) { GetTransform().SetPosition(position); }
glm::vec3 ObstacleController::EulerAngles() const { return GetTransform().EulerAngles(); }
void ObstacleController::SetEulerAngles(glm::vec3 euler) { GetTransform().SetEulerAngles(euler); }
glm::quat ObstacleController::Rotation() const { return GetTransform().Rotation(); }
