#include "scenes/road_models.h"

#include <cmath>

#include "scenes/model_builder.h"
#include "scenes/palette.h"
#include "scenes/skin_styles.h"

namespace Town {

namespace {

using Mesh = engine::Mesh;
using Color = engine::Color;

constexpr float ROAD_LENGTH = 90.0f;  // past the farthest end point of the largest lot

}  // namespace

std::shared_ptr<const Mesh> Road(const EnvironmentSkinStyle& style) {
    ModelBuilder road;
    road.Add(Mesh::Plane({ROAD_LENGTH, ROAD_WIDTH}), {ROAD_LENGTH * 0.5f - ROAD_WIDTH, 0.005f, ROAD_WIDTH * 0.5f},
             style.road);
    const Color line = style.roadLine;
    const float from = 2.0f, to = ROAD_LENGTH - ROAD_WIDTH;
    for (float z : {0.3f, ROAD_WIDTH - 0.3f})
        road.Add(Mesh::Plane({to - from, 0.1f}), {(from + to) * 0.5f, 0.012f, z}, line);
    // The crossing: stripes along the road, across its whole width.
    const Color zebra = Mix(style.road, line, 0.85f);
    for (float z = 0.5f; z < ROAD_WIDTH - 0.3f; z += 0.48f)
        road.Add(Mesh::Plane({0.9f, 0.22f}), {0.85f, 0.012f, z}, zebra);
    // Mended patches of asphalt and manhole covers, so the long roads are not bare.
    for (float x = 5.0f; x < to; x += 11.0f) {
        road.Add(Mesh::Plane({1.6f + std::fmod(x, 3.0f) * 0.4f, 0.9f}),
                 {x + 3.0f, 0.008f, 0.9f + std::fmod(x, 2.0f) * 0.3f}, Shade(style.road, 0.93f));
        road.Add(Mesh::Cylinder(0.26f, 0.01f, 10), {x, 0.009f, ROAD_WIDTH - 0.8f}, Shade(style.road, 0.75f))
            .Add(Mesh::Cylinder(0.2f, 0.012f, 10), {x, 0.01f, ROAD_WIDTH - 0.8f}, Shade(style.road, 0.85f));
    }
    // Arrows in the lane, pointing the way the traffic goes.
    for (float x = 7.0f; x < to; x += 12.0f) {
        road.Add(Mesh::Plane({0.9f, 0.16f}), {x, 0.012f, 2.75f}, line);
        road.AddPanel({x + 0.45f, 0.012f, 2.47f}, {x + 0.45f, 0.012f, 3.03f}, {x + 0.95f, 0.012f, 2.75f},
                      {x + 0.95f, 0.012f, 2.75f}, line);
    }
    // The centre line, dashed: the cars keep to the lane away from the lot.
    for (float x = from + 0.6f; x < to; x += 2.0f) road.Add(Mesh::Plane({1.0f, 0.09f}), {x, 0.012f, 1.85f}, line);
    return road.Build();
}

std::shared_ptr<const Mesh> Kerb(const EnvironmentSkinStyle& style) {
    return ModelBuilder()
        .Add(Mesh::Box({1.0f, 0.13f, 0.3f}), {0, 0.065f, 0}, Shade(style.kerb, 0.88f))
        .Add(Mesh::Box({1.0f, 0.03f, 0.24f}), {0, 0.14f, 0}, style.kerb)
        .Build();
}

}  // namespace Town
