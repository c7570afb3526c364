#include "scenes/startup_scene.h"

#include "core/initialiser.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"

engine::Scene StartupScene::Create(Velnora::ContentLibrary& library) {
    auto settings = library.LoadAsset<Velnora::ProjectInitSettings>(INIT_SETTINGS_FILE);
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
