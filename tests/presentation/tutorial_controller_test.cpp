/*
 * Plays the tutorial in a real engine with simulated touches and checks how it starts, guides,
 * refuses and ends. The fixture's constructor builds the scene and runs one frame, StartPlay taps
 * through the start screen until the tutorial has begun, and the swipe helpers then act on the
 * cars. Progress is read through static accessors of TutorialController, so no test needs its own
 * copy of that state. Two further groups need no scene: one classifies raw swipe deltas, the other
 * parses tutorial lists against the shipped levels and checks lookups and content errors.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/content_library.h"
#include "core/pool_manager.h"
#include "core/prefs_settings.h"
#include "core/tween.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/content.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/movable_controller.h"
#include "gameplay/scene_contract.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level_content.h"
#include "level/level_database.h"
#include "presentation/camera_controller.h"
#include "presentation/tutorial_controller.h"
#include "presentation/tutorial_database.h"
#include "store/store_content.h"
#include "store/store_controller.h"
#include "test_support.h"

using Direction = TutorialInfo::SwipeDirection;

namespace {

// One car skin whose cars are built here, and an environment skin without templates.
constexpr const char* CATALOGUE = R"({
  "kind": "StoreDatabase", "characterSkinPrice": 300, "environmentSkinPrice": 400, "coinsForAdsAmount": 100,
  "achievements": [],
  "products": [
    {"class": "CoinsTabProduct", "id": 0, "productName": "Coins", "isDefault": true},
    {"class": "CarSkinProduct", "id": 1, "productName": "Plain", "isDefault": true,
     "movableTemplates": ["Test/Car", "Test/Van", "Test/Bus"]},
    {"class": "EnvironmentSkinProduct", "id": 10, "productName": "City", "isDefault": true,
     "skinTemplate": "Test/Environment", "obstacleTemplates": []}
  ]})";

// A car of `length` cells the way the car templates are built: body on layer 8 with its collider.
engine::TemplateRef CarTemplate(const std::string& name, float length) {
    // The builder captures `length` by value, because it may run long after CarTemplate has
    // returned.
    return engine::MakeTemplate(name, [length](engine::GameObject& root) {
        root.SetLayer(SceneContract::CARS_LAYER);
        auto* rigidbody = root.AddComponent<engine::Rigidbody>();
        rigidbody->SetIsKinematic(true);
        rigidbody->SetUseGravity(false);
        auto* collider = root.AddComponent<engine::BoxCollider>();
        collider->SetCenter({0, 0.5f, 0});
        // The collider is 0.2 shorter than the cells it covers, so a car of 2 cells is 1.8 long
        // and leaves 0.1 free at each end. With its centre at height 0.5 it reaches from 0.1 to
        // 0.9.
        collider->SetSize({0.8f, 0.8f, length - 0.2f});
        auto* car = root.AddComponent<MovableController>();
        auto* body = engine::GameObject::Create("Body", &root.GetTransform());
        // The mesh below has its long side along x, while the collider is long in z. The quarter
        // turn about y lays the body along the collider.
        body->GetTransform().SetLocalEulerAngles({0, 90, 0});
        car->collidablePart = &body->GetTransform();
        car->movableRenderer = body->AddComponent<engine::MeshRenderer>(
            std::make_shared<const engine::Mesh>(engine::Mesh::Box({length - 0.2f, 0.8f, 0.8f})),
            std::make_shared<engine::Material>("car"));
        engine::ParticleSettings settings;
        settings.playOnAwake = false;
        car->hitParticle =
            engine::GameObject::Create("Hit", &root.GetTransform())->AddComponent<engine::ParticleSystem>(settings);
        car->exhaustParticle =
            engine::GameObject::Create("Exhaust", &root.GetTransform())->AddComponent<engine::ParticleSystem>(settings);
    });
}

// The shipped levels and tutorial in a small game scene: the camera looking down on the lot, the
// store with the car skin above, the game flow and level controller, the touch surface and the
// tutorial canvas with its pointer. The first frame has run: the start screen of level 1 is up.
class TutorialControllerTest : public ::testing::Test {
protected:
    TutorialControllerTest() {
        // The lot without scenery, obstacles or sound: the game says what it has not got.
        ExpectErrorLines("[AudioController]: Audio clip is null");
        ExpectErrorLines("[LevelController]: the selected environment skin has no environment");
        // The text stops inside the quoted pool name, so it names no single obstacle.
        ExpectErrorLines("[PoolManager] There's no attached prefab at pool: \"Obstacle_");
        // The start screen's tap at (540, 960) is the centre of this screen.
        engine::Screen::SetSize(1080, 1920);
        prefs = Velnora::PrefsSettings::FromContent(
            engine::ContentNode::LoadFile(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/settings.json", "settings.json"));
        prefs->Init();
        engine::GameObject::Create("Tween")->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
        engine::GameObject::Create("PoolManager")->AddComponent<Velnora::PoolManager>();
        Velnora::RegisterLevelContent(library);
        // Both content kinds are registered before the first LoadAsset of this fixture, and the
        // tutorial file loaded further down needs them as well.
        RegisterTutorialContent(library);
        // The three names have to match movableTemplates in the catalogue above, which refers to
        // the cars by these strings.
        library.RegisterTemplate(CarTemplate("Test/Car", 2));
        library.RegisterTemplate(CarTemplate("Test/Van", 3));
        library.RegisterTemplate(CarTemplate("Test/Bus", 4));
        levels = library.LoadAsset<Velnora::LevelDatabase>("level_database.json");

        auto* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        // The camera looks straight down, so up on the screen is +z on the lot. The direction
        // checks of the tests rely on it: an upward swipe has to give (0, 0, 1).
        cameraObject->GetTransform().SetEulerAngles({90, 0, 0});
        camera = cameraObject->AddComponent<engine::Camera>();
        cameraObject->AddComponent<CameraController>();
        {
            engine::Engine::ConstructionScope scope(engine);
            // The right side of an assignment is evaluated first, so the catalogue is parsed
            // before the Store object exists. The field is then set while the construction scope
            // is still open.
            engine::GameObject::Create("Store")->AddComponent<StoreController>()->storeDatabase =
                StoreDatabaseFromContent(engine::ContentNode::Parse(CATALOGUE, "store_database.json"), library);
        }
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        engine::GameObject::Create("Spawner")->AddComponent<LevelObjectsSpawner>();
        {
            engine::Engine::ConstructionScope scope(engine);
            engine::GameObject::Create("GameController")->AddComponent<GameController>()->levelDatabase = levels;
        }

        auto* surface = engine::GameObject::Create("TouchSurface");
        surface->AddComponent<engine::RectTransform>();
        surface->AddComponent<engine::Canvas>();
        auto* area = engine::GameObject::Create("TouchArea", &surface->GetTransform());
        auto* areaRect = area->AddComponent<engine::RectTransform>();
        // Anchors from (0, 0) to (1, 1) stretch the area over the whole surface, so a swipe can
        // begin over a car anywhere on the lot.
        areaRect->SetAnchorMin({0, 0});
        areaRect->SetAnchorMax({1, 1});
        // The image has alpha 0: it draws nothing and only gives the area a graphic to be touched.
        area->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
        area->AddComponent<UITouchHandler>();

        auto* tutorialObject = engine::GameObject::Create("TutorialCanvas");
        canvasRect = tutorialObject->AddComponent<engine::RectTransform>();
        canvas = tutorialObject->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(10);
        auto* pointerObject = engine::GameObject::Create("Pointer", &tutorialObject->GetTransform());
        pointerRect = pointerObject->AddComponent<engine::RectTransform>();
        // Both anchors sit in the lower-left corner, so the anchored position is measured from
        // there and can be compared directly with what ScreenToCanvasPosition returns.
        pointerRect->SetAnchorMin({0, 0});
        pointerRect->SetAnchorMax({0, 0});
        pointerRect->SetSizeDelta({120, 120});
        pointer = pointerObject->AddComponent<engine::Image>();
        // The pointer slides over the very car that has to be swiped, on a canvas sorted at 10. As
        // a raycast target it could take the touch meant for the touch area.
        pointer->SetRaycastTarget(false);
        pointer->SetColor({1, 1, 1, 0});
        tutorial = tutorialObject->AddComponent<TutorialController>();
        tutorial->database = library.LoadAsset<TutorialDatabase>("tutorial.json");
        tutorial->tutorialCanvas = canvas;
        tutorial->tutorialCanvasRect = canvasRect;
        tutorial->pointerImage = pointer;
        // The canvas starts disabled, so finding it enabled later shows that the tutorial switched
        // it on.
        canvas->SetEnabled(false);
        engine.RunFrame();
    }

    // Static, because it is called from the initialiser of `engine`, before the fixture is fully
    // constructed.
    static engine::EngineConfig Config(const TempFolder& data) {
        engine::EngineConfig config = TestConfig();
        config.dataFolder = data.Path();
        config.contentFolder = LOTBREAK_TEST_CONTENT_DIR;
        return config;
    }

    // The first tap of the start screen once the camera's zoom is over, then the reveal's second
    // until the tutorial begins.
    void StartPlay() {
        engine.RunSeconds(1.6);
        // Touch is switched on by hand, so the tap that follows does not depend on the scene
        // having enabled it by then.
        UITouchHandler::SetEnabled(true);
        Press({540, 960});
        Release({540, 960});
        engine.RunSeconds(1.1);
    }

    glm::vec2 ScreenPoint(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    // The point is raised by one unit before it is projected, since the pointer is expected above
    // the car and not at ground level. The result is in canvas units, ready to compare with the
    // pointer's anchored position.
    glm::vec2 CanvasPoint(glm::vec3 world) const {
        return TutorialController::ScreenToCanvasPosition(camera->WorldToScreenPoint(world + glm::vec3(0, 1, 0)));
    }

    void Press(glm::vec2 point) { PressFrame(engine, point); }
    void MoveTo(glm::vec2 point) { MoveFrame(engine, point); }
    void Release(glm::vec2 point) { ReleaseFrame(engine, point); }
    // A 150-pixel swipe over a car.
    void Swipe(MovableController& car, glm::vec2 direction) {
        // The start point is taken once, before the press. The car may begin to move in the middle
        // of the swipe, and the finger must not follow it.
        const glm::vec2 from = ScreenPoint(car.Position());
        Press(from);
        // Six moves of 25 pixels stand at 25, 50 and so on up to 150, which is also where the
        // finger is released.
        for (int frame = 1; frame <= 6; ++frame) MoveTo(from + direction * (25.0f * static_cast<float>(frame)));
        Release(from + direction * 150.0f);
    }

    // The index is the car's place in the spawner's list and must be valid, because the result is
    // dereferenced unchecked.
    static MovableController& Car(int index) { return *LevelObjectsSpawner::GetCar(index); }

    // The folder is declared before the engine, whose initialiser reads its path. Members are
    // destroyed in reverse order, so the folder also outlives the engine.
    TempFolder data;
    engine::Engine engine{Config(data)};
    std::unique_ptr<Velnora::PrefsSettings> prefs;
    Velnora::ContentLibrary library;
    std::shared_ptr<Velnora::LevelDatabase> levels;
    // These pointers refer to components in the engine's scene and are filled by the constructor.
    // The fixture does not own them.
    engine::Camera* camera = nullptr;
    engine::RectTransform* canvasRect = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* pointerRect = nullptr;
    engine::Image* pointer = nullptr;
    TutorialController* tutorial = nullptr;
};

// Screen directions, with y growing upwards.
constexpr glm::vec2 UP{0, 1}, DOWN{0, -1};

TEST_F(TutorialControllerTest, FirstLevelTeachesBothCarsStepByStep) {
    EXPECT_FALSE(TutorialController::Active());
    StartPlay();
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2);
    ASSERT_TRUE(TutorialController::Active());
    // Tutorials are found by the identity of the level object. This holds only if the tutorial
    // file and `levels` refer to the same database object in the library.
    EXPECT_EQ(TutorialController::Tutorial(), tutorial->database->GetTutorial(levels->GetLevel(0)));
    EXPECT_EQ(TutorialController::CurrentStepId(), 0);
    ASSERT_EQ(TutorialController::Steps().size(), 2u);
    EXPECT_EQ(TutorialController::Steps()[0].movable.Get(), &Car(0));
    EXPECT_EQ(TutorialController::Steps()[1].movable.Get(), &Car(1));
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_TRUE(Car(0).IsInteractable());
    EXPECT_FALSE(Car(1).IsInteractable());

    // Only the step's car can be touched, and only the step's direction moves it.
    Swipe(Car(1), DOWN);
    EXPECT_FALSE(Car(1).IsMoving());
    const glm::vec2 from = ScreenPoint(Car(0).Position());
    Press(from);
    // The finger goes 80 pixels the wrong way. The same distance upwards is accepted below, so it
    // is the direction that is refused and not the length.
    MoveTo(from + DOWN * 80.0f);
    EXPECT_FALSE(Car(0).IsMoving());
    EXPECT_EQ(TutorialController::CurrentStepId(), 0);
    // The same touch, turned the right way, is accepted.
    MoveTo(from + UP * 80.0f);
    EXPECT_TRUE(Car(0).IsMoving());
    EXPECT_EQ(Car(0).MovementDirection(), glm::vec3(0, 0, 1));
    // The step advances as soon as the swipe is accepted, while the finger is still down.
    EXPECT_EQ(TutorialController::CurrentStepId(), 1);
    Release(from + UP * 80.0f);
    // A reference is kept so that the later checks stay with this car, whatever its index in the
    // spawner's list becomes.
    MovableController& second = Car(1);
    // While the pointer fades the first car is still touchable, but a swipe of it does not count
    // for the second step.
    Swipe(Car(0), DOWN);
    // Down is the direction the second step asks for, so only the car is wrong here. The first car
    // keeps driving up and the step stays at 1.
    EXPECT_EQ(Car(0).MovementDirection(), glm::vec3(0, 0, 1));
    EXPECT_TRUE(TutorialController::Active());
    EXPECT_EQ(TutorialController::CurrentStepId(), 1);

    // The pointer fades out, then the next car becomes the touchable one.
    EXPECT_FALSE(second.IsInteractable());
    engine.RunSeconds(0.6);
    EXPECT_TRUE(second.IsInteractable());
    EXPECT_FALSE(Car(0).IsInteractable());

    Swipe(second, DOWN);
    EXPECT_TRUE(second.IsMoving());
    EXPECT_EQ(second.MovementDirection(), glm::vec3(0, 0, -1));
    // The tutorial ends with the last accepted swipe and not with the last fade: it is inactive
    // and the step is -1 while the canvas is still enabled.
    EXPECT_FALSE(TutorialController::Active());
    EXPECT_EQ(TutorialController::CurrentStepId(), -1);
    // Swipes of the tutorial do not make the level replayable.
    EXPECT_FALSE(UITouchHandler::CanReplay());
    // The canvas goes away with the pointer's last fade, and every car is touchable again.
    EXPECT_TRUE(canvas->Enabled());
    engine.RunSeconds(0.6);
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_TRUE(Car(0).IsInteractable());
    EXPECT_TRUE(second.IsInteractable());
}

// Follows one pointer cycle by its times: faded in at 0.5 s, at the front bumper by 2.05 s, faded
// out at 2.6 s and back at the start by 4.1 s.
TEST_F(TutorialControllerTest, PointerSlidesAlongTheCarInTheSwipeDirection) {
    StartPlay();
    ASSERT_TRUE(TutorialController::Active());
    // Step 0 asks for an upward swipe of a car facing up: back bumper to front bumper.
    const glm::vec2 back = CanvasPoint(Car(0).BackPosition());
    const glm::vec2 front = CanvasPoint(Car(0).ForwardPosition());
    // The two ends must lie well apart, otherwise a check within one unit could not tell the start
    // of the slide from its end.
    ASSERT_GT(front.y, back.y + 50.0f);
    // Returns an AssertionResult instead of a bool, so that a failure prints both points.
    auto near = [](glm::vec2 a, glm::vec2 b) {
        return ::testing::AssertionResult(glm::distance(a, b) < 1.0f)
               << "(" << a.x << ", " << a.y << ") against (" << b.x << ", " << b.y << ")";
    };
    EXPECT_TRUE(near(pointerRect->AnchoredPosition(), back));
    engine.RunSeconds(0.5);
    EXPECT_NEAR(pointer->GetColor().a, 1.0f, 0.05f);
    engine.RunSeconds(1.55);
    EXPECT_TRUE(near(pointerRect->AnchoredPosition(), front));
    engine.RunSeconds(0.55);
    EXPECT_NEAR(pointer->GetColor().a, 0.0f, 0.05f);
    // A cycle lasts 4 s: the pointer is back at the start and fading in again.
    engine.RunSeconds(1.5);
    // The waits add up to 4.1 s, just past one cycle. The pointer stands at the back bumper while
    // it fades in, so the position can be checked this early in the second round.
    EXPECT_TRUE(near(pointerRect->AnchoredPosition(), back));
    // The animation is still alive after a full cycle, so it loops and does not end after one
    // pass.
    EXPECT_NE(TutorialController::PointerCase(), nullptr);
}

TEST_F(TutorialControllerTest, LevelWithoutATutorialLeavesEveryCarTouchable) {
    StartPlay();
    ASSERT_TRUE(TutorialController::Active());
    // The level is replaced in the middle of the first step, without going through the game flow.
    // All the tutorial's state has to be gone when the call returns, since no frame runs before
    // the checks.
    LevelController::InitLevel(*levels->GetLevel(1));
    EXPECT_FALSE(TutorialController::Active());
    EXPECT_EQ(TutorialController::Tutorial(), nullptr);
    EXPECT_EQ(TutorialController::CurrentStepId(), -1);
    EXPECT_TRUE(TutorialController::Steps().empty());
    EXPECT_FALSE(canvas->Enabled());
    for (MovableController* car : LevelObjectsSpawner::Movables()) EXPECT_TRUE(car->IsInteractable());
    // The pointer loop of the first level is over.
    const glm::vec2 parked = pointerRect->AnchoredPosition();
    // 4.5 s is longer than the pointer's 4 s cycle.
    engine.RunSeconds(4.5);
    EXPECT_EQ(pointerRect->AnchoredPosition(), parked);

    // Building the first level again starts its tutorial from the beginning.
    LevelController::InitLevel(*levels->GetLevel(0));
    // No frame has run since InitLevel, so the tutorial starts within that call.
    EXPECT_TRUE(TutorialController::Active());
    EXPECT_EQ(TutorialController::CurrentStepId(), 0);
    EXPECT_TRUE(canvas->Enabled());
}

TEST(TutorialControllerApprove, SwipesAreClassifiedByTheirLongerComponent) {
    struct Case {
        glm::vec2 inputDelta;  // press point minus current point
        Direction expected;
    };
    // The delta runs from the finger back to the press point, so its signs are opposite to the
    // movement: (10, 60) is a finger that went down. (0, 0) has equal parts, counts as vertical
    // and comes out as Top.
    const Case cases[] = {
        {{-80, -30}, Direction::Right},                                  // finger right 80, up 30
        {{80, 30}, Direction::Left},    {{-100, -100}, Direction::Top},  // equal parts count as vertical
        {{10, 60}, Direction::Down},    {{0, 0}, Direction::Top},       {{30, -60}, Direction::Top},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialController::Classify(c.inputDelta), c.expected)
            << "delta (" << c.inputDelta.x << ", " << c.inputDelta.y << ")";
    // Nothing is approved while no tutorial runs.
    engine::Engine engine{TestConfig()};
    // The delta is the one classified as Right above, so the refusal is due to the idle tutorial
    // and not to an unclear swipe.
    EXPECT_FALSE(TutorialController::Approve({-80, -30}));
}

// Tutorial files against the shipped levels.
class TutorialDatabaseContent : public ::testing::Test {
protected:
    // Registering the level content is enough, because Parse calls TutorialDatabase::FromContent
    // itself and does not load the tutorial through the library.
    TutorialDatabaseContent() { Velnora::RegisterLevelContent(library); }

    // Wraps a JSON array of tutorials in a complete document named tutorial.json, the name that
    // content errors then report. Level names are resolved through `library`, and a bad entry
    // leaves as an engine::ContentError.
    std::shared_ptr<TutorialDatabase> Parse(const std::string& tutorials) {
        return TutorialDatabase::FromContent(
            engine::ContentNode::Parse(R"({"kind": "TutorialDatabase", "levelDatabase": "level_database.json",
                                          "tutorials": )" +
                                           tutorials + "}",
                                       "tutorial.json"),
            library);
    }

    // The lambda is called on the spot, so the engine is constructed with the content folder
    // already set.
    engine::Engine engine{[] {
        engine::EngineConfig config = TestConfig();
        config.contentFolder = LOTBREAK_TEST_CONTENT_DIR;
        return config;
    }()};
    Velnora::ContentLibrary library;
};

TEST_F(TutorialDatabaseContent, FindsTheFirstTutorialOfALevelByIdentity) {
    auto database = Parse(R"([{"level": "level_002", "steps": [{"carId": 1, "direction": "Right"}]},
                              {"level": "level_002", "steps": []}])");
    // Loaded through the same library that Parse used, so these are the level objects the
    // tutorials point to. Index 1 is level_002.
    auto levels = library.LoadAsset<Velnora::LevelDatabase>("level_database.json");
    const TutorialInfo* found = database->GetTutorial(levels->GetLevel(1));
    ASSERT_NE(found, nullptr);
    // Compares addresses: the first of the two entries for level_002 must win. The second has no
    // steps, so the step count below tells them apart as well.
    EXPECT_EQ(found, &database->tutorials[0]);
    EXPECT_EQ(found->StepsCount(), 1);
    EXPECT_EQ(found->GetStep(0).CarId(), 1);
    EXPECT_EQ(found->GetStep(0).Direction(), Direction::Right);
    EXPECT_EQ(database->GetTutorial(levels->GetLevel(0)), nullptr);
    // A level of the same name but another object has no tutorial.
    Velnora::Level stranger;
    stranger.SetName("level_002");
    EXPECT_EQ(database->GetTutorial(&stranger), nullptr);
}

TEST_F(TutorialDatabaseContent, BadEntriesNameTheirField) {
    struct Case {
        const char* tutorials;
        const char* field;
    };
    // Each entry has one fault: an unknown level, a direction called Up where the name is Top, and
    // car ids on either side of the range. The first level has two cars, so 0 and 1 are valid
    // while 2 and -1 are not.
    const Case cases[] = {
        {R"([{"level": "level_404", "steps": []}])", "tutorials[0].level"},
        {R"([{"level": "level_001", "steps": [{"carId": 0, "direction": "Up"}]}])", "tutorials[0].steps[0].direction"},
        {R"([{"level": "level_001", "steps": [{"carId": 2, "direction": "Top"}]}])", "tutorials[0].steps[0].carId"},
        {R"([{"level": "level_001", "steps": [{"carId": -1, "direction": "Top"}]}])", "tutorials[0].steps[0].carId"},
    };
    for (const Case& c : cases) {
        try {
            Parse(c.tutorials);
            // Reached only when Parse returns normally. An exception of another type is not caught
            // here and fails the test too.
            ADD_FAILURE() << c.tutorials << " was accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "tutorial.json");
            EXPECT_EQ(error.Field(), c.field) << error.what();
        }
    }
}

}  // namespace
