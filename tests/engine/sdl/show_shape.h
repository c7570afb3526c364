#pragma once
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

// A new object at `position` showing a copy of `mesh` in `color` with the named shader, for the
// tests that draw scenes.
inline engine::MeshRenderer* ShowShape(const engine::Mesh& mesh, const std::string& shader, glm::vec3 position,
                                       const engine::Color& color = engine::Color::White()) {
    auto* object = engine::GameObject::Create("Shape");
    object->GetTransform().SetPosition(position);
    auto coloured = std::make_shared<engine::Mesh>(mesh);
    coloured->SetColor(color);
    return object->AddComponent<engine::MeshRenderer>(coloured, std::make_shared<engine::Material>(shader));
}
