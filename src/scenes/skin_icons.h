#pragma once
#include <map>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {
class ContentNode;
struct Mesh;
struct Sprite;
}  // namespace engine
struct CarSkinStyle;
struct EnvironmentSkinStyle;
struct SkinStyles;
struct UiSpriteStyle;

// The store's pictures, registered with engine::Sprites. Each skin is photographed from its own
// models (mesh_snapshot):
//   store/car_<id>                  the skin's Car kind at a three-quarter view from above
//   store/car_<id>_locked           ... as a dark silhouette with a padlock
//   store/car_<id>_preview          ... bigger, for the store's preview
//   store/environment_<id>          a tile of the skin's scenery: ground, bays, road, kerb,
//                                   town blocks, a tree in the planters' green, a cone
//   store/environment_<id>_locked, store/environment_<id>_preview
// and the store's other tiles:
//   store/coins_tab, store/coins_tab_preview      a pile of coins
//   store/coming_soon, store/coming_soon_preview  a grey badge with a question mark
// The store catalogue names each product's pictures itself (unlockedIcon, lockedIcon,
// previewSprite): RegisterProductNames gives those names the matching pictures above.
class SkinIcons {
public:
    enum class Variant { Icon, Locked, Preview };

    static std::string CarName(int skinId, Variant variant = Variant::Icon);
    static std::string EnvironmentName(int skinId, Variant variant = Variant::Icon);

    using Pictures = std::map<std::string, std::shared_ptr<const engine::Sprite>>;

    // Draws and registers the pictures above; returns them by name.
    static Pictures Register(const SkinStyles& skins, const UiSpriteStyle& style, glm::ivec2 carFootprint);
    // Reads the store catalogue's products and registers their names for `pictures` (shared, not
    // copied); products without pictures (no such skin) are skipped with a warning.
    static void RegisterProductNames(const engine::ContentNode& storeDatabase, const Pictures& pictures);

    // The footprint of the catalogue's "Car" kind (the first kind when none is called so), read
    // from the level database's catalogue file.
    static glm::ivec2 CarFootprint(const engine::ContentNode& catalogue);
    // The environment tile's model, in world units, standing on y = 0.
    static std::shared_ptr<const engine::Mesh> EnvironmentTile(const EnvironmentSkinStyle& style);
};
