#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/movable_controller.h"
#include "gameplay/scene_contract.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level_database.h"
#include "lot_test_support.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_prop.h"

namespace {

// A decoration that counts its taps.
class CountingProp : public EnvironmentProp {
public:
    void Tap() override { ++taps; }
    int taps = 0;
};

// The lot of LotTest with the game's touch surface over the whole screen: an invisible overlay
// image that takes the rays, carrying the handler. Play has begun: no start screen, touch enabled.
class UITouchHandlerTest : public LotTest {
protected:
    UITouchHandlerTest() {
        auto* surface = engine::GameObject::Create("TouchSurface");
        surface->AddComponent<engine::RectTransform>();
        surface->AddComponent<engine::Canvas>();
        auto* image = engine::GameObject::Create("TouchArea", &surface->GetTransform());
        auto* rect = image->AddComponent<engine::RectTransform>();
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
        image->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
        handler = image->AddComponent<UITouchHandler>();
        engine.RunFrame();  // the game flow starts: the start screen
        GameController::SetStartStage(false);
        UITouchHandler::SetEnabled(true);
    }

    static glm::vec2 ScreenPoint(glm::vec3 world) {
        return glm::vec2(engine::Camera::Main()->WorldToScreenPoint(world));
    }

    void Press(glm::vec2 point) { PressFrame(engine, point); }
    void MoveTo(glm::vec2 point) { MoveFrame(engine, point); }
    void Release(glm::vec2 point) { ReleaseFrame(engine, point); }
    // What the headless driver's swipe-car does: 150 pixels over 0.1 s, then the finger lifts.
    void Swipe(glm::vec2 from, glm::vec2 direction) {
        Press(from);
        for (int frame = 1; frame <= 6; ++frame) MoveTo(from + direction * (150.0f * static_cast<float>(frame) / 6));
        Release(from + direction * 150.0f);
    }
    void Tap(glm::vec2 point) {
        Press(point);
        Release(point);
    }

    // A solid box on `layer` whose top shows at a spot of the lot.
    static engine::GameObject* Box(const std::string& name, int layer, glm::vec3 position) {
        auto* object = engine::GameObject::Create(name);
        object->SetLayer(layer);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
        return object;
    }

    UITouchHandler* handler = nullptr;
};

constexpr glm::vec2 UP{0, 1}, DOWN{0, -1}, LEFT{-1, 0}, RIGHT{1, 0};

TEST_F(UITouchHandlerTest, SwipeOverACarMovesItAlongItsAxisForwardsOrBackwards) {
    struct Case {
        int angle;
        glm::vec2 swipe;
        glm::vec3 direction;
        bool backwards;
    };
    const Case cases[] = {
        {0, UP, {0, 0, 1}, false},      {0, DOWN, {0, 0, -1}, true},   {180, DOWN, {0, 0, -1}, false},
        {180, UP, {0, 0, 1}, true},     {90, RIGHT, {1, 0, 0}, false}, {90, LEFT, {-1, 0, 0}, true},
        {270, LEFT, {-1, 0, 0}, false}, {270, RIGHT, {1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        MovableController* car = Car({1, 2}, {2, 4}, c.angle);
        engine.RunFrame();
        const std::string what = "angle " + std::to_string(c.angle) + " swipe (" + std::to_string(c.swipe.x) + ", " +
                                 std::to_string(c.swipe.y) + ")";
        Swipe(ScreenPoint(car->Position()), c.swipe);
        EXPECT_TRUE(car->IsMoving()) << what;
        EXPECT_EQ(car->MovementDirection(), c.direction) << what;
        EXPECT_EQ(car->IsMovingBackwards(), c.backwards) << what;
        car->Disable();
    }
    EXPECT_TRUE(UITouchHandler::CanReplay());
}

TEST_F(UITouchHandlerTest, OnlyADragLongerThanFiftyPixelsFiresAndOnlyOnce) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    engine.RunFrame();
    const glm::vec2 press = ScreenPoint(car->Position());
    Press(press);
    EXPECT_TRUE(handler->IsMouseDown());
    MoveTo(press + glm::vec2(0, 50.0f));
    EXPECT_FALSE(car->IsMoving());
    EXPECT_FALSE(UITouchHandler::CanReplay());
    MoveTo(press + glm::vec2(0, 50.01f));
    EXPECT_TRUE(car->IsMoving());
    EXPECT_EQ(car->MovementDirection(), glm::vec3(0, 0, 1));
    EXPECT_TRUE(UITouchHandler::CanReplay());
    EXPECT_FALSE(handler->IsMouseDown());
    // The same touch turning back does not move the car again.
    MoveTo(press - glm::vec2(0, 150.0f));
    EXPECT_EQ(car->MovementDirection(), glm::vec3(0, 0, 1));
    Release(press - glm::vec2(0, 150.0f));
}

TEST_F(UITouchHandlerTest, PressesOffACarOrOnAGreyedCarArmNothing) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    engine.RunFrame();
    // Empty asphalt next to the car; the finger then slides across the car.
    Swipe(ScreenPoint(car->Position() + glm::vec3(2, 0, 0)), LEFT);
    EXPECT_FALSE(car->IsMoving());
    car->SetIsInteractable(false);
    Swipe(ScreenPoint(car->Position()), UP);
    EXPECT_FALSE(car->IsMoving());
    EXPECT_FALSE(UITouchHandler::CanReplay());
}

TEST_F(UITouchHandlerTest, DisabledInputIgnoresPressesButNotAnArmedDrag) {
    MovableController* car = Car({1, 2}, {2, 4}, 0);
    engine.RunFrame();
    const glm::vec2 press = ScreenPoint(car->Position());
    UITouchHandler::SetEnabled(false);
    Swipe(press, UP);
    EXPECT_FALSE(car->IsMoving());

    UITouchHandler::SetEnabled(true);
    Press(press);
    UITouchHandler::SetEnabled(false);
    MoveTo(press + glm::vec2(0, 100));
    EXPECT_TRUE(car->IsMoving());
}

TEST_F(UITouchHandlerTest, ReleaseOverATappableDecorationTapsIt) {
    auto* prop = Box("TrafficLight", SceneContract::PROPS_LAYER, {-1, 0.5f, 2})->AddComponent<CountingProp>();
    // The same box on another layer is not tappable.
    auto* other = Box("Crate", 0, {7, 0.5f, 2})->AddComponent<CountingProp>();
    MovableController* car = Car({1, 2}, {2, 4}, 90);
    engine.RunFrame();
    Tap(ScreenPoint({-1, 1, 2}));
    Tap(ScreenPoint({7, 1, 2}));
    EXPECT_EQ(prop->taps, 1);
    EXPECT_EQ(other->taps, 0);
    // A swipe that ends over the decoration taps it too.
    const glm::vec2 from = ScreenPoint(car->Position());
    Press(from);
    MoveTo(ScreenPoint({-1, 1, 2}));
    Release(ScreenPoint({-1, 1, 2}));
    EXPECT_TRUE(car->IsMoving());
    EXPECT_EQ(prop->taps, 2);
}

// The touch surface with the rest of the flow: the level controller hosting the reveal, the
// camera controller and a database of ten empty levels.
class UITouchHandlerFlowTest : public UITouchHandlerTest {
protected:
    UITouchHandlerFlowTest() {
        engine::GameObject::Create("LevelController")->AddComponent<LevelController>();
        engine::Camera::Main()->GetGameObject().AddComponent<CameraController>();
        levels = std::make_shared<Velnora::LevelDatabase>();
        for (int i = 0; i < 10; ++i) levels->levels.push_back(std::make_unique<Velnora::Level>());
        GameController::Instance()->levelDatabase = levels;
        LevelController::InitLevelWithLogo(*levels->levels[0]);
        engine.RunFrame();
    }

    std::shared_ptr<Velnora::LevelDatabase> levels;
};

TEST_F(UITouchHandlerFlowTest, FirstTapOnTheStartScreenStartsTheGame) {
    GameController::SetStartStage(true);
    Tap(ScreenPoint({3, 0, 4}));
    EXPECT_FALSE(GameController::StartStage());
    // The reveal keeps touch off for a second.
    EXPECT_FALSE(UITouchHandler::Enabled());
    engine.RunSeconds(1.1);
    EXPECT_TRUE(UITouchHandler::Enabled());
}

TEST_F(UITouchHandlerFlowTest, TapOnTheWinScreenGoesOnToTheNextLevel) {
    GameController::SetWinStage(true);
    UITouchHandler::SetCanReplay(true);
    const int turns = GameController::TurnsAfterRewardVideo();
    Tap(ScreenPoint({3, 0, 4}));
    EXPECT_EQ(GameController::TurnsAfterRewardVideo(), turns + 1);
    // A second tap before the interstitial has answered counts for nothing.
    EXPECT_FALSE(UITouchHandler::Enabled());
    Tap(ScreenPoint({3, 0, 4}));
    EXPECT_EQ(GameController::TurnsAfterRewardVideo(), turns + 1);
    AdsManager::Update();  // the interstitial's answer arrives on the main loop
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
    EXPECT_EQ(LevelController::CurrentLevel(), levels->levels[1].get());
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_FALSE(UITouchHandler::CanReplay());
}

TEST_F(UITouchHandlerFlowTest, TapOnAWorldSpaceButtonOfTheWinScreenOnlyPressesIt) {
    engine::GameObject* bonus = Box("GetX3Button", SceneContract::WORLD_SPACE_BUTTONS_LAYER, {3, 0.5f, 2});
    bonus->SetTag(SceneContract::WORLD_SPACE_BUTTON_TAG);
    int clicks = 0;
    bonus->AddComponent<engine::Button>()->OnClick().Add([&] { ++clicks; });
    // On the same layer without the tag: a tap there counts as a tap anywhere else.
    Box("Panel", SceneContract::WORLD_SPACE_BUTTONS_LAYER, {3, 0.5f, 6});
    engine.RunFrame();
    GameController::SetWinStage(true);
    const int turns = GameController::TurnsAfterRewardVideo();

    Tap(ScreenPoint({3, 1, 2}));
    AdsManager::Update();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(GameController::WinStage());
    EXPECT_EQ(GameController::TurnsAfterRewardVideo(), turns);
    EXPECT_EQ(GameController::CurrentLevelId(), 0);

    Tap(ScreenPoint({3, 1, 6}));
    AdsManager::Update();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(GameController::WinStage());
    EXPECT_EQ(GameController::CurrentLevelId(), 1);
}

}  // namespace
