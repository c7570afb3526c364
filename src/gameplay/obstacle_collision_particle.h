#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {
class ParticleSystem;
}

// An obstacle's hit burst, turned towards the side that was hit.
class ObstacleCollisionParticle : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;  // set on the template
    bool changeRotation = true;

    // Turns the burst to `rotation` (world Euler degrees) plus its template turn, and plays it.
    void Collide(glm::vec3 rotation);

protected:
    void Awake() override;

private:
    glm::vec3 initialRotation{0.0f};
};
