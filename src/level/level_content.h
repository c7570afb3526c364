#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {
class ContentNode;
}

namespace Velnora {

class ContentLibrary;

// Makes the level data kinds loadable by file: "LevelDatabase" (with its catalogue and level
// files) and "GameConfigurations".
void RegisterLevelContent(ContentLibrary& library);

// The longest side of a lot, in cells (the shipped lots run from 5 x 6 to 10 x 14). It bounds the
// lot sizes and the footprints of the element kinds, so every cell an element covers is a small
// number and a lot's cells fit in memory.
inline constexpr int MAX_LOT_SIDE = 32;

// A member that holds a pair of whole numbers written [x, y] (a cell, a size).
glm::ivec2 ReadGridPair(const engine::ContentNode& node, std::string_view key);
// A lot's size or a kind's footprint: a pair from 1 to MAX_LOT_SIDE in both directions.
glm::ivec2 ReadGridSize(const engine::ContentNode& node, std::string_view key);

// "(column, row)"
std::string CellText(glm::ivec2 cell);
bool IsOnLot(glm::ivec2 cell, glm::ivec2 lotSize);
// The element at `entry` covers `cell`, which lies outside the lot: fails its "position".
[[noreturn]] void FailOutsideLot(const engine::ContentNode& entry, glm::ivec2 cell, glm::ivec2 lotSize);

}  // namespace Velnora
