#include "level/level_content.h"

#include "core/content_library.h"
#include "engine/content.h"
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
    if (items.size() != 2) pair.Fail("must be a pair of whole numbers [x, y]");
    return {items[0].As<int>(), items[1].As<int>()};
}

}  // namespace Velnora
