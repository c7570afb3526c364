#pragma once
#include <array>
#include <cstddef>
#include <glm/vec3.hpp>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch. The normal points from the other collider towards the
// receiving one; separation is negative while they overlap.
struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float separation = 0.0f;
};

// What OnCollisionEnter receives: the collider that was touched and where.
struct Collision {
    static constexpr int MAX_CONTACTS = 4;

    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other collider's rigidbody, or nullptr when static
    int layer = 0;                     // the other collider's object's layer
    int contactCount = 0;
    std::array<ContactPoint, MAX_CONTACTS> contacts{};

    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<std::size_t>(index)); }
};

}  // namespace engine
