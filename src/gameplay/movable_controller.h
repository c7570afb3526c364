#pragma once
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/object.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "gameplay/exit_route.h"
#include "level/movable_object_data.h"

namespace Velnora {
class Level;
}
namespace engine {
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

// A car on the lot. It stands on its grid cells, drives along its own axis after a swipe,
// springs back onto the grid when it runs into something (the thing it hit wobbles), and once it
// reaches a road trigger it follows its route out of the lot until it is off screen.
class MovableController : public engine::Component {
public:
    // Material properties of the car: the shine overlay and the grey-out of non-interactive cars.
    static const int ALBEDO_ID;
    static const int GRAYSCALE_INTENSITY_ID;

    // A snapshot of a car, to put it back exactly as it was.
    struct State {
        glm::vec3 position{0.0f};
        glm::vec3 euler{0.0f};
        float speed = 0.0f;
        glm::vec3 offset{0.0f};
        glm::vec3 movementDirection{0.0f};
        bool isMoving = false;
        bool isFinishing = false;
        bool isMovingBackwards = false;
        FinishSnap finishSnap;
    };

    // What a car asks of the level it drives on. The level controller answers (each new engine
    // puts it back); tests stand in a small lot of their own by replacing a hook.
    struct LevelHooks {
        std::function<const Velnora::Level*()> currentLevel;
        std::function<glm::vec3(engine::Transform* road)> finishPosition;
        std::function<bool(const MovableController&)> isOtherFinishingMovableClose;
        std::function<void(MovableController&)> movableFinished;
    };
    static LevelHooks levelHooks;
    // The level on screen (through the hooks); nullptr before the first level.
    static const Velnora::Level* CurrentLevel();

    // Set on the car template.
    float acceleration = 40.0f;                         // units per second squared
    float maxSpeed = 20.0f;                             // units per second
    engine::MeshRenderer* movableRenderer = nullptr;    // carries the shine and grey-out; tells if on screen
    engine::Transform* collidablePart = nullptr;        // the body that wobbles; rests at a yaw of 90
    engine::ParticleSystem* exhaustParticle = nullptr;  // while driving out
    engine::ParticleSystem* hitParticle = nullptr;      // at the bumper that hit

    // Places the car on its cells for a level and resets it. `data` belongs to the level and
    // outlives the car's use of it.
    void Init(const Velnora::MovableObjectData& data);
    // Puts a car back from a snapshot; a leaving car resumes its route at the recorded stage.
    void Init(const State& state, const Velnora::MovableObjectData& data);
    State CreateState() const;

    // A swipe over the car; `delta` is the press point minus the current pointer point, in pixels.
    void TryMove(glm::vec2 delta);
    // Greys the car out (false) or back in (true) over one second.
    void SetInteractable(bool interactable);
    // Lights the car up with `color` added over its paint (weighted by its alpha; clear: none), as
    // the hint does to the car it points at.
    void SetGlow(engine::Color color);
    // A moving car ran into this standing car while driving along `direction`.
    void Collide(glm::vec3 direction);
    // Takes the car off the field: deactivated, every state and routine ended.
    void Disable();

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 position);
    glm::vec3 Euler() const;
    void SetEuler(glm::vec3 euler);
    glm::quat Rotation() const;
    void SetRotation(glm::quat rotation);
    // The front and rear bumper points.
    glm::vec3 ForwardPosition() const;
    glm::vec3 BackPosition() const;

    bool IsTilting() const { return isTilting; }
    void SetIsTilting(bool value) { isTilting = value; }
    bool IsWaitingForOtherCarToPass() const { return isWaitingForOtherCarToPass; }
    void SetIsWaitingForOtherCarToPass(bool value) { isWaitingForOtherCarToPass = value; }
    bool IsInteractable() const { return isInteractable; }
    void SetIsInteractable(bool value) { isInteractable = value; }
    // The road trigger the car entered on its way out; nullptr before (and after a restore).
    engine::Transform* Road() const;
    void SetRoad(engine::Transform* road);
    bool IsFinishing() const { return isFinishing; }
    void SetIsFinishing(bool value) { isFinishing = value; }
    const Velnora::MovableObjectData* Data() const { return data; }
    void SetData(const Velnora::MovableObjectData* value) { data = value; }

    // Read by tests and the headless dump.
    float Speed() const { return speed; }
    glm::vec3 Offset() const { return offset; }
    glm::vec3 MovementDirection() const { return movementDirection; }
    bool IsMoving() const { return isMoving; }
    bool IsMovingBackwards() const { return isMovingBackwards; }
    bool IsCollisionMovement() const { return isCollisionMovement; }
    const FinishSnap& GetFinishSnap() const { return finishSnap; }

    // The way out (started by a road trigger, or by a restore).
    engine::Routine MoveToFinish(glm::vec3 finishPosition);
    engine::Routine MoveToFinish(FinishSnap snap);
    engine::Routine IsOtherFinishingMovableClose();
    engine::Routine MoveToTarget(glm::vec3 target, bool final);
    engine::Routine MoveInCircle();
    engine::Routine BeckwardsCircle();

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    void PlaceOnGrid(const Velnora::MovableObjectData& placed);
    void ApplyGrayscale(float intensity);
    void SnapToGrid();
    engine::Routine CollisionMovement(glm::vec3 snapped);
    engine::Routine Wobble(float xRotation, float zRotation);
    engine::Routine Tint(bool toGrey);
    void Shine();
    float CarLength() const;

    float speed = 0.0f;
    glm::vec3 offset{0.0f};
    glm::vec3 movementDirection{0.0f};
    engine::Rigidbody* rb = nullptr;
    bool isMoving = false;
    bool isMovingBackwards = false;
    bool isCollisionMovement = false;
    bool isTilting = false;
    bool isWaitingForOtherCarToPass = false;
    bool isInteractable = true;
    engine::Ref<engine::GameObject> road;
    bool isFinishing = false;
    const Velnora::MovableObjectData* data = nullptr;
    FinishSnap finishSnap;
    engine::MaterialPropertyBlock propertyBlock;
};
