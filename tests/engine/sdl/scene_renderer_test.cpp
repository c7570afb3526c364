/*
 * Draws small 3D scenes through SceneRenderer into a hidden GL window and checks the pixels read
 * back. A test builds its objects, then Draw runs an engine frame, renders through the downward
 * camera and returns the framebuffer, and At finds the pixel of a world point through the same
 * camera. The engine and renderer are made only once a GL context is known to exist, and are
 * released while it still does. Colours pass through lighting, so most checks compare ratios and
 * margins instead of exact values.
 */
#include "engine/sdl/scene_renderer.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/sdl/gl_test_context.h"
#include "engine/sdl/show_shape.h"
#include "test_support.h"

namespace {

constexpr int SIZE = 128;

// A camera ten units above the origin looking straight down (+x right, +z up the picture), over a
// black background, and the 3D renderer drawing what it sees.
class SceneRendererTest : public GlTest {
protected:
    SceneRendererTest() : GlTest(SIZE, SIZE) {}

    void SetUp() override {
        GlTest::SetUp();
        // GTEST_SKIP in the base only returns from the base's SetUp, so without this check the
        // renderer would be built with no GL context.
        if (IsSkipped()) return;
        engine_ = std::make_unique<engine::Engine>(TestConfig());
        engine::Screen::SetSize(SIZE, SIZE);
        auto* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
        cameraObject->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
        camera_ = cameraObject->AddComponent<engine::Camera>();
        camera_->SetBackgroundColor(engine::Color::Black());
        camera_->SetFieldOfView(40.0f);
        renderer_ = std::make_unique<engine::sdl::SceneRenderer>();
    }

    void TearDown() override {
        // The renderer goes first, while the engine still lives, and both go before gl_, which as
        // a base class member lasts until the fixture itself is destroyed.
        renderer_.reset();
        engine_.reset();
    }

    // Runs a frame (so visibility is known) and draws it.
    std::vector<std::uint8_t> Draw() {
        engine_->RunFrame();
        renderer_->Draw(*camera_, {SIZE, SIZE});
        return gl_.ReadPixels();
    }

    glm::ivec4 At(const std::vector<std::uint8_t>& pixels, glm::vec3 world) const {
        // The point must be in view, as PixelAt checks no bounds. Ten units below the camera a 40
        // degree view reaches 10 x tan 20 = 3.64 units each way, so a ground unit is about 17.6
        // pixels and the origin lands at (64, 64).
        glm::vec3 screen = camera_->WorldToScreenPoint(world);
        return PixelAt(pixels, SIZE, static_cast<int>(screen.x), static_cast<int>(screen.y));
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::Camera* camera_ = nullptr;
    std::unique_ptr<engine::sdl::SceneRenderer> renderer_;
};

int Brightness(const glm::ivec4& pixel) { return pixel.x + pixel.y + pixel.z; }

TEST_F(SceneRendererTest, LitMeshesShowTheirColourOverTheBackground) {
    ShowShape(engine::Mesh::Box(), "lit", {0.0f, 0.5f, 0.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
    auto pixels = Draw();
    // Points with x and z of 0 lie on the camera's axis, so they land on the centre pixel whatever
    // their height.
    glm::ivec4 box = At(pixels, {0.0f, 1.0f, 0.0f});
    EXPECT_GT(box.x, 100);
    EXPECT_GT(box.x, 3 * box.y);
    EXPECT_EQ(Brightness(PixelAt(pixels, SIZE, 2, 2)), 0);  // background
}

TEST_F(SceneRendererTest, CarLookGreysOutAndShines) {
    engine::MeshRenderer* car =
        ShowShape(engine::Mesh::Box({2.0f, 1.0f, 2.0f}), "car", {0.0f, 0.5f, 0.0f}, {0.1f, 0.3f, 0.9f, 1.0f});
    const glm::ivec4 plain = At(Draw(), {0.0f, 1.0f, 0.0f});
    EXPECT_GT(plain.z, 2 * plain.x);

    engine::MaterialPropertyBlock block;
    block.SetFloat("_GrayscaleIntensity", 1.0f);
    car->SetPropertyBlock(block);
    // Grey, but for the tint of the light falling on it.
    const glm::ivec4 grey = At(Draw(), {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(grey.x, grey.z, 12);
    EXPECT_NEAR(grey.y, grey.z, 12);

    // Clearing drops the grey setting, so the shine is compared with the same coloured car as
    // `plain`.
    block.Clear();
    block.SetColor("_Albedo", {1.0f, 1.0f, 1.0f, 0.6f});
    car->SetPropertyBlock(block);
    const glm::ivec4 shining = At(Draw(), {0.0f, 1.0f, 0.0f});
    // Red and green are the weaker channels of this blue car, so they have the most room to rise.
    EXPECT_GT(shining.x, plain.x + 80);
    EXPECT_GT(shining.y, plain.y + 80);
}

// 1 is the menu's clear ground, 0 the bays of play.
TEST_F(SceneRendererTest, ParkingBaysShowAsTheBlendFallsToZero) {
    engine::MeshRenderer* lot = ShowShape(engine::Mesh::Plane({6.0f, 6.0f}), "parking", {0.0f, 0.0f, 0.0f});
    lot->SharedMaterial()->SetColor("_Color", {0.3f, 0.3f, 0.3f, 1.0f});
    lot->SharedMaterial()->SetColor("_LineColor", {1.0f, 1.0f, 1.0f, 1.0f});
    lot->SharedMaterial()->SetVector("_Tiling", {2.0f, 1.0f, 0.0f, 0.0f});
    // Pixels much brighter than the ground along one row across the lot: the bay lines.
    auto linePixels = [&](float blend) {
        lot->SharedMaterial()->SetFloat("_BlendCoef", blend);
        auto pixels = Draw();
        const glm::ivec4 ground = At(pixels, {0.3f, 0.0f, 0.0f});
        int lines = 0;
        // A pixel is about 0.057 units wide here, so steps of 0.02 hit the same pixel two or three
        // times: the count is of samples, not of distinct pixels.
        for (float x = -2.9f; x < 2.9f; x += 0.02f)
            if (Brightness(At(pixels, {x, 0.0f, 0.5f})) > Brightness(ground) + 150) ++lines;
        return lines;
    };
    EXPECT_EQ(linePixels(1.0f), 0);
    EXPECT_GT(linePixels(0.0f), 4);
}

TEST_F(SceneRendererTest, ThingsCastShadowsAwayFromTheSun) {
    ShowShape(engine::Mesh::Plane({20.0f, 20.0f}), "lit", {0.0f, 0.0f, 0.0f}, {0.8f, 0.8f, 0.8f, 1.0f});
    // Raised above the ground, so that its shadow falls beside it and is not hidden under it from
    // above.
    ShowShape(engine::Mesh::Box(), "lit", {0.0f, 1.5f, 0.0f});
    auto pixels = Draw();
    // The sun stands to the front left, so the box's shadow falls back and to the right.
    const int shadowed = Brightness(At(pixels, {1.0f, 0.0f, 1.2f}));
    const int sunny = Brightness(At(pixels, {-2.0f, 0.0f, -2.0f}));
    EXPECT_LT(shadowed, sunny * 3 / 4);
    // Beside the shadow the ground is in the sun.
    EXPECT_GT(Brightness(At(pixels, {-1.0f, 0.0f, 1.2f})), sunny * 9 / 10);
}

TEST_F(SceneRendererTest, PlayingParticlesAreDrawnAndStoppedOnesAreNot) {
    auto* emitter = engine::GameObject::Create("Sparks");
    emitter->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    emitter->GetTransform().SetEulerAngles({-90.0f, 0.0f, 0.0f});  // up, towards the camera
    engine::ParticleSettings settings;
    settings.loop = true;
    settings.startSize = 0.6f;
    settings.rateOverTime = 30.0f;
    settings.startColor = engine::Color::White();
    auto* sparks = emitter->AddComponent<engine::ParticleSystem>(settings);
    auto litPixels = [&] {
        auto pixels = Draw();
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] > 40 ? 1 : 0;
        return lit;
    };
    for (int i = 0; i < 30; ++i) engine_->RunFrame();
    EXPECT_GT(litPixels(), 20);
    sparks->Stop();
    // Draw runs just one frame after Stop, so zero means that particles still alive vanish too,
    // not only that no new ones appear.
    EXPECT_EQ(litPixels(), 0);
}

TEST_F(SceneRendererTest, MeshesNoLongerUsedLeaveTheCache) {
    engine::MeshRenderer* first = ShowShape(engine::Mesh::Box(), "lit", {0.0f, 0.5f, 0.0f});
    ShowShape(engine::Mesh::Sphere(), "lit", {2.0f, 0.5f, 0.0f});
    Draw();
    EXPECT_EQ(renderer_->CachedMeshCount(), 2u);
    engine::Destroy(&first->GetGameObject());
    // A mesh may outlive its last use by some draws, but by 130 it must be gone. The sphere is
    // drawn in each of them and has to stay.
    for (int i = 0; i < 130; ++i) Draw();
    EXPECT_EQ(renderer_->CachedMeshCount(), 1u);
}

}  // namespace
