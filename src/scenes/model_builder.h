#pragma once
#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/color.h"
#include "engine/render/mesh.h"

// Puts a model together from the engine's mesh builders: each part is placed, turned and coloured,
// and the parts become one mesh, so one renderer (and one material override) shows the whole model.
class ModelBuilder {
public:
    // Adds `part` scaled by `scale`, turned by `euler` (degrees) and moved to `position`, every
    // vertex in `color`.
    ModelBuilder& Add(const engine::Mesh& part, glm::vec3 position, const engine::Color& color,
                      glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));
    // The same with the part's own vertex colours (white where it has none).
    ModelBuilder& AddColored(const engine::Mesh& part, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                             glm::vec3 scale = glm::vec3(1.0f));
    // A flat four-cornered panel through a, b, c, d (in order round its edge), seen from the side
    // cross(b - a, c - a) points to.
    ModelBuilder& AddPanel(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const engine::Color& color);
    bool Empty() const { return mesh_.positions.empty(); }
    std::size_t TriangleCount() const { return mesh_.TriangleCount(); }
    std::shared_ptr<const engine::Mesh> Build();

    // Shapes the engine does not make, centred on the origin like its own. A frustum is a box of
    // `bottom` size whose top face is `top` (x, z) big and moved by `shift` (x, z): tapers, wedges
    // and, with a top of no depth, a gable roof with its ridge along x.
    static engine::Mesh Frustum(glm::vec3 bottom, glm::vec2 top, glm::vec2 shift = glm::vec2(0.0f));
    // A closed solid of six four-cornered faces between a bottom and a top ring of corners, each
    // ring running round in the same direction. Flat faces; faces of no area are left out.
    static engine::Mesh Hull(const std::array<glm::vec3, 4>& bottom, const std::array<glm::vec3, 4>& top);
    // Cuts a long model into `count` pieces along x, `step` long from `from`: each triangle goes
    // whole to the piece its centre lies in (the first and last pieces take what lies beyond).
    // Drawn apart, the pieces out of the camera's sight are left out.
    static std::vector<std::shared_ptr<const engine::Mesh>> SplitAlongX(const engine::Mesh& mesh, float from,
                                                                        float step, int count);

private:
    engine::Mesh mesh_;
};
