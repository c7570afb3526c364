#pragma once
#include "core/content_library.h"
#include "engine/scene/template.h"

namespace Velnora {
class LevelDatabase;
}

// The game scene: the main camera over the lot, the controllers of the game flow, the level, the
// coins, the tutorial, the store, sound and game services, the screen UI, the ads consent window
// and the pool manager.
// Loaded once the start-up initialiser has run (it persists across the load).
class GameScene {
public:
    static constexpr const char* SCENE_NAME = "Game";
    static constexpr const char* LEVEL_DATABASE_FILE = "level_database.json";
    static constexpr const char* GAME_CONFIGURATIONS_FILE = "game_configurations.json";
    static constexpr const char* TUTORIAL_FILE = "tutorial.json";
    static constexpr const char* STORE_DATABASE_FILE = "store_database.json";
    static constexpr const char* STORE_ANIMATION_FILE = "store_animation_config.json";
    static constexpr const char* SETTINGS_PANEL_FILE = "settings_panel.json";
    // The camera looks down on the lot at this pitch (degrees below the horizon).
    static constexpr float CAMERA_PITCH = 60.0f;

    // Loads the scene's assets and the skin files now (a content error stops here), registers
    // every template with `library` under its name and returns the scene. `library` outlives the
    // scene's objects.
    static engine::Scene Create(Velnora::ContentLibrary& library);
    // The templates alone: every car, environment and obstacle template of every skin, the coins
    // and the screen templates (the consent window's among them).
    static void RegisterTemplates(Velnora::ContentLibrary& library, const Velnora::LevelDatabase& database);
};
