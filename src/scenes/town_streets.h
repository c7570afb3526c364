#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

struct EnvironmentSkinStyle;

namespace Town {

// One side of the town, built in its frame (see town_kit.h) in the skin's theme: the pieces
// along the street, lit and glowing, and where the top side's shop sign and rotor go.
struct StreetModels {
    std::vector<std::shared_ptr<const engine::Mesh>> lit, glow;  // the pieces along the street
    glm::vec3 signSpot, rotorSpot;
};

// Side 0 is the top one (it faces the camera and carries the props), then right, bottom, left.
StreetModels BuildStreet(const EnvironmentSkinStyle& style, int side);

}  // namespace Town
