/*
 * Setters only store values on the component; the destructor alone calls the world.
 */
#include "engine/physics/rigidbody.h"

#include <stdexcept>

#include "engine/physics/physics_world.h"

namespace engine {

Rigidbody::~Rigidbody() {
    if (world_) world_->ForgetRigidbody(*this);
}

void Rigidbody::SetMass(float mass) {
    // Negated so that NaN throws too; mass_ then keeps its old value.
    if (!(mass > 0.0f)) throw std::invalid_argument("engine: a rigidbody's mass must be positive");
    mass_ = mass;
}

void Rigidbody::SetVelocity(const glm::vec3& velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    angularVelocity_ = angularVelocity;
    // Shared with SetVelocity: the flag doesn't tell which velocity changed.
    velocitySet_ = true;
}

}  // namespace engine
