#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;

// Makes its object's colliders (on the object and its children) one moving body.
// Dynamic: gravity, forces and contacts move it and the physics step writes its pose back to
// the transform; its shape is its first enabled solid collider (further colliders move along
// with it but add no mass). Kinematic: the game moves it by setting the transform; it pushes
// dynamic bodies and reports contacts with everything.
class Rigidbody final : public Component {
public:
    static constexpr float GRAVITY = -9.81f;  // along y, units per second squared

    ~Rigidbody() override;

    bool IsKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic) { isKinematic_ = isKinematic; }
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity) { useGravity_ = useGravity; }
    float Mass() const { return mass_; }
    void SetMass(float mass);  // must be positive
    // Velocity damping per second: v *= 1 / (1 + drag * dt) every step.
    float Drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag; }
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag) { angularDrag_ = angularDrag; }

    // Units per second; as of the last physics step, or as set since.
    glm::vec3 Velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& velocity);
    // Radians per second about each world axis.
    glm::vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // A force for the next physics step only (mass times acceleration).
    void AddForce(const glm::vec3& force) { force_ += force; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while a physics body refers to this rigidbody
    bool isKinematic_ = false;
    bool useGravity_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    bool velocitySet_ = false;  // the game set a velocity since the last step
    glm::vec3 force_{0.0f};
    int mainStamp_ = -1;  // the world's sync in which a collider became this body's shape
};

}  // namespace engine
