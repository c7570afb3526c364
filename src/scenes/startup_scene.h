#pragma once
#include "core/content_library.h"
#include "engine/scene/template.h"

// The first scene of the game: the start-up initialiser with the project's module list and the
// system canvas it publishes.
class StartupScene {
public:
    static constexpr const char* SCENE_NAME = "Startup";
    static constexpr const char* INIT_SETTINGS_FILE = "init_settings.json";

    // Loads the module list now (a content error stops start-up here) and returns the scene.
    static engine::Scene Create(Velnora::ContentLibrary& library);
};
