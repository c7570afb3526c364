/*
 * Builds a complete scene in code for tests of the environment. Small helpers create placed
 * transforms and UI elements, two builders assemble the environment and a coin from them, and the
 * fixture registers those builders as templates and starts the game around them. The constructor
 * follows a fixed order: stored settings, tween host and audio, game flow, camera and coins, then
 * the skin, and last the level, because later steps use what earlier ones set up. The ground
 * material belongs to the fixture and is handed to the environment, which lets a test read the
 * blend value from outside.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio_controller.h"
#include "core/audio_settings.h"
#include "core/content_library.h"
#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "core/prefs_settings.h"
#include "core/tween.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/content.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"
#include "presentation/coin.h"
#include "presentation/coins_rain.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/game_audio_controller.h"
#include "store/environment_skin_product.h"
#include "test_support.h"

namespace environment_test {

// The pose is set after the object has its parent, so position and angles (in degrees) are
// relative to that parent. Returning the transform lets calls be nested, with one child serving as
// the parent of the next.
inline engine::Transform* Child(const char* name, engine::Transform* parent, glm::vec3 local = glm::vec3(0.0f),
                                glm::vec3 euler = glm::vec3(0.0f)) {
    auto* object = engine::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(local);
    object->GetTransform().SetLocalEulerAngles(euler);
    return &object->GetTransform();
}

// Adds the RectTransform before the requested component and returns the component, so the result
// can go straight into a panel field. The rest of the layout is left to the panel.
template <class T>
T* UiChild(const char* name, engine::Transform* parent, glm::vec2 anchor = glm::vec2(0.5f)) {
    engine::Transform* transform = Child(name, parent);
    auto* rect = transform->GetGameObject().AddComponent<engine::RectTransform>();
    // Both anchors sit on one point, so the element hangs from a single spot of its parent and
    // does not stretch with it. The default of 0.5 is the middle.
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    return transform->GetGameObject().AddComponent<T>();
}

// A world-space canvas lying flat on the lot with its lower-left corner on the lot's corner, so
// that sized to (100 W, 100 H) it covers the lot whatever the level.
inline engine::Transform* LotCanvas(const char* name, engine::Transform* parent) {
    // The turn of 90 degrees about x lays the canvas flat. The lift of 0.02 keeps it just above
    // the floor, whose top is at height 0, so the two do not share a plane.
    engine::Transform* transform = Child(name, parent, {0.0f, 0.02f, 0.0f}, {90.0f, 0.0f, 0.0f});
    // At this scale 100 canvas units make one world unit: a lot of 6 by 8 needs a canvas of 600 by
    // 800.
    transform->SetLocalScale(glm::vec3(0.01f));
    auto& object = transform->GetGameObject();
    auto* rect = object.AddComponent<engine::RectTransform>();
    // With the pivot in the lower-left corner a change of size moves only the far edges, and the
    // corner stays on the corner of the lot.
    rect->SetPivot({0.0f, 0.0f});
    object.AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    object.AddComponent<engine::CanvasGroup>();
    return transform;
}

// The environment template as the game scene builds it: every piece in the frame the layout
// expects. The kerbs hang off frames that follow the lot's far edges: the top kerb off the top
// block, the right kerb off a turned frame of the right block, the bottom kerb off a turned frame
// of the bottom block; each kerb is turned so that its local x runs along its edge.
inline void BuildEnvironment(engine::GameObject& root, const std::shared_ptr<engine::Material>& ground) {
    engine::Transform* r = &root.GetTransform();
    auto* env = root.AddComponent<EnvironmentController>();
    auto* start = root.AddComponent<EnvironmentStartPanel>();
    auto* win = root.AddComponent<EnvironmentWinPanel>();

    env->topEnvironment = Child("TopEnvironment", r);
    env->rightEnvironment = Child("RightEnvironment", r);
    env->bottomEnvironment = Child("BottomEnvironment", r);
    env->leftEnvironment = Child("LeftEnvironment", r);
    // A kerb placed at x = 4.75 inside this half-turned frame ends up at x = -4.75 as seen from
    // the right block. The same offset in the bottom frame, turned by -90 degrees, ends up at z =
    // 4.75 of the bottom block.
    engine::Transform* rightFrame = Child("RightFrame", env->rightEnvironment, {}, {0, 180, 0});
    engine::Transform* bottomFrame = Child("BottomFrame", env->bottomEnvironment, {}, {0, -90, 0});
    env->leftBorder = Child("LeftBorder", r, {-0.25f, 0, 0}, {0, 90, 0});
    env->topBorder = Child("TopBorder", env->topEnvironment, {0, 0, -4.75f});
    env->rightBorder = Child("RightBorder", rightFrame, {4.75f, 0, 0}, {0, 90, 0});
    env->bottomBorder = Child("BottomBorder", bottomFrame, {4.75f, 0, 0}, {0, 90, 0});
    env->topRoad = Child("TopRoad", r);
    env->rightRoad = Child("RightRoad", r, {}, {0, 90, 0});
    env->bottomRoad = Child("BottomRoad", r, {}, {0, 180, 0});
    env->leftOutRoad = Child("LeftOutRoad", r);
    env->leftOutRoadEndPoint = Child("LeftOutRoadEndPoint", r);
    env->bottomRoadEndPoint = Child("BottomRoadEndPoint", r);
    env->rightRoadEndPoint = Child("RightRoadEndPoint", r);
    env->topRoadEndPoint = Child("TopRoadEndPoint", r);
    env->bottomParking = Child("BottomParking", r);
    env->middleParking = Child("MiddleParking", r);
    env->topParking = Child("TopParking", r);
    // The controller and the floor's renderer below get the same material object, so a value set
    // through one is seen by the other.
    env->parkingPatternMaterial = ground;

    // The box is 10 high and centred at -5, so its top face lies exactly at height 0, where the
    // coins land. Changing the height means changing the offset by half as much.
    engine::Transform* floor = Child("Ground", r, {0, -5.0f, 0});
    floor->GetGameObject().SetTag("Floor");
    floor->GetGameObject().AddComponent<engine::BoxCollider>()->SetSize({200, 10, 200});
    floor->GetGameObject().AddComponent<engine::MeshRenderer>(nullptr, ground);

    engine::Transform* gather = Child("CoinsGatherPoint", r);
    gather->GetGameObject().SetTag("CoinsGatherPoint");
    // A trigger reports what enters it without pushing it away, so coins can pass into the
    // gathering point. The box reaches 0.75 to each side and 1.5 up and down.
    env->coinsGatherTrigger = gather->GetGameObject().AddComponent<engine::BoxCollider>();
    env->coinsGatherTrigger->SetIsTrigger(true);
    env->coinsGatherTrigger->SetSize({1.5f, 3.0f, 1.5f});

    engine::Transform* startCanvas = LotCanvas("StartCanvas", r);
    // LotCanvas returns only the transform, so the components it added are looked up again here.
    start->startCanvas = startCanvas->GetGameObject().GetComponent<engine::Canvas>();
    start->startCanvasGroup = startCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    start->startCanvasRect = startCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    start->titleImage = UiChild<engine::Image>("Title", startCanvas);
    start->tapToPlayText = UiChild<engine::Text>("TapToPlay", startCanvas);
    // The canvas is switched off once its children are in place. A test can then see that the
    // panel itself turns it on.
    startCanvas->GetGameObject().SetActive(false);

    // Elements hung from the top edge get negative y offsets from the panel, those hung from the
    // bottom edge positive ones.
    const glm::vec2 top{0.5f, 1.0f}, bottom{0.5f, 0.0f};
    engine::Transform* winCanvas = LotCanvas("WinCanvas", r);
    win->winCanvas = winCanvas->GetGameObject().GetComponent<engine::Canvas>();
    win->winCanvasGroup = winCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    // The group starts fully clear as well as inactive, so activating the canvas shows nothing
    // until the panel raises the alpha.
    win->winCanvasGroup->SetAlpha(0.0f);
    win->winCanvasRect = winCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    win->perfectText = UiChild<engine::Text>("Perfect", winCanvas, top);
    win->coinImage = UiChild<engine::Image>("Coin", winCanvas, top);
    win->coinsText = UiChild<engine::Text>("Coins", winCanvas, top);
    win->getX3Button = UiChild<engine::Button>("GetX3", winCanvas, bottom);
    engine::GameObject& button = win->getX3Button->GetGameObject();
    button.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});  // its touch box rises from its lower edge
    // The button needs an image of its own because its fade is read from that image's alpha.
    button.AddComponent<engine::Image>();
    button.SetLayer(10);
    button.SetTag("WorldSpaceButton");
    // No size is given here: the panel fits the box to the button when it lays itself out, and the
    // tests check the result.
    win->buttonCollider = button.AddComponent<engine::BoxCollider>();
    // The video icon and the label are children of the button, so they are shown, hidden and moved
    // together with it.
    win->videoImage = UiChild<engine::Image>("Video", &button.GetTransform());
    win->getX3ButtonText = UiChild<engine::Text>("GetX3Text", &button.GetTransform());
    win->noThanksText = UiChild<engine::Text>("NoThanks", winCanvas, bottom);
    winCanvas->GetGameObject().SetActive(false);
}

// A physical reward coin: a thin dynamic disc with its constant force.
inline void BuildCoin(engine::GameObject& root) {
    // Body, collider and force sit on the same object as the Coin, so the pointers stored in it
    // below refer to its own siblings and go away with it.
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(0.1f);
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->SetSize({0.6f, 0.1f, 0.6f});
    collider->SetBounciness(0.4f);
    auto* coin = root.AddComponent<Coin>();
    coin->coinBody = body;
    coin->coinConstantForce = root.AddComponent<engine::ConstantForce>();
}

}  // namespace environment_test

// The game around one environment: the tween host, the settings, the game flow with an environment
// skin whose template is built above, a camera tagged "MainCamera" over the lot, the coin pool and
// the sound cues (clips of 20 s, so the sources count plays).
class EnvironmentTest : public ::testing::Test {
protected:
    explicit EnvironmentTest(glm::ivec2 size = {6, 8}) {
        engine::Screen::SetSize(540, 960);
        // The size must be known before the camera is placed and before the level is handed to the
        // game.
        level.size = size;
        // Settings come first because the audio controller takes its stored volume from them when
        // it starts.
        prefs = Velnora::PrefsSettings::FromContent(
            engine::ContentNode::LoadFile(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/settings.json", "settings.json"));
        prefs->Init();
        host = engine::GameObject::Create("Initialiser");
        host->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
        // Each pair holds the address of a clip field and the clip's name, and the loop writes
        // through the address. 20000 samples at 1000 a second give the 20 s.
        for (auto [field, name] :
             {std::pair{&sounds.sounds.finalCoinCollectClip, "coin"}, {&sounds.sounds.buttonSound, "button"}})
            *field = std::make_shared<engine::AudioClip>(name, std::vector<float>(20000), 1, 1000);
        // The music has a name of its own, so CoinPitches never counts it.
        sounds.music.gameMusic = std::make_shared<engine::AudioClip>("music", std::vector<float>(10), 1, 1000);
        // The audio controller receives the address of the settings, so the clips are filled in
        // first and the settings must live as long as it uses them.
        audio.Init(&sounds, host);
        engine::GameObject::Create("Audio")->AddComponent<GameAudioController>();

        auto* game = engine::GameObject::Create("Game");
        // The object is inactive while the component is added, so the game flow wakes at
        // SetActive(true), once the object is complete.
        game->SetActive(false);
        game->AddComponent<GameController>();
        game->SetActive(true);
        // The game flow starts before it has levels or an environment skin, and says so; the
        // fixture hands it the level and the skin next.
        ExpectErrorLines("[GameController]: no level 0 in the level database");
        ExpectErrorLines("[LevelController]: the selected environment skin has no environment");
        engine.RunFrame();

        camera = engine::GameObject::Create("Camera");
        camera->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        // The camera hangs 25 above the middle of the lot and looks straight down: for 6 by 8 it
        // stands at (3, 25, 4).
        camera->GetTransform().SetPosition({size.x * 0.5f, 25.0f, size.y * 0.5f});
        camera->GetTransform().SetEulerAngles({90, 0, 0});
        camera->AddComponent<engine::Camera>();

        engine::GameObject::Create("PoolManager")->AddComponent<Velnora::PoolManager>();
        // The pool manager has to exist before a pool is added, and the pool carries the name
        // constant of CoinsRain, which is created after it.
        Velnora::PoolManager::AddPool(Velnora::PoolSettings(
            CoinsRain::COINS_POOL_NAME, engine::MakeTemplate("Coin", environment_test::BuildCoin), 20, true));
        engine::GameObject::Create("CoinsRain")->AddComponent<CoinsRain>();

        // Drops what the start without a level or skin has logged, so later messages stand alone.
        engine::Log::Clear();
        // The lambda captures the fixture itself, so the template must not be built after the
        // fixture is gone.
        library.RegisterTemplate(engine::MakeTemplate(
            "Environment", [this](engine::GameObject& root) { environment_test::BuildEnvironment(root, ground); }));
        // The skin finds its template by name in this library. Both fields must be set before the
        // skin is passed on.
        skin.templates.library = &library;
        skin.skinTemplate = "Environment";
        GameController::SetEnvironmentSkin(skin);
        // There is no environment until a skin has been set, so the pointer can be fetched only
        // now.
        env = LevelController::Environment();
        LevelController::InitLevelWithLogo(level);
        engine.RunFrame();
    }

    float Blend() const { return ground->GetFloat(EnvironmentController::BLEND_ID); }

    // Pitches of the coin cue's plays still sounding.
    std::vector<float> CoinPitches() const {
        // Collects one entry for each source that holds the coin clip and is still playing. The
        // count equals the number of plays only while less than 20 s have passed since the first
        // of them.
        std::vector<float> pitches;
        for (const auto& component : host->Components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(component.get()))
                if (source->Clip() && source->Clip()->Name() == "coin" && source->IsPlaying())
                    pitches.push_back(source->Pitch());
        return pitches;
    }

    // Declared first, so the engine exists before the other members are built and is destroyed
    // after them.
    engine::Engine engine{TestConfig()};
    Velnora::Level level;
    std::unique_ptr<Velnora::PrefsSettings> prefs;
    Velnora::AudioSettings sounds;
    Velnora::AudioController audio;
    // The raw pointers here only refer to scene objects; the fixture does not delete them.
    engine::GameObject* host = nullptr;
    engine::GameObject* camera = nullptr;
    std::shared_ptr<engine::Material> ground = std::make_shared<engine::Material>("ground");
    Velnora::ContentLibrary library;
    EnvironmentSkinProduct skin;
    EnvironmentController* env = nullptr;
};
