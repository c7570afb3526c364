/*
 * Loads and checks the initialiser settings first, then returns a scene whose builder makes the
 * start-up objects from those same settings, so an unusable module list throws before a scene
 * exists.
 */
#include "scenes/startup_scene.h"

#include <algorithm>

#include "core/initialiser.h"
#include "core/prefs_init_module.h"
#include "core/project_init_settings.h"
#include "engine/platform/content.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

engine::Scene StartupScene::Create(Velnora::ContentLibrary& library) {
    auto settings = library.LoadAsset<Velnora::ProjectInitSettings>(INIT_SETTINGS_FILE);
    // The game reads its settings from its first frame on: the module list must load them.
    const auto& modules = settings->InitModules();
    // dynamic_cast also accepts a class derived from PrefsInitModule and gives null for a null
    // entry; an empty list has no match and throws too.
    if (std::none_of(modules.begin(), modules.end(),
                     [](const auto& module) { return dynamic_cast<const Velnora::PrefsInitModule*>(module.get()); }))
        throw engine::ContentError(INIT_SETTINGS_FILE, "initModules",
                                   "has no PrefsInitModule, but the game reads its settings from the first frame on");
    // The lambda keeps its own copy of the settings handle, so the builder can run after Create
    // has returned.
    return engine::Scene{SCENE_NAME, [settings] {
                             auto* root = engine::GameObject::Create("Initialiser");
                             auto* canvasObject = engine::GameObject::Create("SystemCanvas", &root->GetTransform());
                             auto* canvas = canvasObject->AddComponent<engine::Canvas>();
                             canvas->SetSortingOrder(1000);
                             auto* initialiser = root->AddComponent<Velnora::Initialiser>();
                             initialiser->initSettings = settings;
                             initialiser->systemCanvas = canvas;
                         }};
}
