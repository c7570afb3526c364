#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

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
#include "engine/sdl/renderer.h"
#include "engine/sdl/show_shape.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"
#include "test_support.h"

// In the browser the game draws through WebGL 2, a GLES 3.0 context: every shader must be valid
// GLSL ES 3.00 (precisions included) and the renderer must call only what GLES 3.0 has. Mesa gives
// both kinds of context, so the same frame is drawn on each and the pictures compared.
namespace {

constexpr int SIZE = 96;
constexpr engine::sdl::GlContextRequest DESKTOP{false, 3, 3, "OpenGL 3.3 core"};
constexpr engine::sdl::GlContextRequest GLES{true, 3, 0, "OpenGL ES 3.0"};

class GlesPictureTest : public testing::Test {
protected:
    // Every program of the renderer at work: lit ground with a box's shadow, a car, parking bays,
    // particles, and an overlay with a plain rectangle, a sprite and a text.
    GlesPictureTest() {
        engine::Screen::SetSize(SIZE, SIZE);
        auto* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->SetTag(engine::Camera::MAIN_CAMERA_TAG);
        cameraObject->GetTransform().SetPosition({0.0f, 10.0f, -4.0f});
        cameraObject->GetTransform().SetEulerAngles({65.0f, 0.0f, 0.0f});
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        camera->SetBackgroundColor({0.2f, 0.3f, 0.5f, 1.0f});
        camera->SetFieldOfView(50.0f);

        ShowShape(engine::Mesh::Plane({12.0f, 12.0f}), "lit", {0.0f, 0.0f, 0.0f}, {0.8f, 0.8f, 0.8f, 1.0f});
        ShowShape(engine::Mesh::Box(), "lit", {0.0f, 1.5f, 0.0f}, {0.9f, 0.2f, 0.1f, 1.0f});
        ShowShape(engine::Mesh::Box({2.0f, 1.0f, 1.0f}), "car", {-2.5f, 0.5f, 1.0f}, {0.1f, 0.3f, 0.9f, 1.0f});
        engine::MeshRenderer* lot = ShowShape(engine::Mesh::Plane({4.0f, 3.0f}), "parking", {2.5f, 0.01f, 1.5f});
        lot->SharedMaterial()->SetColor("_Color", {0.3f, 0.3f, 0.3f, 1.0f});
        lot->SharedMaterial()->SetColor("_LineColor", {1.0f, 1.0f, 1.0f, 1.0f});
        lot->SharedMaterial()->SetFloat("_BlendCoef", 0.0f);

        auto* emitter = engine::GameObject::Create("Sparks");
        emitter->GetTransform().SetPosition({1.5f, 2.0f, -1.5f});
        engine::ParticleSettings settings;
        settings.loop = true;
        settings.startSize = 0.5f;
        settings.rateOverTime = 30.0f;
        settings.startColor = engine::Color(1.0f, 0.9f, 0.2f, 1.0f);
        emitter->AddComponent<engine::ParticleSystem>(settings);

        engine::Canvas* canvas = AddOverlayCanvas("Canvas");
        AddImage("Plain", &canvas->GetTransform(), 4, 4, 20, 12)->SetColor({0.0f, 1.0f, 0.0f, 0.7f});
        auto sprite = std::make_shared<engine::Sprite>(4, 4);
        for (std::size_t i = 0; i < sprite->rgba.size(); ++i) sprite->rgba[i] = static_cast<std::uint8_t>(i * 16);
        engine::Sprites::Register("gradient", sprite);
        AddImage("Sprite", &canvas->GetTransform(), 28, 4, 16, 16)->SetSpriteName("gradient");
        engine::Text::AddLabel(AddRect("Label", &canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {4, 60}, {88, 30}),
                               "Lot 7", 24, engine::Color::White());
        for (int i = 0; i < 30; ++i) engine_.RunFrame();
    }

    // The frame drawn by a renderer of its own on a fresh context of the kind asked for; empty (and
    // `error` set) when no such context can be made here.
    static std::vector<std::uint8_t> DrawOn(const engine::sdl::GlContextRequest& request, std::string& error) {
        GlTestContext gl(SIZE, SIZE, request);
        if (!gl.Ok()) {
            error = gl.Error();
            return {};
        }
        engine::sdl::Renderer renderer;
        renderer.DrawFrame({SIZE, SIZE});
        return renderer.ReadPixels({SIZE, SIZE});
    }

    engine::Engine engine_{TestConfig()};
};

TEST_F(GlesPictureTest, TheFrameLooksTheSameOnGles3AsOnDesktopGl) {
    std::string error;
    const std::vector<std::uint8_t> desktop = DrawOn(DESKTOP, error);
    if (desktop.empty()) GTEST_SKIP() << "no desktop GL context here: " << error;
    const std::vector<std::uint8_t> gles = DrawOn(GLES, error);
    if (gles.empty()) GTEST_SKIP() << "no GLES 3.0 context here: " << error;

    // The frame shows much more than its background.
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < desktop.size(); i += 4)
        colours.insert(desktop[i] | desktop[i + 1] << 8u | static_cast<std::uint32_t>(desktop[i + 2]) << 16u);
    EXPECT_GT(colours.size(), 200u);

    ASSERT_EQ(gles.size(), desktop.size());
    int differing = 0, largest = 0;
    for (std::size_t i = 0; i < desktop.size(); ++i) {
        const int difference = std::abs(desktop[i] - gles[i]);
        largest = std::max(largest, difference);
        differing += difference > 2 ? 1 : 0;
    }
    EXPECT_EQ(differing, 0) << "the largest difference of a channel is " << largest;
}

}  // namespace
