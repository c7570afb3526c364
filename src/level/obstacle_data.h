#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

class Obstacle;

namespace Velnora {

// One obstacle of a level: its kind (owned by the level database), anchor cell and heading.
struct ObstacleData {
    const ::Obstacle* element = nullptr;
    glm::ivec2 position{0, 0};  // x = column, y = row
    std::int32_t angle = 0;     // degrees: -270, -180, -90, 0, 90, 180 or 270

    const ::Obstacle* Obstacle() const { return element; }
    glm::ivec2 Position() const { return position; }
    std::int32_t Angle() const { return angle; }
};

}  // namespace Velnora
