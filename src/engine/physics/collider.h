#pragma once
#include <cstdint>
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// A physics shape on a game object. Without a Rigidbody on its object or a parent it is static;
// with one it moves with that body. It takes part in the physics world while the component is
// enabled and its object active; a trigger reports entering colliders and blocks nothing.
// The shape follows the object's position, rotation and lossy scale. Two static colliders never
// touch each other. Shapes that merely meet (zero distance) count as touching: keep a car's
// collider clear of the floor, or let their layers ignore each other.
class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger) { isTrigger_ = isTrigger; }
    // The shape's centre in the object's local space.
    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center) { center_ = center; }
    // Surface values, combined with the other collider's by averaging (0 and 0.6 by default).
    float Bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness) { bounciness_ = bounciness; }
    float Friction() const { return friction_; }
    void SetFriction(float friction) { friction_ = friction; }

    // The Rigidbody on this object or the nearest parent that has one, or nullptr.
    Rigidbody* AttachedRigidbody() const;

    enum class ShapeType { Box, Sphere };
    virtual ShapeType Shape() const = 0;
    // Size of the shape's box in world units for an object of this lossy scale.
    virtual glm::vec3 ScaledSize(const glm::vec3& lossyScale) const = 0;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;  // set while the collider is in the world
    bool isTrigger_ = false;
    glm::vec3 center_{0.0f};
    float bounciness_ = 0.0f;
    float friction_ = 0.6f;
    // AttachedRigidbody as last looked up, valid while the engine's structure version is this one.
    mutable Rigidbody* attachedRigidbody_ = nullptr;
    mutable std::uint64_t attachedVersion_ = 0;
};

}  // namespace engine
