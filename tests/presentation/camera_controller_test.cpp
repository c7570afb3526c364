/*
 * Runs a camera controller in a small engine, frame by frame, and compares the camera's position,
 * angles and field of view with values worked out independently. The fixture sets the screen size,
 * adds the tween component and the camera, then runs one frame so the controller starts and its
 * static functions have an instance to work on. Animations advance only as the tests run frames,
 * so each test waits past an animation's length before checking its end value. Framing checks must
 * also wait for the start-up zoom, because projection uses the current field of view while the
 * fitting distance uses the fixed horizontal one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtx/string_cast.hpp>
#include <string>

#include "core/ease.h"
#include "core/tween.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "level/level.h"
#include "presentation/camera_controller.h"
#include "test_support.h"

using Velnora::Ease;

namespace {

constexpr float PITCH = 65.0f;
constexpr float CONFIGURED_FOV = 50.0f;
// The frame step the timing checks assume: 30 frames make half a second and 90 make one and a
// half.
constexpr double FRAME = 1.0 / 60.0;

// Compares each axis on its own and prints the whole actual vector on failure, so one bad axis can
// be read in context.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what << " " << glm::to_string(actual);
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what << " " << glm::to_string(actual);
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what << " " << glm::to_string(actual);
}

Velnora::Level Lot(int w, int h) {
    Velnora::Level level;
    level.size = {w, h};
    return level;
}

// The game's camera: pitched down, tagged as the main camera, with the controller on it. The
// controller starts in the first frame.
class CameraControllerTest : public ::testing::Test {
protected:
    // The screen size goes in before the controller's first frame, since the horizontal field of
    // view is derived from the aspect ratio at start. The tween component is also in place by
    // then, ready for the zoom that begins in that frame.
    explicit CameraControllerTest(glm::ivec2 screen = {1080, 1920}) {
        engine::Screen::SetSize(screen.x, screen.y);
        engine::GameObject::Create("Tween")->AddComponent<Velnora::Tween>()->Init(300, 30, 50, false);
        auto* object = engine::GameObject::Create("Camera");
        object->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        object->GetTransform().SetEulerAngles({PITCH, 0, 0});
        camera = object->AddComponent<engine::Camera>();
        camera->SetFieldOfView(CONFIGURED_FOV);
        controller = object->AddComponent<CameraController>();
        engine.RunFrame();
    }

    // Past the start-up zoom, so the field of view is the configured one again.
    void FinishZoom() { engine.RunSeconds(2.0); }

    // Maps the yaw into a signed range, so 345 reads as -15 and can be compared directly with the
    // game view's angle.
    float Yaw() const {
        float yaw = CameraController::Euler().y;
        return yaw > 180.0f ? yaw - 360.0f : yaw;
    }

    // Declared before the pointers and built before the constructor body, which creates objects in
    // it. The two pointers below are borrowed from those objects.
    engine::Engine engine{TestConfig()};
    engine::Camera* camera = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, StartPublishesTheCameraAndFixesTheHorizontalFieldOfView) {
    EXPECT_EQ(CameraController::Instance(), controller);
    EXPECT_EQ(CameraController::MainCamera(), camera);
    const float aspect = 1080.0f / 1920.0f;
    // The vertical angle is converted through its tangent, as angles don't scale with the aspect.
    // For 50 degrees and 0.5625, tan(25) is about 0.466, times 0.5625 about 0.262, which gives a
    // horizontal angle of about 29.4 degrees.
    EXPECT_NEAR(CameraController::Hfov(), 2.0f * std::atan(std::tan(glm::radians(CONFIGURED_FOV) / 2) * aspect), 1e-6f);
    // The zoom changes the vertical field of view, never the horizontal one the fit uses.
    FinishZoom();
    EXPECT_NEAR(CameraController::Hfov(), 2.0f * std::atan(std::tan(glm::radians(CONFIGURED_FOV) / 2) * aspect), 1e-6f);
}

TEST_F(CameraControllerTest, StartUpZoomEasesFrom45To50AndEndsExactly) {
    // Start set 45 and the zoom began with the frame's tween pass; its steps come one a frame.
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 45.0f);
    // Summed in float, one frame at a time, to follow the animation's clock closely enough for the
    // tight tolerance below.
    float time = 0.0f;
    const auto& backOut = Ease::GetFunction(Ease::Type::BackOut);
    for (int frame = 0; frame < 89; ++frame) {  // 89 frames: still short of 1.5 s
        engine.RunFrame();
        time += static_cast<float>(FRAME);
        ASSERT_NEAR(camera->FieldOfView(), 45.0f + backOut(time / 1.5f) * 5.0f, 1e-3f) << "frame " << frame;
    }
    EXPECT_GT(camera->FieldOfView(), 50.0f);  // BackOut overshoots on its way
    // Two frames rather than one, because float rounding may leave the summed time just short of
    // 1.5 s after the 90th. The last step must then set 50 exactly, not an eased value near it.
    engine.RunFrames(2);
    EXPECT_EQ(camera->FieldOfView(), 50.0f);
}

TEST_F(CameraControllerTest, FovAnimationCallsItsCompletionOnceAtTheEnd) {
    FinishZoom();
    int completions = 0;
    controller->StartRoutine(CameraController::FovAnimation([&] { ++completions; }));
    // 1.4 s stops short of the 1.5 s animation, and the next 0.2 s carries it past the end. The
    // further second shows that the completion isn't repeated.
    engine.RunSeconds(1.4);
    EXPECT_EQ(completions, 0);
    engine.RunSeconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(camera->FieldOfView(), 50.0f);
    engine.RunSeconds(1.0);
    EXPECT_EQ(completions, 1);
    // An empty completion is allowed.
    controller->StartRoutine(CameraController::FovAnimation({}));
    engine.RunSeconds(1.6);
    EXPECT_EQ(camera->FieldOfView(), 50.0f);
}

TEST_F(CameraControllerTest, GetCameraPositionLiesOnTheViewLineAtTheFittingDistance) {
    const glm::vec3 centre(3, 0, 4);
    // The game view's direction: the configured pitch with a yaw of -15, applied to the forward
    // axis +z.
    const glm::vec3 forward = engine::QuatFromEuler({PITCH, -15, 0}) * glm::vec3(0, 0, 1);
    const glm::vec3 position = CameraController::GetCameraPosition(centre, 11.0f, forward);
    const glm::vec3 toCentre = centre - position;
    // Looking along forward, at width / (2 tan(hfov / 2)).
    EXPECT_NEAR(glm::length(glm::cross(glm::normalize(toCentre), forward)), 0.0f, 1e-5f);
    // A zero cross product also holds for a camera looking directly away, so the sign of the dot
    // product is needed to put the centre in front.
    EXPECT_GT(glm::dot(toCentre, forward), 0.0f);
    EXPECT_NEAR(glm::length(toCentre), 11.0f / (2.0f * std::tan(CameraController::Hfov() / 2)), 1e-4f);
}

// The lot, as the camera frames it: its centre line spans the screen's width exactly (with the
// view's margin) and every corner of the lot is on screen.
struct Framing {
    glm::ivec2 screen;
    glm::ivec2 lot;
};

class CameraFramingTest : public CameraControllerTest, public ::testing::WithParamInterface<Framing> {
protected:
    // GetParam is static, so it can be called here although the parameter base class is
    // constructed after CameraControllerTest.
    CameraFramingTest() : CameraControllerTest(GetParam().screen) {}

    // Projects points of the lot to pixels. The width is in world units and includes the view's
    // margin; the view name only labels failures.
    void ExpectFramed(const Velnora::Level& level, float width, const std::string& view) {
        const auto w = static_cast<float>(level.size.x), h = static_cast<float>(level.size.y);
        const glm::vec3 centre(w / 2, 0, h / 2);
        // The camera's own right axis, not the world's. Points along it from the centre have equal
        // depth, so half the width to either side must land on the screen's left and right edges,
        // even when the view is turned.
        const glm::vec3 right = CameraController::Rotation() * glm::vec3(1, 0, 0);
        const auto pixelWidth = static_cast<float>(camera->PixelWidth());
        const auto pixelHeight = static_cast<float>(camera->PixelHeight());
        const glm::vec3 middle = camera->WorldToScreenPoint(centre);
        EXPECT_NEAR(middle.x, pixelWidth / 2, 0.5f) << view;
        EXPECT_NEAR(middle.y, pixelHeight / 2, 0.5f) << view;
        EXPECT_NEAR(camera->WorldToScreenPoint(centre - right * (width / 2)).x, 0.0f, 0.5f) << view;
        EXPECT_NEAR(camera->WorldToScreenPoint(centre + right * (width / 2)).x, pixelWidth, 0.5f) << view;
        // The centre line alone doesn't prove that the lot fits: corners nearer to the camera look
        // larger, and tall lots could run off the top or bottom.
        for (glm::vec3 corner : {glm::vec3(0, 0, 0), glm::vec3(w, 0, 0), glm::vec3(0, 0, h), glm::vec3(w, 0, h)}) {
            const glm::vec3 screen = camera->WorldToScreenPoint(corner);
            EXPECT_GT(screen.x, 0.0f) << view << " corner " << glm::to_string(corner);
            EXPECT_LT(screen.x, pixelWidth) << view << " corner " << glm::to_string(corner);
            EXPECT_GT(screen.y, 0.0f) << view << " corner " << glm::to_string(corner);
            EXPECT_LT(screen.y, pixelHeight) << view << " corner " << glm::to_string(corner);
        }
    }
};

TEST_P(CameraFramingTest, MenuAndGameViewsFitTheLot) {
    // During the zoom the vertical field of view isn't 50, so the projected edges would miss the
    // screen's borders even with the camera at the right distance.
    FinishZoom();
    const Velnora::Level level = Lot(GetParam().lot.x, GetParam().lot.y);
    const auto w = static_cast<float>(level.size.x), h = static_cast<float>(level.size.y);

    CameraController::Init(level);
    ExpectNear(CameraController::Euler(), {PITCH, 0, 0}, 1e-3f, "menu view angles");
    // The menu view fits the lot's width plus 5, the game view its diagonal plus 1. A 5 x 12 lot
    // gives 10 and 13 + 1 = 14.
    ExpectFramed(level, w + 5, "menu view");

    CameraController::ChangeAngleToGamePosition(level);
    // The turn takes 0.5 s, so 0.6 s leaves it finished.
    engine.RunSeconds(0.6);
    EXPECT_NEAR(Yaw(), -15.0f, 1e-3f);
    ExpectFramed(level, std::sqrt(w * w + h * h) + 1, "game view");

    CameraController::ChangeAngleToMenuPosition(level);
    engine.RunSeconds(0.6);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    ExpectFramed(level, w + 5, "menu view again");
}

// Mixes narrow, square and long lots with several screen shapes, so the fit is tried with
// different margins at the sides and at the top and bottom.
INSTANTIATE_TEST_SUITE_P(LotsAndScreens, CameraFramingTest,
                         ::testing::Values(Framing{{1080, 1920}, {6, 8}}, Framing{{1080, 1920}, {5, 12}},
                                           Framing{{540, 960}, {9, 9}}, Framing{{1080, 2400}, {5, 12}},
                                           Framing{{1242, 2208}, {15, 15}}, Framing{{1200, 1920}, {7, 10}}));

// The menu-view distance to a 6 x 8 lot's centre on a fresh game with that screen.
float MenuDistanceOn(glm::ivec2 screen) {
    // A local engine, gone again when the function returns, so two calls in one expression don't
    // share a running game.
    engine::Engine engine{TestConfig()};
    engine::Screen::SetSize(screen.x, screen.y);
    auto* object = engine::GameObject::Create("Camera");
    object->GetTransform().SetEulerAngles({PITCH, 0, 0});
    object->AddComponent<engine::Camera>()->SetFieldOfView(CONFIGURED_FOV);
    object->AddComponent<CameraController>();
    engine.RunFrame();
    CameraController::Init(Lot(6, 8));
    const float distance = glm::distance(CameraController::Position(), glm::vec3(3, 0, 4));
    // 11 units fill the width: the distance follows the horizontal field of view.
    EXPECT_NEAR(distance, 11.0f / (2.0f * std::tan(CameraController::Hfov() / 2)), 1e-3f);
    return distance;
}

TEST(CameraControllerScreens, WiderScreenBringsTheCameraCloser) {
    // At the same fitted width, an aspect of 0.75 gives a distance of about 15.7 and 0.5625 about
    // 21.0, well over the one unit asked for.
    EXPECT_LT(MenuDistanceOn({1536, 2048}), MenuDistanceOn({1080, 1920}) - 1.0f);
}

TEST_F(CameraControllerTest, AngleChangesTakeHalfASecondWithSineInOut) {
    FinishZoom();
    const Velnora::Level level = Lot(6, 8);
    CameraController::Init(level);
    const glm::vec3 menuPosition = CameraController::Position();
    // The width of 11 suits both views of this lot: 6 + 5 for the menu, and the diagonal 10 + 1
    // for the game.
    const glm::vec3 gamePosition = CameraController::GetCameraPosition(
        {3, 0, 4}, 11.0f, engine::QuatFromEuler({PITCH, -15, 0}) * glm::vec3(0, 0, 1));

    CameraController::ChangeAngleToGamePosition(level);
    const auto& sineInOut = Ease::GetFunction(Ease::Type::SineInOut);
    // Frame 29 is at about 0.483 s, still inside the half second. Yaw and position are checked
    // against the same eased fraction, so they have to move together.
    for (int frame = 1; frame <= 29; ++frame) {
        engine.RunFrame();
        const float k = sineInOut(static_cast<float>(frame * FRAME) / 0.5f);
        ASSERT_NEAR(Yaw(), -15.0f * k, 0.05f) << "frame " << frame;
        ExpectNear(CameraController::Position(), menuPosition + (gamePosition - menuPosition) * k, 0.05f,
                   "frame " + std::to_string(frame));
    }
    // Goes to frame 31, clear of any rounding at exactly 0.5 s.
    engine.RunFrames(2);
    EXPECT_NEAR(Yaw(), -15.0f, 1e-4f);
    ExpectNear(CameraController::Position(), gamePosition, 1e-4f, "game view");
    ExpectNear(CameraController::Euler(), {PITCH, 345, 0}, 1e-3f, "game view angles");

    // Back to the menu: the yaw reads 345 and turns up through -7.5 to 0, not down through 172.5.
    CameraController::ChangeAngleToMenuPosition(level);
    // 15 frames are 0.25 s, the midpoint, where SineInOut is one half: -15 has come halfway to 0.
    engine.RunFrames(15);
    EXPECT_NEAR(Yaw(), -7.5f, 0.3f);
    engine.RunFrames(16);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    ExpectNear(CameraController::Position(), menuPosition, 1e-4f, "menu view");
}

TEST_F(CameraControllerTest, MoveKeepsTheDirectionAndFitsTheDiagonal) {
    FinishZoom();
    const Velnora::Level level = Lot(5, 12);
    CameraController::Init(level);
    const glm::vec3 euler = CameraController::Euler();
    CameraController::Move(level);
    engine.RunSeconds(0.6);
    ExpectNear(CameraController::Euler(), euler, 1e-4f, "angles");
    // The diagonal of 5 x 12 is 13, plus 1 makes 14. The direction is read after the move, which
    // is sound because the check above shows that the angles haven't changed.
    ExpectNear(CameraController::Position(),
               CameraController::GetCameraPosition({2.5f, 0, 6}, 14.0f, CameraController::Forward()), 1e-4f,
               "position");
}

TEST_F(CameraControllerTest, DoShadowDistanceEasesTheRenderSettings) {
    // The controller needs render settings to animate, so the test gives it its own, with a known
    // starting distance.
    controller->urp = std::make_shared<RenderPipelineSettings>();
    controller->urp->shadowDistance = 20.0f;
    controller->StartRoutine(CameraController::DoShadowDistance(60.0f, 0.5f, Ease::Type::Linear));
    EXPECT_EQ(controller->urp->shadowDistance, 20.0f);  // starting it changes nothing yet
    engine.RunFrames(15);
    // Halfway through the half second, linear easing from 20 to 60 gives 20 + 40 * 0.5 = 40.
    EXPECT_NEAR(controller->urp->shadowDistance, 40.0f, 0.01f);
    engine.RunFrames(15);
    // After 30 frames rounding decides whether the animation has ended, so just the upper bound is
    // checked; one more frame must give exactly 60.
    EXPECT_LT(controller->urp->shadowDistance, 60.0f + 0.01f);
    engine.RunFrame();
    EXPECT_EQ(controller->urp->shadowDistance, 60.0f);
}

}  // namespace
