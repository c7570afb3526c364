#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "core/ease.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "level/obstacle_data.h"

namespace engine {
class BoxCollider;
}
class ObstacleCollisionAnimation;
class ObstacleCollisionParticle;

// One step of a moving obstacle's cycle: where its moving part goes, how, and whether the
// obstacle blocks cars during and after the step.
struct MovementData {
    Velnora::Ease::Type easeFunction = Velnora::Ease::Type::Linear;
    float duration = 0.0f;        // seconds
    glm::vec3 position{0.0f};     // target local position of the moving part
    bool isInteractable = false;  // the blocking collider is enabled

    Velnora::Ease::Type EaseFunction() const { return easeFunction; }
    float Duration() const { return duration; }
    glm::vec3 Position() const { return position; }
    bool IsSnteractable() const { return isInteractable; }
};

// The wobble of a car or an obstacle that was hit. Through the stages of the game's collision
// data, `body` leans from its rotation towards (yaw + yawOffset) applied to
// (xRotation, 0, zRotation), times the stage's offset, plus `restEuler`, with yaw the world yaw of
// `owner`; then it returns to its rotation from before and `isTilting` is cleared.
engine::Routine CollisionWobble(const engine::Transform& owner, engine::Transform& body, float xRotation,
                                float zRotation, float yawOffset, glm::vec3 restEuler, bool& isTilting);

// An obstacle on the lot (bollard, planter, barrier ...). It stands on its grid cells, wobbles
// when a car runs into it, and a moving one opens and closes for ever, never closing on a car.
class ObstacleController : public engine::Component {
public:
    // Set on the obstacle template.
    engine::Transform* collidablePart = nullptr;               // the body that wobbles; rests at (0, 0, 0)
    ObstacleCollisionAnimation* collisionAnimation = nullptr;  // optional
    ObstacleCollisionParticle* collisionParticle = nullptr;    // optional
    bool isMoving = false;
    engine::Transform* movablePart = nullptr;
    engine::BoxCollider* blockingCollider = nullptr;
    std::vector<MovementData> movementData;

    // Places the obstacle on its cells and starts its movement cycle. `obstacleData` belongs to
    // the level and outlives the obstacle's use of it.
    void Init(const Velnora::ObstacleData& obstacleData);
    // A car driving along `direction` ran into the obstacle.
    void Collide(glm::vec3 direction);
    // Ends the wobble and the movement cycle.
    void Disable();

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 euler);
    glm::quat Rotation() const;

    bool IsTilting() const { return isTilting; }
    void SetIsTilting(bool value) { isTilting = value; }
    const Velnora::ObstacleData* Data() const { return data; }
    void SetData(const Velnora::ObstacleData* value) { data = value; }
    glm::vec3 Offset() const { return offset; }

private:
    engine::Routine MovementCycle();

    bool isTilting = false;
    const Velnora::ObstacleData* data = nullptr;
    glm::vec3 offset{0.0f};
    engine::RoutineHandle movementRoutine;
};
