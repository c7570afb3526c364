#pragma once
#include <memory>

#include <glm/vec3.hpp>

#include "engine/color.h"
#include "engine/mesh.h"

// Puts a model together from the engine's mesh builders: each part is placed, turned and coloured,
// and the parts become one mesh, so one renderer (and one material override) shows the whole model.
class ModelBuilder {
public:
    // Adds `part` turned by `euler` (degrees) and moved to `position`, every vertex in `color`.
    ModelBuilder& Add(const engine::Mesh& part, glm::vec3 position, const engine::Color& color,
                      glm::vec3 euler = glm::vec3(0.0f));
    bool Empty() const { return mesh_.positions.empty(); }
    std::shared_ptr<const engine::Mesh> Build();

private:
    engine::Mesh mesh_;
};
