/*
 * Builds two templates: a physical coin, and a flat picture of one for the UI. The coin's mesh and
 * material are made once, when the template is created, and the build lambda captures their shared
 * pointers, so its copies draw from the same pair. Each copy gets its own body, collider, force
 * and Coin component.
 */
#include "scenes/coin_template.h"

#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "presentation/coin.h"
#include "scenes/model_builder.h"

namespace {
const engine::Color GOLD{1.0f, 0.8f, 0.15f, 1.0f};
const engine::Color GOLD_RIM{0.85f, 0.6f, 0.05f, 1.0f};
const engine::Color GOLD_BOSS{1.0f, 0.9f, 0.4f, 1.0f};
}  // namespace

// The three cylinders share a centre and grow taller as they narrow (0.08, 0.09, 0.1), so each
// inner one stands 0.005 proud on both sides. At equal heights their faces would coincide and
// flicker.
engine::TemplateRef CoinTemplates::Coin() {
    // A milled rim, the face inside it and a raised boss in the middle, on both sides.
    auto mesh = ModelBuilder()
                    .Add(engine::Mesh::Cylinder(0.3f, 0.08f, 16), {0, 0, 0}, GOLD_RIM)
                    .Add(engine::Mesh::Cylinder(0.24f, 0.09f, 16), {0, 0, 0}, GOLD)
                    .Add(engine::Mesh::Cylinder(0.13f, 0.1f, 16), {0, 0, 0}, GOLD_BOSS)
                    .Build();
    auto material = std::make_shared<engine::Material>("lit");
    return engine::MakeTemplate(COIN_NAME, [mesh, material](engine::GameObject& root) {
        auto* body = root.AddComponent<engine::Rigidbody>();
        body->SetMass(0.1f);
        auto* collider = root.AddComponent<engine::BoxCollider>();
        // Encloses the mesh: twice the rim radius of 0.3 across, and the boss's 0.1 in height.
        collider->SetSize({0.6f, 0.1f, 0.6f});
        // Settles after a bounce or two.
        collider->SetBounciness(0.4f);
        auto* coin = root.AddComponent<::Coin>();
        coin->coinBody = body;
        coin->coinConstantForce = root.AddComponent<engine::ConstantForce>();
        root.AddComponent<engine::MeshRenderer>(mesh, material);
    });
}

engine::TemplateRef CoinTemplates::CoinPicture() {
    return engine::MakeTemplate(COIN_PICTURE_NAME, [](engine::GameObject& root) {
        auto* rect = root.AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({80.0f, 80.0f});
        auto* image = root.AddComponent<engine::Image>();
        image->SetSpriteName("ui/coin");
        // The picture lets touches through to whatever lies under it.
        image->SetRaycastTarget(false);
    });
}
