#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

// Where a level element stands in the world. The lot spans x in [0, W] and z in [0, H]; row 0 of
// the grid lies along the top edge z = H.
struct Placement {
    glm::vec3 position{0.0f};  // centre of the footprint, on y = 0
    glm::vec3 euler{0.0f};     // (0, angle, 0) in degrees
    glm::vec3 offset{0.0f};    // footprint centre minus its anchor corner; cars keep it to snap back to the grid
};

// The one placement rule of cars and obstacles: the anchor cell `position` (column, row) is the
// front-left cell of the footprint (width across, length along the heading) as seen from the
// element's heading. Angles that are not a multiple of 90 are turned but get no anchor correction.
Placement PlaceOnGrid(glm::ivec2 position, int angle, glm::ivec2 footprint, int levelHeight);

// The cells (column, row) that an element covers, row by row. The angle must be a multiple of 90
// (std::invalid_argument otherwise); cells may lie outside the lot.
std::vector<glm::ivec2> FootprintCells(glm::ivec2 position, int angle, glm::ivec2 footprint);

// The grid step (column, row) of an element's heading: 0 is up the screen (row - 1), 90 right.
// The angle must be a multiple of 90 (std::invalid_argument otherwise).
glm::ivec2 HeadingStep(int angle);
