#pragma once
#include <cstdint>
#include <glm/vec2.hpp>

class MovableObject;

namespace Velnora {

// One car of a level: its kind (owned by the level database), anchor cell and heading. Each car is
// its own record; the spawner keys saved cars by the record's address.
struct MovableObjectData {
    const ::MovableObject* element = nullptr;
    glm::ivec2 position{0, 0};  // x = column, y = row
    std::int32_t angle = 0;     // degrees: -270, -180, -90, 0, 90, 180 or 270

    const ::MovableObject* MovableObject() const { return element; }
    glm::ivec2 Position() const { return position; }
    std::int32_t Angle() const { return angle; }
};

}  // namespace Velnora
