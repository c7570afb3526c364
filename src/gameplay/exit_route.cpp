/*
 * Computes where a car leaves the lot and the points of its turn, as pure functions without shared
 * state.
 */
#include "gameplay/exit_route.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

namespace ExitRoute {

bool SameDirection(glm::vec3 a, glm::vec3 b) {
    glm::vec3 difference = a - b;
    // Length counts as well as direction: (0, 0, 2) does not match (0, 0, 1).
    return glm::dot(difference, difference) < 1e-10f;
}

glm::vec3 ExitPoint(glm::vec3 movementDirection, bool movingBackwards, glm::vec3 position, glm::ivec2 levelSize) {
    const float overshoot = movingBackwards ? BACKWARDS_OVERSHOOT : 0.0f;
    const float width = static_cast<float>(levelSize.x), height = static_cast<float>(levelSize.y);
    // In a lot 10 high, a car reversing along +z ends at z = 11.5.
    if (SameDirection(movementDirection, {0, 0, 1})) return {position.x, 0.0f, height + overshoot};
    if (SameDirection(movementDirection, {0, 0, -1})) return {position.x, 0.0f, -overshoot};
    if (SameDirection(movementDirection, {1, 0, 0})) return {width + overshoot, 0.0f, position.z};
    // Every direction not matched above is treated as -x.
    return {-overshoot, 0.0f, position.z};
}

glm::vec3 ArcPoint(glm::vec3 centre, float theta, float radius) {
    // An angle of 0 gives the point at -radius on x, and pi / 2 the one at +radius on z.
    return centre + radius * glm::vec3(std::cos(theta + std::numbers::pi_v<float>), 0.0f, std::sin(theta));
}

glm::vec3 MirroredArcPoint(glm::vec3 centre, float theta, float radius) {
    // Diametrically opposite ArcPoint for the same angle.
    return centre + radius * glm::vec3(std::cos(theta), 0.0f, std::sin(theta + std::numbers::pi_v<float>));
}

}  // namespace ExitRoute
