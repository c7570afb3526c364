/*
 * Checks the camera's conversions between world space and pixels against each other and against
 * values worked out by hand. Rays are cast through pixels and points along them projected back,
 * and the view and projection matrices must land on the same pixels as WorldToScreenPoint.
 * Expected pixels rest on a screen of 1080 by 1920 with y growing upwards; one test changes that
 * size to see the aspect follow. The last test covers which camera counts as the main one as
 * cameras are tagged, disabled and switched off.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, const std::string& name = "Camera") {
        GameObject* object = GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        object->GetTransform().SetEulerAngles(euler);
        return object->AddComponent<Camera>();
    }

    Engine engine{TestConfig()};
};

// The tolerance is absolute and applies to each axis by itself, not to the distance between the
// points.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles are in degrees, and the field of view is the vertical one.
struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    float fieldOfView;
};

TEST_F(CameraTest, ScreenRaysProjectBackOntoTheirPixels) {
    const Pose poses[] = {
        {{0, 20, 0}, {90, 0, 0}, 60},     // straight down
        {{3, 25, -8}, {60, 345, 0}, 50},  // the game view: pitched, turned 15 degrees
        {{-4, 2, 7}, {10, 120, 20}, 35},  // rolled too
    };
    // Two opposite corners, the centre and two points off the axes, so a swapped or mirrored axis
    // cannot go unnoticed.
    const glm::vec2 pixels[] = {{0, 0}, {1080, 1920}, {540, 960}, {100, 1800}, {1000, 50}};
    for (const Pose& pose : poses) {
        Camera* camera = MakeCamera(pose.position, pose.euler);
        camera->SetFieldOfView(pose.fieldOfView);
        glm::vec3 forward = camera->GetTransform().Forward();
        for (glm::vec2 pixel : pixels) {
            Ray ray = camera->ScreenPointToRay(pixel);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The ray starts on the near plane.
            EXPECT_NEAR(glm::dot(ray.origin - pose.position, forward), camera->NearClipPlane(), 1e-4f);
            // Distances are measured along the ray from the near plane, so screen.z, the depth
            // along forward, differs from them for pixels away from the centre.
            for (float along : {1.0f, 12.5f, 80.0f}) {
                glm::vec3 world = ray.origin + ray.direction * along;
                glm::vec3 screen = camera->WorldToScreenPoint(world);
                EXPECT_NEAR(screen.x, pixel.x, 0.05f) << "pose yaw " << pose.euler.y << " along " << along;
                EXPECT_NEAR(screen.y, pixel.y, 0.05f) << "pose yaw " << pose.euler.y << " along " << along;
                EXPECT_NEAR(screen.z, glm::dot(world - pose.position, forward), 1e-3f);
                // Closes the circle: the pixel and depth just computed must lead back to the same
                // world point.
                ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f);
            }
        }
        // Each pose makes its own camera; switching the old one off leaves one active at a time.
        camera->GetGameObject().SetActive(false);
    }
}

TEST_F(CameraTest, TheScreenCentreLooksAlongForward) {
    Camera* camera = MakeCamera({1, 10, 2}, {35, 200, 0});
    glm::vec3 forward = camera->GetTransform().Forward();
    ExpectNear(camera->ScreenPointToRay({540, 960}).direction, forward, 1e-5f);
    // A point 7 units straight ahead lands on the centre pixel, half of 1080 and half of 1920,
    // with 7 as its depth.
    ExpectNear(camera->WorldToScreenPoint(glm::vec3(1, 10, 2) + forward * 7.0f), {540, 960, 7}, 1e-3f);
}

TEST_F(CameraTest, TopDownCameraShowsXToTheRightAndZUpwards) {
    for (float fieldOfView : {40.0f, 60.0f}) {
        Camera* camera = MakeCamera({0, 20, 0}, {90, 0, 0});
        camera->SetFieldOfView(fieldOfView);
        glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
        glm::vec3 right = camera->WorldToScreenPoint({3, 0, 0});
        glm::vec3 top = camera->WorldToScreenPoint({0, 0, 3});
        // The camera hangs 20 above the origin, hence the depth of 20. With a field of view of 60
        // the half height seen there is 20 * tan(30) = 11.55 units over 960 pixels, about 83
        // pixels a unit, so the points 3 units out lie some 249 pixels from the centre.
        ExpectNear(centre, {540, 960, 20}, 1e-3f);
        EXPECT_GT(right.x, centre.x + 10);
        EXPECT_NEAR(right.y, centre.y, 1e-3f);
        EXPECT_GT(top.y, centre.y + 10);
        EXPECT_NEAR(top.x, centre.x, 1e-3f);
        // Square pixels: a unit across is as many pixels as a unit up.
        EXPECT_NEAR(right.x - centre.x, top.y - centre.y, 1e-2f);
        camera->GetGameObject().SetActive(false);
    }
}

TEST_F(CameraTest, AspectFollowsTheScreenUntilSet) {
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_FLOAT_EQ(camera->Aspect(), 1080.0f / 1920.0f);
    Screen::SetSize(1920, 1080);
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
    EXPECT_EQ(camera->PixelWidth(), 1920);
    EXPECT_EQ(camera->PixelHeight(), 1080);
    // The horizontal field of view the lot is fitted with: its edge lands on the screen's edge.
    float hfov = 2.0f * std::atan(std::tan(glm::radians(camera->FieldOfView()) * 0.5f) * camera->Aspect());
    glm::vec3 edge(std::sin(hfov * 0.5f), 0.0f, std::cos(hfov * 0.5f));
    EXPECT_NEAR(camera->WorldToScreenPoint(edge * 10.0f).x, 1920.0f, 0.05f);
    camera->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // After the reset the aspect is taken from the screen again, at its present size and not the
    // one it had at the start.
    camera->ResetAspect();
    EXPECT_FLOAT_EQ(camera->Aspect(), 1920.0f / 1080.0f);
}

TEST_F(CameraTest, MatricesAgreeWithScreenPoints) {
    Camera* camera = MakeCamera({3, 25, -8}, {60, 345, 0});
    glm::mat4 view = camera->ViewMatrix();
    // GL eye space: the camera's forward is -z, its up is +y.
    ExpectNear(glm::vec3(view * glm::vec4(camera->GetTransform().Forward(), 0.0f)), {0, 0, -1}, 1e-5f);
    ExpectNear(glm::vec3(view * glm::vec4(camera->GetTransform().Up(), 0.0f)), {0, 1, 0}, 1e-5f);
    glm::mat4 viewProjection = camera->ProjectionMatrix() * view;
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(5, 0, 9), glm::vec3(-2, 1, 4)}) {
        glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
        glm::vec3 screen = camera->WorldToScreenPoint(world);
        // Dividing by w gives -1 to 1 across the screen, which is shifted and scaled to pixels.
        // Before the division w is the distance along forward, the same number as screen.z.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 1080.0f, screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * 1920.0f, screen.y, 0.05f);
        EXPECT_NEAR(clip.w, screen.z, 1e-3f);
    }
    // Depth runs from -1 at the near plane to 1 at the far plane.
    glm::vec3 forward = camera->GetTransform().Forward();
    for (auto [distance, depth] :
         {std::pair{camera->NearClipPlane(), -1.0f}, std::pair{camera->FarClipPlane(), 1.0f}}) {
        glm::vec4 clip = viewProjection * glm::vec4(glm::vec3(3, 25, -8) + forward * distance, 1.0f);
        EXPECT_NEAR(clip.z / clip.w, depth, 1e-3f);
    }
}

TEST_F(CameraTest, MainPrefersTheEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0}, "First");
    Camera* tagged = MakeCamera({0, 0, 0}, {0, 0, 0}, "Tagged");
    EXPECT_EQ(Camera::Main(), first);
    tagged->GetGameObject().SetTag("MainCamera");
    // The tag outranks the camera made earlier.
    EXPECT_EQ(Camera::Main(), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), first);
    first->GetGameObject().SetActive(false);
    // One camera is disabled and the other's object is inactive; either is enough to be passed
    // over, and with no candidate left the result is null.
    EXPECT_EQ(Camera::Main(), nullptr);
    tagged->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), tagged);
}

}  // namespace
