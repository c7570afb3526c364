#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

// Spins its object steadily about the vertical axis (100 degrees per second).
class Rotate : public engine::Component {
public:
    glm::vec3 angle{0.0f};

protected:
    void Start() override;
    void Update() override;
};
