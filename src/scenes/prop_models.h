#pragma once
#include <memory>

#include "engine/base/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

struct EnvironmentSkinStyle;

// The models of the props on the top street that the player can tap (the traffic light, the
// arrow sign, the shop sign) and of the rotor spinning on a roof.
namespace Town {

constexpr float ARROW_SIGN_LEAN = 15.0f;  // degrees back from upright, so the board faces the camera more
// Kept low, so the props stand clear of the top of the screen.
constexpr float ARROW_BOARD_Y = 1.2f;
constexpr float LIGHT_Y = 1.95f;

// Each prop's model in its own frame, standing on y = 0; the lamps and arrows are separate, so
// the props can switch and blink them.
struct PropModels {
    std::shared_ptr<engine::Material> lit, glow;
    std::shared_ptr<const engine::Mesh> trafficLight, lamp, arrowSign, arrow, bigArrow, signBracket, signBoard, rotor;
    engine::Color lampColors[3], lampOff;
};

PropModels BuildProps(const EnvironmentSkinStyle& style);

}  // namespace Town
