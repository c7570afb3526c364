#include "level/placement.h"

#include <stdexcept>

#include "engine/scene/transform.h"

namespace {

// 0, 1, 2 or 3 quarter turns clockwise seen from above; -1 for any other angle.
int QuarterTurns(int angle) {
    if (angle % 90 != 0) return -1;
    return ((angle / 90) % 4 + 4) % 4;
}

int RequireQuarterTurns(int angle) {
    int turns = QuarterTurns(angle);
    if (turns < 0) throw std::invalid_argument("grid angle must be a multiple of 90 degrees");
    return turns;
}

// Turns (p, y, q) by a heading; quarter turns exactly, so grid positions stay whole numbers.
glm::vec3 TurnByHeading(glm::vec3 v, int angle) {
    switch (QuarterTurns(angle)) {
        case 0: return v;
        case 1: return {v.z, v.y, -v.x};
        case 2: return {-v.x, v.y, -v.z};
        case 3: return {-v.z, v.y, v.x};
        default: return engine::QuatFromEuler({0.0f, static_cast<float>(angle), 0.0f}) * v;
    }
}

}  // namespace

Placement PlaceOnGrid(glm::ivec2 position, int angle, glm::ivec2 footprint, int levelHeight) {
    // The corner correction that moves the turned footprint back onto its anchor cell.
    static constexpr glm::vec3 ANCHOR_CORRECTION[] = {{0, 0, 0}, {1, 0, 0}, {1, 0, -1}, {0, 0, -1}};
    Placement placement;
    placement.euler = {0.0f, static_cast<float>(angle), 0.0f};
    glm::vec3 halfFootprint = glm::vec3(footprint.x, 0, -footprint.y) * 0.5f;
    placement.offset = TurnByHeading(halfFootprint, angle);
    placement.position = placement.offset + glm::vec3(position.x, 0, levelHeight - position.y);
    if (int turns = QuarterTurns(angle); turns >= 0) placement.position += ANCHOR_CORRECTION[turns];
    return placement;
}

std::vector<glm::ivec2> FootprintCells(glm::ivec2 position, int angle, glm::ivec2 footprint) {
    int w = footprint.x, l = footprint.y, x = position.x, y = position.y;
    glm::ivec2 first, last;  // inclusive corners: (first column, first row), (last column, last row)
    switch (RequireQuarterTurns(angle)) {
        case 0: first = {x, y}, last = {x + w - 1, y + l - 1}; break;
        case 1: first = {x - l + 1, y}, last = {x, y + w - 1}; break;
        case 2: first = {x - w + 1, y - l + 1}, last = {x, y}; break;
        default: first = {x, y - w + 1}, last = {x + l - 1, y}; break;
    }
    std::vector<glm::ivec2> cells;
    for (int row = first.y; row <= last.y; ++row)
        for (int column = first.x; column <= last.x; ++column) cells.push_back({column, row});
    return cells;
}

glm::ivec2 HeadingStep(int angle) {
    static constexpr glm::ivec2 STEPS[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    return STEPS[RequireQuarterTurns(angle)];
}
