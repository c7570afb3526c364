#pragma once
#include <memory>

#include "engine/render/mesh.h"

struct EnvironmentSkinStyle;

// The models of the roads round the lot and of the kerbs along its edges.
namespace Town {

// The asphalt reaches this far out from a quarter cell beyond the lot's edge: past the widest
// sweep of a bus turning onto its road (about 3.5 from the edge).
constexpr float ROAD_WIDTH = 3.9f;

// A road runs along its frame's +x (the way its traffic goes) from a little before the lot's
// corner, its width along +z. Edge lines, a crossing just past the corner and arrows on the lane.
std::shared_ptr<const engine::Mesh> Road(const EnvironmentSkinStyle& style);
// A kerb is stretched along its local x to its edge's length: a kerb stone with a lighter top.
std::shared_ptr<const engine::Mesh> Kerb(const EnvironmentSkinStyle& style);

}  // namespace Town
