#pragma once
#include <glm/vec3.hpp>

#include "engine/base/color.h"
#include "engine/render/mesh.h"
#include "engine/ui/sprite.h"

// How a model is photographed for the store: an orthographic camera turned round the model by
// `yawDegrees` (0 looks along +z) and tilted down by `pitchDegrees`, one directional light plus
// ambient, and a soft shadow on the ground under the model.
struct SnapshotView {
    float yawDegrees = 35.0f;
    float pitchDegrees = 42.0f;
    glm::vec3 towardsLight{-0.35f, 1.0f, -0.55f};  // need not be normalised
    float ambient = 0.58f;
    float diffuse = 0.5f;
    // Samples per pixel along each axis, for smooth edges.
    int supersample = 3;
    // The share of the picture kept free on each side.
    float margin = 0.06f;
    engine::Color groundShadow{0.05f, 0.08f, 0.15f, 0.3f};  // clear for none
    float shadowSoftness = 0.05f;                           // share of the picture's width
};

// A small CPU rasteriser: draws a mesh with its vertex colours (white without), lit per vertex,
// hidden surfaces removed with a depth buffer, into a picture with a transparent background. The
// model is fitted into the picture, centred.
class MeshSnapshot {
public:
    static engine::Sprite Render(const engine::Mesh& mesh, int width, int height, const SnapshotView& view = {});
};
