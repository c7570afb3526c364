/*
 * Forwards each static call to whichever engine is current at that moment, keeping no state here.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/engine.h"

namespace engine {

// On a miss `hit` keeps its old contents; a zero-length direction counts as a miss.
bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    return Engine::Current().Physics().Raycast(ray, maxDistance, layerMask, hit);
}

std::vector<Collider*> Physics::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                           const glm::quat& rotation, int layerMask) {
    return Engine::Current().Physics().OverlapBox(center, halfExtents, rotation, layerMask);
}

// Pairs already made are filtered again at the next sync; layers outside 0 to 31 throw.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Engine::Current().Physics().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return Engine::Current().Physics().GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace engine
