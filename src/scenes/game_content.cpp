/*
 * Fills the content library with the kinds of each subsystem, and for the full set also draws the
 * sprites, whose source files are read directly as content nodes rather than through the library.
 */
#include "scenes/game_content.h"

#include "ads/ads_content.h"
#include "engine/platform/content.h"
#include "level/level_content.h"
#include "presentation/tutorial_database.h"
#include "scenes/game_scene.h"
#include "scenes/skin_icons.h"
#include "scenes/skin_styles.h"
#include "scenes/ui_sprites.h"
#include "store/store_content.h"
#include "ui/ui_content.h"

namespace {

// Every picture the game shows is drawn here, from the content's palettes and the skins' own
// models, before the first scene needs them.
void RegisterGameSprites() {
    const UiSpriteStyle style = UiSprites::Load();
    UiSprites::Register(style);
    // The level database is read just for its catalogue entry, which names the second file; the
    // car footprint is worked out from that one.
    const engine::ContentNode levels = engine::ContentNode::Load(GameScene::LEVEL_DATABASE_FILE);
    const glm::ivec2 carFootprint =
        SkinIcons::CarFootprint(engine::ContentNode::Load(levels.Get<std::string>("catalogue")));
    // Register hands back the pictures that the product names are then tied to, so it has to come
    // before RegisterProductNames.
    const SkinIcons::Pictures pictures = SkinIcons::Register(SkinStyles::Load(), style, carFootprint);
    SkinIcons::RegisterProductNames(engine::ContentNode::Load(GameScene::STORE_DATABASE_FILE), pictures);
}

}  // namespace

void RegisterGameKinds(Velnora::ContentLibrary& library) {
    Velnora::RegisterUiContent(library);
    RegisterAdsContent(library);
    Velnora::RegisterLevelContent(library);
    RegisterStoreContent(library);
    RegisterTutorialContent(library);
}

void RegisterGameContent(Velnora::ContentLibrary& library) {
    RegisterGameKinds(library);
    RegisterGameSprites();
}
