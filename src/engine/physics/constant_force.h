#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {

// Pushes the Rigidbody on the same object with `Force` (world space) at every physics step.
class ConstantForce final : public Component {
public:
    glm::vec3 Force() const { return force_; }
    void SetForce(const glm::vec3& force) { force_ = force; }

protected:
    void FixedUpdate() override;

private:
    glm::vec3 force_{0.0f};
};

}  // namespace engine
