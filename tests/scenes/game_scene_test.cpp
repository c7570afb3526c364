/*
 * Runs the game as it is shipped, from the start-up scene to the last level, and checks that
 * content, scene and rules fit together. GameSceneTest boots the game once per test and offers
 * taps, swipes and ClearLevel, which plays the solver's plan on the lot and compares the lot with
 * the plan after each swipe. Several tests instantiate the store's templates and check the layers,
 * tags and parts the game relies on. Most state is read from static accessors, and the log is
 * cleared before the boot so that error lines can be checked at the end. The last tests feed
 * broken content and expect an error naming file and field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "ads/ads_manager.h"
#include "gameplay/lot_view.h"
#include "core/audio_controller.h"
#include "core/pool_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/input/execute_events.h"
#include "engine/input/input.h"
#include "engine/input/pointer_event_data.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/content.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_controller.h"
#include "gameplay/scene_contract.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/obstacle.h"
#include "level/obstacle_data.h"
#include "level/swipe_solver.h"
#include "presentation/camera_controller.h"
#include "presentation/coins_rain.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_prop.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/game_ui_controller.h"
#include "presentation/tutorial_controller.h"
#include "presentation/ui_controller.h"
#include "scenes/game_content.h"
#include "scenes/game_scene.h"
#include "scenes/skin_styles.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_controller.h"
#include "store/store_database.h"
#include "test_support.h"

namespace {

// Gives each test its own data folder, so saved progress and coins do not carry over from one test
// to the next.
engine::EngineConfig SceneConfig(const TempFolder& data) {
    engine::EngineConfig config = TestConfig();
    config.dataFolder = data.Path();
    return config;
}

// Returns the texts themselves and not a count, so that a comparison with an empty list prints the
// offending lines when it fails.
std::vector<std::string> ErrorLines() {
    std::vector<std::string> errors;
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    return errors;
}

// The world box of a box collider on an object turned by whole quarter turns.
struct WorldBox {
    glm::vec3 min, max;
};
WorldBox BoxOf(const engine::BoxCollider& box) {
    const engine::Transform& t = box.GetTransform();
    // The collider's centre is scaled, then turned, then moved, which takes it from the object's
    // own space into the world.
    const glm::vec3 centre = t.Position() + t.Rotation() * (box.Center() * t.LossyScale());
    // Turning the size by a quarter turn only swaps axes and signs: (4, 1, 1) about y becomes (1,
    // 1, -4), and abs makes it a size again. At other angles the result would not be the box's
    // extent.
    const glm::vec3 half = glm::abs(t.Rotation() * (box.Size() * t.LossyScale())) * 0.5f;
    return {centre - half, centre + half};
}

// Filters by the product's type and then by its class. A product of the right type but another
// class is left out, so the callers' check of the count would notice it. The pointers belong to
// the store database and keep its order.
template <class T>
std::vector<T*> ProductsOf(StoreProductType type) {
    std::vector<T*> found;
    for (const auto& product : StoreController::Database().products)
        if (product->Type() == type)
            if (auto* typed = dynamic_cast<T*>(product.get())) found.push_back(typed);
    return found;
}

}  // namespace

// The game as the executable runs it: the start-up scene, one frame, then the game scene. With
// `savedCoins` the device holds that balance before the game scene comes.
class GameSceneTest : public ::testing::Test {
protected:
    explicit GameSceneTest(std::optional<int> savedCoins = std::nullopt) {
        // The log is shared, so lines from earlier tests and from the engine's construction are
        // dropped here. ErrorLines then covers the boot and what follows.
        engine::Log::Clear();
        BootGame(engine, library, [&] {
            if (savedCoins) GameController::SetCoinsCount(*savedCoins);
        });
    }

    // The database the running game holds. Levels are compared by address in the tests, so a
    // separately loaded one would not do.
    const Velnora::LevelDatabase& Database() const { return *GameController::LevelDatabase(); }

    // Press and release get a frame each, so the game sees the finger down before it sees it
    // lifted.
    void Tap(glm::vec2 at) {
        engine::Input::QueuePointerPressed(engine::Input::MOUSE_POINTER_ID, at);
        engine.RunFrame();
        engine::Input::QueuePointerReleased(engine::Input::MOUSE_POINTER_ID, at);
        engine.RunFrame();
    }

    // A 150-pixel drag over the car along the world direction `direction` (an axis of the lot).
    void Swipe(const MovableController& car, glm::vec3 direction) {
        // Aims half a unit above the car's position, at its body. The point is taken once, so the
        // finger's path does not follow a car that has started to move.
        const glm::vec3 screen =
            CameraController::MainCamera()->WorldToScreenPoint(car.Position() + glm::vec3(0, 0.5f, 0));
        glm::vec2 at{screen.x, screen.y};
        // World x becomes screen x and world z becomes screen y, 25 pixels a frame for six frames.
        // This works because the camera looks down on the lot with +z pointing up the screen.
        const glm::vec2 step = glm::vec2(direction.x, direction.z) * 25.0f;
        engine::Input::QueuePointerPressed(engine::Input::MOUSE_POINTER_ID, at);
        engine.RunFrame();
        for (int i = 0; i < 6; ++i) {
            at += step;
            engine::Input::QueuePointerMoved(engine::Input::MOUSE_POINTER_ID, at);
            engine.RunFrame();
        }
        engine::Input::QueuePointerReleased(engine::Input::MOUSE_POINTER_ID, at);
        engine.RunFrame();
    }

    // Waits until the barrier's arm has just moved into that state (it then keeps still for seconds).
    bool WaitForArm(const Velnora::Level& level, int barrier, bool shut) {
        // Starting from the present state makes the loop wait for a change. An arm that is already
        // where it is wanted might leave that state at any moment, so its next full turn is
        // awaited. The wait is limited to 600 frames.
        bool last = LotView::ArmShut(level, barrier);
        for (int frame = 0; frame < 10 * 60; ++frame) {
            engine.RunFrame();
            const bool now = LotView::ArmShut(level, barrier);
            if (now != last && now == shut) return true;
            last = now;
        }
        return false;
    }

    // Plays the solver's swipes on the level on screen; after each one the lot must stand exactly
    // as the solver says (the car slid to its cell, or is on its way out). True once the level is won.
    bool ClearLevel() {
        const Velnora::Level& level = *LevelController::CurrentLevel();
        const Lot lot(level);
        SwipeSolverOptions options;
        // Any solution will do, so the search is not asked for the shortest one.
        options.shortest = false;
        const SwipeSolution solution = SolveSwipes(lot, lot.Start(), options);
        if (!solution.solved) return false;
        // The planned state, moved on by each swipe in step with the real lot.
        Lot::State expected = lot.Start();
        for (std::size_t k = 0; k < solution.swipes.size(); ++k) {
            // The leading :: is needed because inside this class Swipe means the member function.
            const ::Swipe& swipe = solution.swipes[k];
            // A barrier number of 0 or more means that the swipe counts on the state of that arm.
            // It must be shut when the plan does not have it open, hence the negation.
            if (swipe.barrier >= 0 && !WaitForArm(level, swipe.barrier, !swipe.barrierOpen)) {
                ADD_FAILURE() << "barrier " << swipe.barrier << " never moved";
                return false;
            }
            MovableController* car = LotView::Car(level, swipe.car);
            if (!car) return false;
            const glm::vec3 forward = car->GetTransform().Forward();
            // Snaps the car's heading to an exact axis, so that rounding in its rotation does not
            // slant the swipe: (0.999, 0, 0.01) becomes (1, 0, 0).
            const glm::vec3 axis = std::abs(forward.x) > 0.5f ? glm::vec3(forward.x > 0 ? 1 : -1, 0, 0)
                                                              : glm::vec3(0, 0, forward.z > 0 ? 1 : -1);
            Swipe(*car, swipe.forwards ? axis : -axis);
            lot.Apply(expected, swipe);
            // Waits until the lot is at rest, for at most 240 frames. A car observed halfway would
            // not match the plan.
            for (int frame = 0; frame < 240 && LotView::Busy(); ++frame) engine.RunFrame();
            Lot::State now;
            LotView::Observe(lot, level, now);
            // The whole state is compared, so a swipe that disturbed another car is caught as
            // well.
            if (now != expected) {
                ADD_FAILURE() << "car " << swipe.car << " (move " << k << ")"
                              << (swipe.forwards ? " forwards" : " backwards")
                              << (swipe.leaves ? " should leave" : " should slide " + std::to_string(swipe.cells))
                              << "; it stands " << static_cast<int>(now[static_cast<std::size_t>(swipe.car)])
                              << " instead of " << static_cast<int>(expected[static_cast<std::size_t>(swipe.car)])
                              << " cells from its place";
                return false;
            }
        }
        // The win stage may come some time after the last swipe, so it is awaited for up to 600
        // frames.
        for (int frame = 0; frame < 600 && !GameController::WinStage(); ++frame) engine.RunFrame();
        return GameController::WinStage();
    }

    // The engine's initialiser reads the folder's path, so the folder has to be declared first. It
    // is also destroyed after the engine.
    TempFolder data;
    engine::Engine engine{SceneConfig(data)};
    Velnora::ContentLibrary library;
};

TEST_F(GameSceneTest, BootsIntoTheStartScreenOfTheFirstLevel) {
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
    EXPECT_TRUE(GameController::StartStage());
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_EQ(GameController::ActualLevelId(), 0);
    ASSERT_NE(LevelController::CurrentLevel(), nullptr);
    // Compares addresses: the level on screen must be the database's own object and not a copy.
    EXPECT_EQ(LevelController::CurrentLevel(), Database().levels[0].get());
    ASSERT_NE(LevelController::Environment(), nullptr);

    engine::Camera* camera = CameraController::MainCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->GetGameObject().CompareTag(engine::Camera::MAIN_CAMERA_TAG));
    EXPECT_EQ(engine::Camera::Main(), camera);
    EXPECT_NEAR(CameraController::Euler().x, GameScene::CAMERA_PITCH, 1e-3f);
    EXPECT_LT(CameraController::Forward().y, 0.0f);

    EXPECT_NE(UIController::instance, nullptr);
    EXPECT_NE(UIController::GameUI(), nullptr);
    EXPECT_NE(UIController::BlackFadePanel(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<UITouchHandler>(), nullptr);
    EXPECT_NE(TutorialController::TutorialCanvas(), nullptr);
    EXPECT_NE(TutorialController::PointerImage(), nullptr);
    EXPECT_NE(Velnora::PoolManager::GetPoolByName(CoinsRain::COINS_POOL_NAME), nullptr);
    // The first level carries the tutorial.
    ASSERT_NE(TutorialController::Database(), nullptr);
    EXPECT_NE(TutorialController::Database()->GetTutorial(Database().levels[0].get()), nullptr);
    // The initialiser survived the load.
    EXPECT_NE(engine.Find("Initialiser"), nullptr);

    // After the start-up zoom the start panel lies on the lot and waits for the first tap.
    engine.RunSeconds(2.0);
    EnvironmentStartPanel* start = LevelController::Environment()->EnvironmentStartPanel();
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->startCanvas->GetGameObject().ActiveInHierarchy());
    EXPECT_TRUE(UITouchHandler::Enabled());
    EXPECT_TRUE(GameController::StartStage());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

TEST_F(GameSceneTest, EveryCarTemplateOfEverySkinIsAKinematicCarOnLayerEight) {
    const auto skins = ProductsOf<CarSkinProduct>(StoreProductType::CharacterSkin);
    ASSERT_EQ(skins.size(), 9u);
    for (CarSkinProduct* skin : skins) {
        // Each skin is checked with each kind of car, because a player can combine any car skin
        // with any level.
        for (int kind = 0; kind < Database().MovableObjectsCount(); ++kind) {
            // `at` throws when a skin lists fewer templates than there are kinds, which fails the
            // test.
            SCOPED_TRACE(skin->movableTemplates.at(static_cast<std::size_t>(kind)));
            engine::TemplateRef recipe = skin->GetMovableObject(Database().GetMovableObject(kind)->shopIndex);
            ASSERT_NE(recipe, nullptr);
            engine::GameObject* car = engine::Instantiate(recipe);
            EXPECT_EQ(car->Layer(), 8);
            auto* body = car->GetComponent<engine::Rigidbody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->IsKinematic());
            auto* box = car->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->IsTrigger());
            const glm::ivec2 footprint = Database().GetMovableObject(kind)->Size();
            EXPECT_LT(box->Size().z, static_cast<float>(footprint.y));
            // The collider must be shorter than the car's cells, so that cars parked end to end do
            // not touch, but by less than half a unit. For a car of 2 cells its length lies
            // between 1.5 and 2.
            EXPECT_GT(box->Size().z, static_cast<float>(footprint.y) - 0.5f);

            auto* controller = car->GetComponent<MovableController>();
            ASSERT_NE(controller, nullptr);
            EXPECT_GT(controller->acceleration, 0.0f);
            EXPECT_GT(controller->maxSpeed, 0.0f);
            ASSERT_NE(controller->collidablePart, nullptr);
            EXPECT_NEAR(controller->collidablePart->LocalEulerAngles().y, 90.0f, 1e-3f);
            ASSERT_NE(controller->movableRenderer, nullptr);
            ASSERT_NE(controller->movableRenderer->SharedMesh(), nullptr);
            EXPECT_GT(controller->movableRenderer->SharedMesh()->TriangleCount(), 0u);
            const auto& material = controller->movableRenderer->SharedMaterial();
            ASSERT_NE(material, nullptr);
            EXPECT_TRUE(material->HasProperty("_Albedo"));
            EXPECT_TRUE(material->HasProperty("_GrayscaleIntensity"));
            ASSERT_NE(controller->hitParticle, nullptr);
            ASSERT_NE(controller->exhaustParticle, nullptr);
            EXPECT_FALSE(controller->hitParticle->IsPlaying());
            EXPECT_FALSE(controller->exhaustParticle->IsPlaying());
            // Removed at once, so the next template is checked without this car in the scene.
            engine.DestroyImmediate(*car);
        }
    }
}

TEST_F(GameSceneTest, EveryEnvironmentSkinCarriesItsSceneryPanelsAndObstacles) {
    const auto skins = ProductsOf<EnvironmentSkinProduct>(StoreProductType::EnvironmentSkin);
    ASSERT_EQ(skins.size(), 9u);
    for (EnvironmentSkinProduct* skin : skins) {
        SCOPED_TRACE(skin->skinTemplate);
        ASSERT_NE(skin->SkinTemplate(), nullptr);
        engine::GameObject* root = engine::Instantiate(skin->SkinTemplate());
        auto* env = root->GetComponent<EnvironmentController>();
        ASSERT_NE(env, nullptr);
        for (engine::Transform* piece :
             {env->topEnvironment, env->rightEnvironment, env->bottomEnvironment, env->leftEnvironment, env->leftBorder,
              env->topBorder, env->rightBorder, env->bottomBorder, env->topRoad, env->rightRoad, env->bottomRoad,
              env->leftOutRoad, env->leftOutRoadEndPoint, env->bottomRoadEndPoint, env->rightRoadEndPoint,
              env->topRoadEndPoint, env->bottomParking, env->middleParking, env->topParking})
            EXPECT_NE(piece, nullptr);
        for (engine::Transform* road : {env->topRoad, env->rightRoad, env->bottomRoad, env->leftOutRoad}) {
            auto* trigger = road->GetGameObject().GetComponent<engine::BoxCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->IsTrigger());
        }
        ASSERT_NE(env->parkingPatternMaterial, nullptr);
        EXPECT_TRUE(env->parkingPatternMaterial->HasProperty("_Tiling"));
        EXPECT_TRUE(env->parkingPatternMaterial->HasProperty("_BlendCoef"));

        int floors = 0, props = 0, sceneryRenderers = 0;
        for (auto* collider : root->GetComponentsInChildren<engine::Collider>(true)) {
            engine::GameObject& object = collider->GetGameObject();
            // Exactly one solid collider may carry the Floor tag. Triggers with that tag are not
            // counted.
            if (object.CompareTag("Floor") && !collider->IsTrigger()) ++floors;
            // Whatever has a collider on layer 13 must also be an EnvironmentProp, and a skin
            // needs at least three of them.
            if (object.Layer() == 13) {
                EXPECT_NE(object.GetComponent<EnvironmentProp>(), nullptr) << object.Name();
                ++props;
            }
        }
        for (auto* renderer : root->GetComponentsInChildren<engine::MeshRenderer>(true))
            if (renderer->SharedMesh() && renderer->SharedMesh()->TriangleCount() > 0) ++sceneryRenderers;
        EXPECT_EQ(floors, 1);
        EXPECT_GE(props, 3);
        EXPECT_GE(sceneryRenderers, 10);
        ASSERT_NE(env->coinsGatherTrigger, nullptr);
        EXPECT_TRUE(env->coinsGatherTrigger->IsTrigger());
        EXPECT_TRUE(env->coinsGatherTrigger->GetGameObject().CompareTag("CoinsGatherPoint"));

        ASSERT_NE(env->EnvironmentStartPanel(), nullptr);
        EnvironmentWinPanel* win = env->EnvironmentWinPanel();
        ASSERT_NE(win, nullptr);
        ASSERT_NE(win->getX3Button, nullptr);
        EXPECT_EQ(win->getX3Button->GetGameObject().Layer(), 10);
        EXPECT_TRUE(win->getX3Button->GetGameObject().CompareTag("WorldSpaceButton"));
        // The panel must refer to the collider on the button's own object, since that is what a
        // touch ray is compared with in the bonus button test.
        EXPECT_EQ(win->buttonCollider, win->getX3Button->GetGameObject().GetComponent<engine::BoxCollider>());
        engine.DestroyImmediate(*root);

        // Set by any kind with a moving part. Each skin must have at least one, otherwise the
        // checks of the arm below would be passed over without notice.
        bool movingObstacle = false;
        for (int kind = 0; kind < Database().ObstaclesCount(); ++kind) {
            engine::TemplateRef recipe = skin->GetObstacleObject(Database().GetObstacle(kind)->shopIndex);
            ASSERT_NE(recipe, nullptr);
            engine::GameObject* object = engine::Instantiate(recipe);
            EXPECT_EQ(object->Layer(), 9);
            // The layer is checked on each part with a collider and not just on the root.
            for (auto* collider : object->GetComponentsInChildren<engine::Collider>(true))
                EXPECT_EQ(collider->GetGameObject().Layer(), 9);
            auto* obstacle = object->GetComponent<ObstacleController>();
            ASSERT_NE(obstacle, nullptr);
            EXPECT_NE(obstacle->collidablePart, nullptr);
            if (obstacle->isMoving) {
                movingObstacle = true;
                ASSERT_NE(obstacle->movablePart, nullptr);
                ASSERT_NE(obstacle->blockingCollider, nullptr);
                // The arm opens (a step that frees the way) and closes again, to another place.
                const auto& steps = obstacle->movementData;
                EXPECT_TRUE(
                    std::any_of(steps.begin(), steps.end(), [](const MovementData& d) { return d.isInteractable; }));
                EXPECT_TRUE(
                    std::any_of(steps.begin(), steps.end(), [](const MovementData& d) { return !d.isInteractable; }));
                // Compares the steps with the first one: if all had the same position, the arm
                // would change its state without moving.
                EXPECT_TRUE(std::any_of(steps.begin(), steps.end(),
                                        [&](const MovementData& d) { return d.position != steps.front().position; }));
            }
            engine.DestroyImmediate(*object);
        }
        EXPECT_TRUE(movingObstacle);
    }
}

// A touch on the win screen presses the bonus button exactly where its picture is: the touch ray
// is cast at points across the picture and beside it.
TEST_F(GameSceneTest, TheBonusButtonIsHitOnItsPictureAndNowhereElse) {
    EnvironmentWinPanel* win = LevelController::Environment()->EnvironmentWinPanel();
    // The panel is opened directly, without winning the level, and given a second to settle before
    // its corners are read.
    win->Show(*LevelController::CurrentLevel());
    win->ShowButtons();
    engine.RunSeconds(1.0);
    const auto corners = win->getX3Button->GetComponent<engine::RectTransform>()->GetWorldCorners();
    engine::Camera* camera = CameraController::MainCamera();
    struct Case {
        const char* name;
        glm::vec2 at;  // fractions of the picture's width and height from its lower-left corner
        bool hits;
    };
    for (const Case c : {Case{"lower edge", {0.5f, 0.1f}, true}, Case{"middle", {0.5f, 0.5f}, true},
                         Case{"upper edge", {0.5f, 0.9f}, true}, Case{"left end", {0.05f, 0.5f}, true},
                         Case{"right end", {0.95f, 0.5f}, true}, Case{"below", {0.5f, -0.3f}, false},
                         Case{"above", {0.5f, 1.3f}, false}}) {
        SCOPED_TRACE(c.name);
        // Walks from the lower-left corner along the bottom edge and the left edge. (0.5, 0.1) is
        // the middle of the picture a tenth of the way up, while -0.3 and 1.3 lie below and above
        // it.
        const glm::vec3 world = corners[0] + (corners[3] - corners[0]) * c.at.x + (corners[1] - corners[0]) * c.at.y;
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        engine::RaycastHit hit;
        // The hit is read only when the ray has struck something, because && stops at the first
        // false. Striking another object on the button layer does not count.
        const bool hits =
            engine::Physics::Raycast(camera->ScreenPointToRay({screen.x, screen.y}), engine::Physics::MAX_RAY_DISTANCE,
                                     SceneContract::WORLD_SPACE_BUTTONS_LAYER_MASK, hit) &&
            hit.gameObject == &win->getX3Button->GetGameObject();
        EXPECT_EQ(hits, c.hits);
    }
}

// One click on a HUD button is one action: one button sound, and for the skip one video asked for.
TEST_F(GameSceneTest, EachHudButtonClickActsOnce) {
    engine.RunSeconds(2.0);  // the first ads are loaded
    Tap({540.0f, 960.0f});   // play starts
    engine.RunSeconds(1.5);
    int videosShown = 0;
    // The handler refers to a local variable and the event is static, so it has to be removed at
    // the end of the test.
    const auto videos = AdsManager::OnRewardedAdDisplayedEvent.Add([&] { ++videosShown; });
    // Counts the sources now playing the button clip, so a click handled twice would show as 2.
    const auto buttonSounds = [&] {
        int playing = 0;
        for (auto* source : engine.FindObjectsOfType<engine::AudioSource>(true))
            playing += source->IsPlaying() && source->Clip() == Velnora::AudioController::Sounds().buttonSound;
        return playing;
    };
    struct Case {
        const char* name;
        engine::Button* button;
        int videos;
    };
    GameUIController* hud = UIController::GameUI();
    for (const Case c : {Case{"replay", hud->replayButton, 0}, Case{"skip", hud->skipButton, 1}}) {
        SCOPED_TRACE(c.name);
        engine.RunSeconds(1.0);  // the last case's sound has ended
        ASSERT_EQ(buttonSounds(), 0);
        // The replay button does nothing unless a move was made, so replaying is allowed by hand
        // for each case.
        UITouchHandler::SetCanReplay(true);
        videosShown = 0;
        engine::BaseEventData submit;
        // Submits to the button object directly. What is tested is the action behind the button,
        // not whether a touch finds it.
        engine::ExecuteEvents::Execute(&c.button->GetGameObject(), submit, &engine::ISubmitHandler::OnSubmit);
        EXPECT_EQ(buttonSounds(), 1);
        EXPECT_EQ(videosShown, c.videos);
    }
    AdsManager::OnRewardedAdDisplayedEvent.Remove(videos);
}

// The HUD's coin counter shows the balance saved on the device as soon as the game is on screen.
class GameSceneSavedCoinsTest : public GameSceneTest {
protected:
    // Passes 123 to the base fixture, which stores the balance during the boot, ahead of the game
    // scene. The test then expects 123 on the counter and 137 after 14 more.
    GameSceneSavedCoinsTest() : GameSceneTest(123) {}
};

TEST_F(GameSceneSavedCoinsTest, TheHudShowsTheSavedBalanceFromTheStart) {
    EXPECT_EQ(UIController::GameUI()->coinsAmountText->GetText(), "123");
    GameController::CollectCoins(14);
    EXPECT_EQ(UIController::GameUI()->coinsAmountText->GetText(), "137");
}

// The barrier of a skin on the lot: its arm slides open, freeing the way, and shut again.
TEST_F(GameSceneTest, TheBarrierArmOpensAndCloses) {
    auto* skin =
        dynamic_cast<EnvironmentSkinProduct*>(StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin));
    ASSERT_NE(skin, nullptr);
    const ::Obstacle* kind = Database().FindObstacle("Barrier");
    ASSERT_NE(kind, nullptr);
    // Placed by hand at cell (2, 2) with an angle of 90, independent of the level on screen.
    const Velnora::ObstacleData placed{kind, {2, 2}, 90};
    engine::GameObject* object = engine::Instantiate(skin->GetObstacleObject(kind->shopIndex));
    auto* barrier = object->GetComponent<ObstacleController>();
    barrier->Init(placed);
    std::set<bool> blocking;
    std::set<float> armX;
    // 480 frames are enough for the arm to be seen in both states and in between.
    for (int frame = 0; frame < 8 * 60; ++frame) {
        engine.RunFrame();
        blocking.insert(barrier->blockingCollider->Enabled());
        // Rounded to tenths, so that tiny differences do not fill the set and the end positions
        // can be looked up exactly. A rounded -0.0 counts as 0.0 in the set.
        armX.insert(std::round(barrier->movablePart->LocalPosition().x * 10.0f) / 10.0f);
    }
    EXPECT_EQ(blocking, (std::set<bool>{false, true}));
    EXPECT_TRUE(armX.contains(0.0f));
    EXPECT_TRUE(armX.contains(-1.0f));
    EXPECT_GT(armX.size(), 2u);  // it slides, it does not jump
    // The controller is disabled before its object is destroyed, the reverse of the Init above.
    barrier->Disable();
    engine.DestroyImmediate(*object);
}

// For every lot size the shipped levels use: each edge has its trigger just outside it, reaching
// past both corners, so a car leaving by any edge meets one and none can slip out between them;
// every end point is off screen in the menu view and in the game view.
TEST_F(GameSceneTest, RoadTriggersFollowTheLotAndEndPointsLieOffScreen) {
    EnvironmentController* env = LevelController::Environment();
    ASSERT_NE(env, nullptr);
    // A set, so each lot size is tested once however many levels share it.
    std::set<std::pair<int, int>> sizes;
    for (const auto& level : Database().levels) sizes.insert({level->size.x, level->size.y});
    ASSERT_GE(sizes.size(), 2u);
    for (auto [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        // A bare level with nothing but a size, so the result depends on the lot's dimensions
        // alone.
        Velnora::Level level;
        level.size = {width, height};
        env->Init(level, false);
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const WorldBox top = BoxOf(*env->topRoad->GetGameObject().GetComponent<engine::BoxCollider>());
        const WorldBox right = BoxOf(*env->rightRoad->GetGameObject().GetComponent<engine::BoxCollider>());
        const WorldBox bottom = BoxOf(*env->bottomRoad->GetGameObject().GetComponent<engine::BoxCollider>());
        const WorldBox left = BoxOf(*env->leftOutRoad->GetGameObject().GetComponent<engine::BoxCollider>());
        // Outside the lot, close enough that a car crossing the edge touches it.
        EXPECT_GT(top.min.z, h);
        EXPECT_LT(top.min.z, h + 0.5f);
        EXPECT_LT(bottom.max.z, 0.0f);
        EXPECT_GT(bottom.max.z, -0.5f);
        EXPECT_GT(right.min.x, w);
        EXPECT_LT(right.min.x, w + 0.5f);
        EXPECT_LT(left.max.x, 0.0f);
        EXPECT_GT(left.max.x, -0.5f);
        // Along the whole edge and past its corners.
        for (const WorldBox& box : {top, bottom}) {
            // Reaching a quarter of a unit past each corner makes neighbouring triggers close the
            // lot without a gap.
            EXPECT_LE(box.min.x, -0.25f);
            EXPECT_GE(box.max.x, w + 0.25f);
        }
        for (const WorldBox& box : {left, right}) {
            EXPECT_LE(box.min.z, -0.25f);
            EXPECT_GE(box.max.z, h + 0.25f);
        }
        // From the ground to above the car roofs.
        for (const WorldBox& box : {top, right, bottom, left}) {
            EXPECT_LE(box.min.y, 0.1f);
            EXPECT_GE(box.max.y, 0.9f);
        }

        // Uses the camera as it stands at the time of the call, so the same check serves both
        // views.
        const auto offScreen = [&](const char* view) {
            engine::Camera* camera = CameraController::MainCamera();
            for (engine::Transform* end :
                 {env->topRoadEndPoint, env->rightRoadEndPoint, env->bottomRoadEndPoint, env->leftOutRoadEndPoint}) {
                const glm::vec3 p = camera->WorldToScreenPoint(end->Position());
                // A point with z at or below 0 is behind the camera and counts as off screen,
                // whatever its x and y are.
                const bool inside = p.z > 0 && p.x >= 0 && p.y >= 0 &&
                                    p.x <= static_cast<float>(camera->PixelWidth()) &&
                                    p.y <= static_cast<float>(camera->PixelHeight());
                EXPECT_FALSE(inside) << view << ": " << end->GetGameObject().Name();
            }
        };
        CameraController::Init(level);
        offScreen("menu");
        CameraController::ChangeAngleToGamePosition(level);
        // Gives the camera time to reach the game view, otherwise a view on the way there would be
        // tested.
        engine.RunSeconds(1.0);
        offScreen("game");
    }
}

// The first level from the start screen: the first tap starts it, the tutorial leads, every car
// swiped out of the lot in the tutorial's order, the win screen comes up, the coins rain and are
// counted, and a tap credits them and goes on to the second level.
TEST_F(GameSceneTest, TheFirstLevelPlaysFromTheStartScreenToTheWinScreen) {
    engine.RunSeconds(2.0);  // the start-up zoom and the start panel
    const glm::vec2 centre{540.0f, 960.0f};
    engine::Input::QueuePointerPressed(engine::Input::MOUSE_POINTER_ID, centre);
    engine.RunFrame();
    engine::Input::QueuePointerReleased(engine::Input::MOUSE_POINTER_ID, centre);
    engine.RunFrame();
    // Leaving the start stage takes effect with the tap itself. Only the tutorial has to be waited
    // for.
    EXPECT_FALSE(GameController::StartStage());
    engine.RunSeconds(1.5);
    ASSERT_TRUE(TutorialController::Active());
    ASSERT_FALSE(LevelObjectsSpawner::IsMovablesEmpty());

    // Swipes each car the tutorial asks for, then any car still there, until the lot is empty.
    for (int attempt = 0; attempt < 40 && !GameController::WinStage(); ++attempt) {
        MovableController* car = TutorialController::Active() ? TutorialController::CurrentStepCar() : nullptr;
        // Taking the remainder moves on to another car at each attempt, so one that is blocked
        // does not hold up the rest: with two cars, attempts 0, 1, 2 try cars 0, 1, 0. The list is
        // known not to be empty here, so there is no division by zero.
        if (!car && !LevelObjectsSpawner::IsMovablesEmpty())
            car = LevelObjectsSpawner::GetCar(attempt % LevelObjectsSpawner::MovablesCount());
        // The lot is already empty but the win stage has not come yet, so the attempt is spent
        // waiting.
        if (!car) {
            engine.RunSeconds(0.5);
            continue;
        }
        glm::vec2 direction{0.0f, 1.0f};
        if (TutorialController::Active()) {
            // The step number is an index only while the tutorial is active, since it is -1
            // afterwards. The check above is therefore needed.
            switch (TutorialController::Tutorial()->GetStep(TutorialController::CurrentStepId()).Direction()) {
                case TutorialInfo::SwipeDirection::Left: direction = {-1, 0}; break;
                case TutorialInfo::SwipeDirection::Right: direction = {1, 0}; break;
                case TutorialInfo::SwipeDirection::Top: direction = {0, 1}; break;
                case TutorialInfo::SwipeDirection::Down: direction = {0, -1}; break;
            }
        } else {
            // Along the car's own axis, forwards.
            const glm::vec3 forward = car->GetTransform().Forward();
            direction = std::abs(forward.x) > 0.5f ? glm::vec2(forward.x > 0 ? 1 : -1, 0)
                                                   : glm::vec2(0, forward.z > 0 ? 1 : -1);
        }
        const glm::vec3 screen =
            CameraController::MainCamera()->WorldToScreenPoint(car->Position() + glm::vec3(0, 0.5f, 0));
        glm::vec2 at{screen.x, screen.y};
        engine::Input::QueuePointerPressed(engine::Input::MOUSE_POINTER_ID, at);
        engine.RunFrame();
        for (int step = 0; step < 6; ++step) {
            at += direction * 25.0f;
            engine::Input::QueuePointerMoved(engine::Input::MOUSE_POINTER_ID, at);
            engine.RunFrame();
        }
        engine::Input::QueuePointerReleased(engine::Input::MOUSE_POINTER_ID, at);
        // Gives the car time to drive out and the tutorial time to hand over to the next one
        // before another attempt.
        engine.RunSeconds(2.5);
    }
    ASSERT_TRUE(GameController::WinStage());
    EXPECT_TRUE(LevelObjectsSpawner::IsMovablesEmpty());

    EnvironmentController* env = LevelController::Environment();
    // Long enough for the coins to fall and be counted. The two amounts compared below are equal
    // only once the count is complete.
    engine.RunSeconds(8.0);
    EXPECT_GE(env->winAmountOfCoins, 14);
    EXPECT_EQ(env->collectedAmount, env->winAmountOfCoins);
    ASSERT_TRUE(UITouchHandler::Enabled());
    // Both amounts are noted before the tap, which credits the coins and moves on to the next
    // level.
    const int reward = env->winAmountOfCoins;
    const int coinsBefore = GameController::CoinsCount();
    // A tap beside the bonus button, low on the screen over the road.
    const glm::vec2 tap{540.0f, 120.0f};
    engine::Input::QueuePointerPressed(engine::Input::MOUSE_POINTER_ID, tap);
    engine.RunFrame();
    engine::Input::QueuePointerReleased(engine::Input::MOUSE_POINTER_ID, tap);
    engine.RunSeconds(2.0);
    EXPECT_EQ(GameController::CoinsCount(), coinsBefore + reward);
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// How many levels the shipped database lists, read from the file itself.
int ShippedLevelsCount() {
    // The tests are instantiated before any fixture has an engine, so the count is taken with the
    // JSON library alone.
    std::ifstream in(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/level_database.json");
    return static_cast<int>(nlohmann::json::parse(in).at("levels").size());
}

// Adds the level's index as a parameter to the booted game, so each level is a test of its own
// with a fresh boot.
class GameSceneShippedLevelTest : public GameSceneTest, public ::testing::WithParamInterface<int> {};

// Each shipped level, from its start screen: every swipe the solver plans plays out on the lot as
// planned (a car slid partway stops on its cell; one waiting for a barrier passes it or stops at
// it), each car that leaves reaches a road and drives off screen, the coins of the win are counted
// and the next level follows. (The win screen's tap is played in the first-level test; here the
// next level comes straight after the count.)
TEST_P(GameSceneShippedLevelTest, IsClearedThroughItsRoads) {
    const int index = GetParam();
    // Both ids are set before the level is started, so the game is at this level in every respect
    // and the later step to index + 1 can be checked.
    GameController::SetActualLevelId(index);
    GameController::SetCurrentLevelId(index);
    GameController::StartLevel(index, true);
    engine.RunSeconds(2.0);
    Tap({540.0f, 960.0f});
    engine.RunSeconds(1.5);
    // The tutorial of the first level accepts only its own swipes: it has to be followed first.
    while (TutorialController::Active() && TutorialController::CurrentStepCar()) {
        MovableController* car = TutorialController::CurrentStepCar();
        const auto direction = TutorialController::Tutorial()->GetStep(TutorialController::CurrentStepId()).Direction();
        // The last branch stands for Down, the one direction not tested for by name.
        const glm::vec3 world = direction == TutorialInfo::SwipeDirection::Left    ? glm::vec3(-1, 0, 0)
                                : direction == TutorialInfo::SwipeDirection::Right ? glm::vec3(1, 0, 0)
                                : direction == TutorialInfo::SwipeDirection::Top   ? glm::vec3(0, 0, 1)
                                                                                   : glm::vec3(0, 0, -1);
        Swipe(*car, world);
        // Gives the pointer time to fade out, since the next step's car cannot be touched before
        // that.
        engine.RunSeconds(1.0);
    }
    // ClearLevel plans from the level's starting layout, so it cannot take over a lot that the
    // tutorial has partly emptied. When the tutorial's swipes have already won the level, it is
    // skipped.
    if (!GameController::WinStage()) {
        ASSERT_TRUE(ClearLevel());
    }
    EnvironmentController* env = LevelController::Environment();
    for (int frame = 0; frame < 10 * 60 && env->collectedAmount < env->winAmountOfCoins; ++frame) engine.RunFrame();
    EXPECT_EQ(env->collectedAmount, env->winAmountOfCoins);
    // Moves on directly, without the tap on the win screen.
    GameController::CalculateNextLevel(true);
    engine.RunSeconds(2.0);
    // This holds after the last shipped level too, where index + 1 is past the end of the list.
    EXPECT_EQ(GameController::CurrentLevelId(), index + 1);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

// Range leaves out its end, so the indices run from 0 to the number of levels minus 1.
INSTANTIATE_TEST_SUITE_P(Levels, GameSceneShippedLevelTest, ::testing::Range(0, ShippedLevelsCount()),
                         [](const ::testing::TestParamInfo<int>& test) {
                             // Test names count from one while the parameter counts from zero:
                             // parameter 0 is level_1.
                             return "level_" + std::to_string(test.param + 1);
                         });

TEST(GameSceneSkinStyles, ContentErrorsNameTheFileAndTheField) {
    // A complete and valid skin. The variants below are made from it by single changes, so each
    // error can have only one cause.
    const std::string good =
        R"({"id": 1, "name": "A", "body": "#FF0000", "cabin": "#FFFFFF", "window": "#0000FF", "wheel": "#000000",)"
        R"( "light": "#FFFF00", "roofHeight": 0.3, "cornerRadius": 0.1, "acceleration": 40, "maxSpeed": 20})";
    // Takes the inside of the skins list as text, so two skins can be passed with a comma between
    // them.
    const auto read = [](const std::string& skins) {
        return SkinStyles::ReadCars(engine::ContentNode::Parse(R"({"skins": [)" + skins + "]}", "skins/cars.json"));
    };
    // Changes the first match only. If `from` is not in the text, find returns npos and replace
    // throws, so a case that no longer fits `good` fails instead of testing nothing.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    ASSERT_EQ(read(good).size(), 1u);
    EXPECT_FALSE(read(good).front().stripe.has_value());
    EXPECT_TRUE(read(replaced("\"maxSpeed\"", "\"stripe\": \"#FFFFFF\", \"maxSpeed\"")).front().stripe.has_value());
    struct Case {
        std::string skins;
        std::string field;
    };
    // The faults are a roof height of 0, a colour that is not in the # form, a negative speed, a
    // missing light, and one id used twice.
    for (const Case& c : {Case{replaced("0.3", "0"), "roofHeight"}, Case{replaced("\"#FF0000\"", "\"red\""), "body"},
                          Case{replaced("\"maxSpeed\": 20", "\"maxSpeed\": -1"), "maxSpeed"},
                          Case{replaced("\"light\": \"#FFFF00\", ", ""), "light"}, Case{good + ", " + good, "id"}}) {
        SCOPED_TRACE(c.field);
        try {
            read(c.skins);
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "skins/cars.json");
            // The reported field may be a longer path, so it only has to contain the name.
            EXPECT_NE(error.Field().find(c.field), std::string::npos) << error.Field();
        }
    }
    EXPECT_THROW(SkinStyles::ReadEnvironments(
                     engine::ContentNode::Parse(R"({"skins": [{"id": 10}]})", "skins/environments.json")),
                 engine::ContentError);
}

// A car kind needs a model in every car skin: a kind the skins list no template for (a new 2 x 3
// kind), or a skin naming a template nobody makes, would leave its cars off the lot. Each stops
// start-up with one content error naming the file and the field.
TEST(GameSceneCarModels, AKindWithoutAModelInEverySkinIsAContentError) {
    // `file` has two uses: it is the file that `edit` changes in the copied content, and the file
    // the error has to name.
    struct Case {
        const char* what;
        std::string file;
        std::function<void(nlohmann::json&)> edit;
        std::string field;
    };
    // The first car skin of the store file, by its place in the list.
    const auto firstCarSkin = [](const nlohmann::json& store) {
        // The scan stops at the first CarSkinProduct, so the store file must contain one.
        std::size_t p = 0;
        while (store["products"][p]["class"] != "CarSkinProduct") ++p;
        return p;
    };
    nlohmann::json shippedStore;
    std::ifstream(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/store_database.json") >> shippedStore;
    // Found in the shipped file before any case runs, because the expected field path contains
    // this place in the list.
    const std::size_t skin = firstCarSkin(shippedStore);
    const Case cases[] = {
        {"a new kind past the skins' lists", "catalogue.json",
         [](nlohmann::json& catalogue) {
             // The new kind becomes entry 3 of movableObjects and asks for template 3, while the
             // skins' lists end at 2.
             catalogue["movableObjects"].push_back(
                 {{"name", "Truck"}, {"shopIndex", 3}, {"fieldElement", {{"size", {2, 3}}}}});
         },
         "movableObjects[3].shopIndex"},
        {"a skin naming a model nobody makes", "store_database.json",
         [&](nlohmann::json& store) { store["products"][skin]["movableTemplates"][1] = "CarSkin1/Lorry"; },
         "products[" + std::to_string(skin) + "].movableTemplates[1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder content, data;
        // Each case works on a full copy of the shipped content. The edit leaves the original
        // alone, and the rest of the copy stays valid.
        std::filesystem::copy(LOTBREAK_TEST_CONTENT_DIR, content.Path(), std::filesystem::copy_options::recursive);
        nlohmann::json json;
        std::ifstream(content.Path() / c.file) >> json;
        c.edit(json);
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the engine reads it.
        std::ofstream(content.Path() / c.file) << json.dump();

        engine::EngineConfig config = SceneConfig(data);
        config.contentFolder = content.Path();
        // A fresh engine and library for each case, so nothing loaded for the previous one can
        // hide the fault.
        engine::Engine engine(config);
        Velnora::ContentLibrary library;
        RegisterGameContent(library);
        try {
            // The error must come while the scene is being created, so a missing model stops the
            // start and does not show up later as an absent car.
            GameScene::Create(library);
            ADD_FAILURE() << "the game scene loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), c.file) << error.what();
            EXPECT_EQ(error.Field(), c.field) << error.what();
        }
    }
}
