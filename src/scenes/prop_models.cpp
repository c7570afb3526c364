#include "scenes/prop_models.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "scenes/model_builder.h"
#include "scenes/skin_styles.h"
#include "scenes/template_kit.h"
#include "scenes/town_kit.h"

namespace Town {

namespace {

// A chevron pointing along +x, standing in the xy plane.
Mesh Chevron(float size, float thickness) {
    ModelBuilder model;
    const Color white = Color::White();
    model.Add(Mesh::Box({size * 0.62f, thickness, 0.03f}), {-size * 0.05f, size * 0.2f, 0}, white, {0, 0, -45})
        .Add(Mesh::Box({size * 0.62f, thickness, 0.03f}), {-size * 0.05f, -size * 0.2f, 0}, white, {0, 0, 45});
    return *model.Build();
}

}  // namespace

PropModels BuildProps(const EnvironmentSkinStyle& style) {
    PropModels models;
    models.lit = TemplateKit::LitMaterial();
    models.glow = TemplateKit::GlowMaterial();
    const Color housing = style.propAccent, face = style.prop;

    // The traffic light: a pole, the housing with a back plate and a visor over each lamp.
    ModelBuilder light;
    light.Add(Mesh::Cylinder(0.1f, 0.12f, 8), {0, 0.06f, 0}, DARK)
        .Add(Mesh::Cylinder(0.05f, LIGHT_Y - 0.4f, 8), {0, (LIGHT_Y - 0.4f) * 0.5f, 0}, DARK)
        .Add(Mesh::Box({0.5f, 1.12f, 0.04f}), {0, LIGHT_Y, 0.07f}, face)
        .Add(Mesh::RoundedBox({0.36f, 0.98f, 0.24f}, 0.06f, 1), {0, LIGHT_Y, -0.04f}, housing)
        .Add(Mesh::Box({0.12f, 0.2f, 0.1f}), {0.0f, 1.0f, -0.07f}, housing);
    for (int i = 0; i < 3; ++i)
        light.Add(Mesh::Box({0.26f, 0.025f, 0.14f}), {0, LIGHT_Y + 0.37f - 0.3f * static_cast<float>(i), -0.2f}, DARK,
                  {-20, 0, 0});
    models.trafficLight = light.Build();
    models.lamp = ModelBuilder().Add(Mesh::Sphere(0.11f, 10, 6), {0, 0, 0}, Color::White()).Build();
    models.lampColors[0] = {1.0f, 0.2f, 0.15f, 1.0f};
    models.lampColors[1] = {1.0f, 0.78f, 0.15f, 1.0f};
    models.lampColors[2] = {0.25f, 0.95f, 0.4f, 1.0f};
    models.lampOff = {0.2f, 0.21f, 0.23f, 1.0f};

    // The arrow sign: a board on two posts, leaning back a little towards the camera, its
    // chevrons pointing the way the traffic goes.
    models.arrowSign =
        ModelBuilder()
            .Add(Mesh::Cylinder(0.05f, ARROW_BOARD_Y - 0.1f, 6), {-0.5f, (ARROW_BOARD_Y - 0.1f) * 0.5f, 0.05f}, DARK)
            .Add(Mesh::Cylinder(0.05f, ARROW_BOARD_Y - 0.1f, 6), {0.5f, (ARROW_BOARD_Y - 0.1f) * 0.5f, 0.05f}, DARK)
            .Add(Mesh::RoundedBox({1.4f, 0.95f, 0.07f}, 0.04f, 1), {0, ARROW_BOARD_Y, 0}, face, {ARROW_SIGN_LEAN, 0, 0})
            .Add(Mesh::Box({1.28f, 0.83f, 0.02f}), {0, ARROW_BOARD_Y, -0.035f}, housing, {ARROW_SIGN_LEAN, 0, 0})
            .Build();
    ModelBuilder chevron;
    chevron.AddColored(Chevron(0.2f, 0.05f), {}, {});
    models.arrow = chevron.Build();
    // The big arrow: a shaft and a head.
    models.bigArrow = ModelBuilder()
                          .Add(Mesh::Box({0.42f, 0.09f, 0.03f}), {-0.08f, 0, 0}, Color::White())
                          .AddPanel({0.12f, -0.15f, -0.016f}, {0.12f, 0.15f, -0.016f}, {0.34f, 0.0f, -0.016f},
                                    {0.34f, 0.0f, -0.016f}, Color::White())
                          .Build();

    // The shop sign hangs from a bracket on the wall; the board swings down from its right end
    // when it falls, so its model reaches left from its pivot. A white "P" on the board.
    models.signBracket = ModelBuilder()
                             .Add(Mesh::Box({0.08f, 0.08f, 0.2f}), {0.72f, 0.36f, 0.06f}, DARK)
                             .Add(Mesh::Box({0.08f, 0.08f, 0.2f}), {-0.72f, 0.36f, 0.06f}, DARK)
                             .Build();
    const Color letter = face;
    models.signBoard = ModelBuilder()
                           .Add(Mesh::RoundedBox({1.6f, 0.62f, 0.1f}, 0.05f, 1), {-0.8f, 0, 0}, face)
                           .Add(Mesh::Box({1.46f, 0.5f, 0.02f}), {-0.8f, 0, -0.05f}, housing)
                           .Add(Mesh::Box({0.07f, 0.36f, 0.02f}), {-0.92f, 0, -0.062f}, letter)
                           .Add(Mesh::Box({0.18f, 0.06f, 0.02f}), {-0.84f, 0.15f, -0.062f}, letter)
                           .Add(Mesh::Box({0.18f, 0.06f, 0.02f}), {-0.84f, 0.01f, -0.062f}, letter)
                           .Add(Mesh::Box({0.06f, 0.2f, 0.02f}), {-0.74f, 0.08f, -0.062f}, letter)
                           .Build();

    // The spinning thing on a roof: cups on three arms, turning in the wind.
    ModelBuilder rotor;
    rotor.Add(Mesh::Cylinder(0.035f, 0.7f, 6), {0, 0.35f, 0}, DARK);
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * static_cast<float>(i));
        rotor
            .Add(Mesh::Box({0.5f, 0.03f, 0.03f}), {std::cos(a) * 0.25f, 0.72f, std::sin(a) * 0.25f}, DARK,
                 {0, -120.0f * static_cast<float>(i), 0})
            .Add(Mesh::Sphere(0.09f, 8, 4), {std::cos(a) * 0.5f, 0.72f, std::sin(a) * 0.5f}, i == 0 ? housing : face);
    }
    models.rotor = rotor.Build();
    return models;
}

}  // namespace Town
