#pragma once
#include <glm/vec2.hpp>
#include <string>

namespace Velnora {

// What every element kind (a car kind, an obstacle kind) shows on the level grid. The game reads
// only the footprint; the picture and its offsets are for the level editor.
struct FieldElement {
    std::string texture;  // name of the editor's picture of the element
    float horizontalOffset = 0.0f;
    float verticalOffset = 0.0f;
    // Footprint in cells: x across the element's heading, y along it (a car (1, 2) is two cells long).
    glm::ivec2 size{1, 1};

    glm::ivec2 Size() const { return size; }
};

}  // namespace Velnora
