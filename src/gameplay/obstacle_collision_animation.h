#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"

namespace engine {
class Animator;
}

// Plays an obstacle's hit animation for the side that was hit.
class ObstacleCollisionAnimation : public engine::Component {
public:
    static const int collidedId;
    static const int collided90DegreesId;
    static const int collided180DegreesId;
    static const int collided270DegreesId;

    // `direction` is the hit side in the obstacle's own frame; anything but an axis fires nothing.
    void Collide(glm::vec3 direction);

protected:
    void Awake() override;

private:
    engine::Animator* animator = nullptr;  // on the same object
};
