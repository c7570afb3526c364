#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/ray.h"

namespace engine {

class Collider;
class GameObject;

// The nearest thing a ray hit.
struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// Queries and settings of the current engine's physics world. Queries see the scene as it is at
// the moment of the call (objects moved since the last step included). Rays and box overlaps
// ignore triggers: they find solid colliders only (cars, buttons, scenery), never road or
// gather triggers. A layer mask has bit n set for layer n; ALL_LAYERS takes every layer.
class Physics {
public:
    static constexpr int ALL_LAYERS = -1;
    // Rays longer than this (an "unlimited" ray included) stop here.
    static constexpr float MAX_RAY_DISTANCE = 10000.0f;

    // The nearest solid collider on a layer of the mask within maxDistance of the ray's origin.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
    // Solid colliders on a layer of the mask that touch or overlap the box, each once.
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                                             int layerMask = ALL_LAYERS);

    // The layer collision matrix: colliders on two ignored layers neither touch nor report.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace engine
