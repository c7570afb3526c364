#pragma once
#include <glm/vec2.hpp>
#include <string_view>

namespace engine {
class ContentNode;
}

namespace Velnora {

class ContentLibrary;

// Makes the level data kinds loadable by file: "LevelDatabase" (with its catalogue and level
// files) and "GameConfigurations".
void RegisterLevelContent(ContentLibrary& library);

// A member that holds a pair of whole numbers written [x, y] (a cell, a size).
glm::ivec2 ReadGridPair(const engine::ContentNode& node, std::string_view key);

}  // namespace Velnora
