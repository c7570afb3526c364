/*
 * Registers the loaders of two asset kinds and provides the grid readers, tests and messages used
 * when levels and kinds are read or checked. ReadGridSize adds a range to ReadGridPair, and
 * FailOutsideLot builds its message with CellText.
 */
#include "level/level_content.h"

#include "core/content_library.h"
#include "engine/platform/content.h"
#include "level/game_configurations.h"
#include "level/level_database.h"

namespace Velnora {

void RegisterLevelContent(ContentLibrary& library) {
    library.RegisterAssetKind("LevelDatabase", [](const engine::ContentNode& content, ContentLibrary&) {
        return LevelDatabase::FromContent(content);
    });
    library.RegisterAssetKind("GameConfigurations", [](const engine::ContentNode& content, ContentLibrary&) {
        return GameConfigurations::FromContent(content);
    });
}

glm::ivec2 ReadGridPair(const engine::ContentNode& node, std::string_view key) {
    engine::ContentNode pair = node.Child(key);
    auto items = pair.Items();
    // The count is checked before the indexing below, which would run past the end of a shorter
    // list.
    if (items.size() != 2) pair.Fail("must be a pair of whole numbers [x, y]");
    return {items[0].As<int>(), items[1].As<int>()};
}

glm::ivec2 ReadGridSize(const engine::ContentNode& node, std::string_view key) {
    const glm::ivec2 size = ReadGridPair(node, key);
    // With a limit of 32, [32, 1] passes while [0, 5] and [33, 5] fail.
    if (size.x < 1 || size.y < 1 || size.x > MAX_LOT_SIDE || size.y > MAX_LOT_SIDE)
        node.Fail(key, "must be from 1 to " + std::to_string(MAX_LOT_SIDE) + " in both directions");
    return size;
}

std::string CellText(glm::ivec2 cell) {
    return std::string("(") + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

bool IsOnLot(glm::ivec2 cell, glm::ivec2 lotSize) {
    // Cells count from 0: on a 5 x 6 lot (4, 5) is the last cell and (5, 5) is outside.
    return cell.x >= 0 && cell.y >= 0 && cell.x < lotSize.x && cell.y < lotSize.y;
}

void FailOutsideLot(const engine::ContentNode& entry, glm::ivec2 cell, glm::ivec2 lotSize) {
    entry.Fail("position", "puts cell " + CellText(cell) + " outside the " + std::to_string(lotSize.x) + " x " +
                               std::to_string(lotSize.y) + " lot");
}

}  // namespace Velnora
