/*
 * Scales a box per axis, so mirroring never yields negative sizes.
 */
#include "engine/physics/box_collider.h"

#include <glm/common.hpp>

namespace engine {

glm::vec3 BoxCollider::ScaledSize(const glm::vec3& lossyScale) const { return glm::abs(size_ * lossyScale); }

}  // namespace engine
