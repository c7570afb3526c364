/*
 * Prepares the game scene in two phases. Create loads the databases, registers the templates that
 * depend on them, looks up the ones the scene starts with and packs everything into a SceneAssets.
 * The scene it returns holds a callback with its own copy of those assets, and BuildScene creates
 * the objects when that callback runs. Content problems therefore surface in Create, before any
 * object of the scene exists, while BuildScene decides the order in which the components start.
 */
#include "scenes/game_scene.h"

#include <memory>

#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/level_pool_handler.h"
#include "level/game_configurations.h"
#include "level/level_database.h"
#include "presentation/camera_controller.h"
#include "presentation/coins_rain.h"
#include "presentation/game_audio_controller.h"
#include "presentation/tutorial_controller.h"
#include "presentation/tutorial_database.h"
#include "scenes/car_templates.h"
#include "scenes/coin_template.h"
#include "scenes/consent_template.h"
#include "scenes/environment_templates.h"
#include "scenes/obstacle_templates.h"
#include "scenes/skin_styles.h"
#include "scenes/store_templates.h"
#include "scenes/ui_templates.h"
#include "services/gpgs_ui_controller.h"
#include "services/play_games_controller.h"
#include "services/saved_game_manager.h"
#include "store/store_animation_config.h"
#include "store/store_controller.h"
#include "store/store_database.h"
#include "ui/settings_panel_config.h"

namespace {

constexpr float CAMERA_FAR_CLIP = 300.0f;

// What BuildScene needs from the loading phase. It is copied into the scene's callback, so the
// shared pointers keep the databases alive until the objects take their own shares.
struct SceneAssets {
    std::shared_ptr<Velnora::LevelDatabase> levelDatabase;
    std::shared_ptr<GameConfigurations> gameConfigurations;
    std::shared_ptr<TutorialDatabase> tutorialDatabase;
    std::shared_ptr<StoreDatabase> storeDatabase;
    engine::TemplateRef coin, screen, tutorialCanvas, store, consent;
};

// Makes an object that carries a single controller and returns the component, not the object, so
// that the caller can fill in its fields. Those fields are still unset while the component is
// being added.
template <class T>
T* Controller(const char* name) {
    return engine::GameObject::Create(name)->AddComponent<T>();
}

// Components start in the order they are created here: the pools, the store, the camera and the
// screens must be ready when the game flow starts its first level; the game services reconcile
// the cloud saves with the values the game flow has read.
void BuildScene(const SceneAssets& assets) {
    auto* pools = Controller<Velnora::PoolManager>("PoolManager");
    // The pool goes by the name constant that CoinsRain declares, which keeps the two sides on one
    // spelling.
    pools->poolsList.push_back(std::make_unique<Velnora::Pool>(
        Velnora::PoolSettings(CoinsRain::COINS_POOL_NAME, assets.coin, CoinTemplates::COINS_POOL_SIZE, true)));

    Controller<StoreController>("StoreController")->storeDatabase = assets.storeDatabase;

    auto* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject->GetTransform().SetEulerAngles({GameScene::CAMERA_PITCH, 0.0f, 0.0f});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    // The field of view comes from CameraController's own constant, so the lens set here and the
    // controller added below start from the same value.
    camera->SetFieldOfView(CameraController::FIELD_OF_VIEW);
    camera->SetFarClipPlane(CAMERA_FAR_CLIP);
    cameraObject->AddComponent<CameraController>()->urp = std::make_shared<RenderPipelineSettings>();

    engine::Instantiate(assets.screen);
    engine::Instantiate(assets.store);
    // Asks for the ads consent at the first start where the ads settings require it.
    engine::Instantiate(assets.consent);
    // The tutorial controller lives on a separate object and knows nothing of the canvas by
    // itself, so its references are taken from the instance just created, not from the template.
    engine::GameObject* tutorialCanvas = engine::Instantiate(assets.tutorialCanvas);
    auto* tutorial = Controller<TutorialController>("TutorialController");
    tutorial->database = assets.tutorialDatabase;
    tutorial->tutorialCanvas = engine::Ref<engine::Canvas>(tutorialCanvas->GetComponent<engine::Canvas>());
    tutorial->tutorialCanvasRect =
        engine::Ref<engine::RectTransform>(tutorialCanvas->GetComponent<engine::RectTransform>());
    // The pointer is found by its type alone, so adding another Image to the tutorial canvas
    // template can change which one is picked.
    tutorial->pointerImage = engine::Ref<engine::Image>(tutorialCanvas->GetComponentInChildren<engine::Image>(true));

    Controller<GameAudioController>("GameAudioController");
    Controller<CoinsRain>("CoinsRain");
    // These three share one object, unlike the controllers above, which each get their own.
    auto* level = engine::GameObject::Create("Level");
    level->AddComponent<LevelController>();
    level->AddComponent<LevelPoolHandler>();
    level->AddComponent<LevelObjectsSpawner>();

    auto* game = Controller<GameController>("GameController");
    game->levelDatabase = assets.levelDatabase;
    game->gameConfigurations = assets.gameConfigurations;

    auto* services = engine::GameObject::Create("PlayGames");
    services->AddComponent<SavedGameManager>();
    services->AddComponent<GPGSUIController>();
    services->AddComponent<PlayGamesController>();
}

}  // namespace

// The library must already know the kinds of the game's assets, because two screens are built from
// configuration files loaded through it here. The level database has to be loaded too, as the car
// templates are made from it.
void GameScene::RegisterTemplates(Velnora::ContentLibrary& library, const Velnora::LevelDatabase& database) {
    const SkinStyles styles = SkinStyles::Load();
    for (const CarSkinStyle& style : styles.cars) CarTemplates::Register(library, style, database);
    for (const EnvironmentSkinStyle& style : styles.environments) {
        EnvironmentTemplates::Register(library, style);
        ObstacleTemplates::Register(library, style);
    }
    library.RegisterTemplate(CoinTemplates::Coin());
    // One picture template serves twice: it is registered under its own name and also built into
    // the screen.
    engine::TemplateRef picture = CoinTemplates::CoinPicture();
    library.RegisterTemplate(picture);
    library.RegisterTemplate(
        UiTemplates::Screen(picture, library.LoadAsset<Velnora::SettingsPanelConfig>(SETTINGS_PANEL_FILE)));
    library.RegisterTemplate(UiTemplates::TutorialCanvas());
    // The store screen receives the very references that are registered here, so the parts are
    // made once and not again inside the call.
    engine::TemplateRef item = StoreTemplates::Item(), page = StoreTemplates::Page(), dot = StoreTemplates::PageDot();
    for (const engine::TemplateRef& part : {item, page, dot}) library.RegisterTemplate(part);
    library.RegisterTemplate(
        StoreTemplates::Screen(library.LoadAsset<StoreAnimationConfig>(STORE_ANIMATION_FILE), item, page, dot));
    library.RegisterTemplate(ConsentTemplate::Create());
}

engine::Scene GameScene::Create(Velnora::ContentLibrary& library) {
    SceneAssets assets;
    // The databases come first because RegisterTemplates and CheckModels dereference them.
    assets.levelDatabase = library.LoadAsset<Velnora::LevelDatabase>(LEVEL_DATABASE_FILE);
    assets.gameConfigurations = library.LoadAsset<GameConfigurations>(GAME_CONFIGURATIONS_FILE);
    assets.tutorialDatabase = library.LoadAsset<TutorialDatabase>(TUTORIAL_FILE);
    assets.storeDatabase = library.LoadAsset<StoreDatabase>(STORE_DATABASE_FILE);
    RegisterTemplates(library, *assets.levelDatabase);
    CarTemplates::CheckModels(*assets.levelDatabase, *assets.storeDatabase, STORE_DATABASE_FILE);
    // Lookups by name work from here on, since RegisterTemplates has put these templates into the
    // library; moving them above that call would search for names not yet registered.
    assets.coin = library.FindTemplate(CoinTemplates::COIN_NAME);
    assets.screen = library.FindTemplate(UiTemplates::SCREEN_NAME);
    assets.tutorialCanvas = library.FindTemplate(UiTemplates::TUTORIAL_CANVAS_NAME);
    assets.store = library.FindTemplate(StoreTemplates::SCREEN_NAME);
    assets.consent = library.FindTemplate(ConsentTemplate::NAME);
    // The assets are captured by value, as the local variable is gone by the time the scene calls
    // back. The library itself is not captured.
    return engine::Scene{SCENE_NAME, [assets] { BuildScene(assets); }};
}
