#include "scenes/model_builder.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/transform.h"

ModelBuilder& ModelBuilder::Add(const engine::Mesh& part, glm::vec3 position, const engine::Color& color,
                                glm::vec3 euler) {
    const glm::quat rotation = engine::QuatFromEuler(euler);
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : part.positions) mesh_.positions.push_back(rotation * p + position);
    for (const glm::vec3& n : part.normals) mesh_.normals.push_back(rotation * n);
    mesh_.uvs.insert(mesh_.uvs.end(), part.uvs.begin(), part.uvs.end());
    mesh_.colors.resize(mesh_.positions.size(), color);
    for (std::uint32_t index : part.indices) mesh_.indices.push_back(first + index);
    return *this;
}

std::shared_ptr<const engine::Mesh> ModelBuilder::Build() {
    mesh_.RecalculateBounds();
    return std::make_shared<const engine::Mesh>(std::move(mesh_));
}
