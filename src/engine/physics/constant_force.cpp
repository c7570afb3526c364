#include "engine/physics/constant_force.h"

#include "engine/physics/rigidbody.h"

namespace engine {

// FixedUpdate runs just before the physics step, which applies the force.
void ConstantForce::FixedUpdate() {
    if (force_ == glm::vec3(0.0f)) return;
    if (Rigidbody* body = GetComponent<Rigidbody>()) body->AddForce(force_);
}

}  // namespace engine
