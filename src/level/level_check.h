#pragma once
#include <vector>

#include "engine/platform/content.h"

namespace Velnora {

class LevelDatabase;

// Everything wrong with a level file, where the loader stops at the first problem: an unknown or
// misplaced kind, a bad angle or pair, a cell outside the lot, two elements on one cell, a level
// without cars. Each problem names the file and the field. When nothing is found the file is
// also read by the loader itself (Level::FromContent), so a clean report means the game loads it.
std::vector<engine::ContentError> CheckLevelContent(const engine::ContentNode& content, const LevelDatabase& catalogue);

}  // namespace Velnora
