/*
 * Sizes a sphere by its scaled diameter: radius 0.5 under scale (1, -3, 2) gives 3 on each axis.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec3 SphereCollider::ScaledSize(const glm::vec3& lossyScale) const {
    float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    return glm::vec3(2.0f * std::abs(radius_) * scale);
}

}  // namespace engine
