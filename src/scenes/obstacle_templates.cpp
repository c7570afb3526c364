#include "scenes/obstacle_templates.h"

#include <memory>

#include "core/content_library.h"
#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "gameplay/obstacle_collision_animation.h"
#include "gameplay/obstacle_collision_particle.h"
#include "gameplay/obstacle_controller.h"
#include "scenes/model_builder.h"
#include "scenes/skin_styles.h"

namespace {

using Velnora::Ease;

// How long the barrier stays shut and open, and how long its arm takes to slide.
constexpr float BARRIER_HOLD = 2.5f;
constexpr float BARRIER_SLIDE = 0.5f;
// The arm slides back over the post's cell to open the other one.
const glm::vec3 ARM_CLOSED{0.0f, 0.0f, 0.0f};
const glm::vec3 ARM_OPEN{-1.0f, 0.0f, 0.0f};

std::shared_ptr<engine::Material> LitMaterial() { return std::make_shared<engine::Material>("lit"); }

engine::Transform* Child(engine::Transform& parent, const char* name, glm::vec3 position = glm::vec3(0.0f)) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->GetTransform().SetLocalPosition(position);
    return &object->GetTransform();
}

// The obstacle's root: on the obstacles' layer, with its controller and the body that wobbles.
ObstacleController* Root(engine::GameObject& root, glm::vec3 colliderSize) {
    root.SetLayer(ObstacleTemplates::OBSTACLE_LAYER);
    auto* collider = root.AddComponent<engine::BoxCollider>();
    collider->SetCenter({0.0f, 0.5f, 0.0f});
    collider->SetSize(colliderSize);
    auto* obstacle = root.AddComponent<ObstacleController>();
    obstacle->collidablePart = Child(root.GetTransform(), ObstacleTemplates::BODY_NAME);
    return obstacle;
}

void Show(engine::Transform& part, std::shared_ptr<const engine::Mesh> mesh,
          const std::shared_ptr<engine::Material>& material) {
    part.GetGameObject().AddComponent<engine::MeshRenderer>(std::move(mesh), material);
}

// A puff of dust (or leaves) thrown off the side that was hit.
void AddHitBurst(engine::GameObject& root, ObstacleController& obstacle, const engine::Color& color) {
    engine::ParticleSettings settings;
    settings.duration = 0.2f;
    settings.playOnAwake = false;
    settings.startLifetime = 0.5f;
    settings.startSpeed = 2.0f;
    settings.startColor = color;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 10;
    settings.coneAngle = 50.0f;
    auto* particle = Child(root.GetTransform(), "HitParticle", {0.0f, 0.4f, 0.0f})
                         ->GetGameObject()
                         .AddComponent<engine::ParticleSystem>(settings);
    auto* burst = root.AddComponent<ObstacleCollisionParticle>();
    burst->particle = particle;
    obstacle.collisionParticle = burst;
}

// A short nod of `path` away from the side that was hit, one clip per side.
std::shared_ptr<const engine::AnimationClip> NodClip(const char* name, const std::string& path, glm::vec3 lean) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.duration = 0.4f;
    clip.tracks.push_back({path, engine::AnimatedProperty::LocalRotation,
                           {{0.0f, glm::vec3(0.0f)}, {0.12f, lean}, {0.26f, lean * -0.4f}, {0.4f, glm::vec3(0.0f)}}});
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

void AddNodAnimation(engine::GameObject& root, ObstacleController& obstacle, const std::string& path) {
    auto* animator = root.AddComponent<engine::Animator>();
    animator->AddTransition("Collided Trigger", NodClip("Collided", path, {-12, 0, 0}));
    animator->AddTransition("Collided 90 Degrees Trigger", NodClip("Collided 90", path, {0, 0, 12}));
    animator->AddTransition("Collided 180 Degrees Trigger", NodClip("Collided 180", path, {12, 0, 0}));
    animator->AddTransition("Collided 270 Degrees Trigger", NodClip("Collided 270", path, {0, 0, -12}));
    obstacle.collisionAnimation = root.AddComponent<ObstacleCollisionAnimation>();
}

}  // namespace

std::string ObstacleTemplates::TemplateName(int skinId, const std::string& kindName) {
    return "EnvironmentSkin" + std::to_string(skinId) + "/" + kindName;
}

engine::TemplateRef ObstacleTemplates::Cone(const EnvironmentSkinStyle& style) {
    ModelBuilder model;
    model.Add(engine::Mesh::Box({0.7f, 0.06f, 0.7f}), {0, 0.03f, 0}, style.prop)
        .Add(engine::Mesh::Cone(0.28f, 0.8f, 16), {0, 0.46f, 0}, style.prop)
        .Add(engine::Mesh::Cylinder(0.2f, 0.1f, 16), {0, 0.42f, 0}, style.roadLine);
    auto mesh = model.Build();
    auto material = LitMaterial();
    const engine::Color dust = style.ground;
    return engine::MakeTemplate(TemplateName(style.id, "Cone"), [mesh, material, dust](engine::GameObject& root) {
        ObstacleController* obstacle = Root(root, {0.8f, 1.0f, 0.8f});
        Show(*obstacle->collidablePart, mesh, material);
        AddHitBurst(root, *obstacle, dust);
    });
}

engine::TemplateRef ObstacleTemplates::Barrier(const EnvironmentSkinStyle& style) {
    // Two cells wide: the post stands on the first, the arm closes the second.
    ModelBuilder post;
    post.Add(engine::Mesh::Box({0.7f, 0.2f, 0.7f}), {-0.5f, 0.1f, 0}, style.kerb)
        .Add(engine::Mesh::RoundedBox({0.4f, 0.8f, 0.4f}, 0.08f), {-0.5f, 0.6f, 0}, style.prop);
    ModelBuilder arm;
    arm.Add(engine::Mesh::Box({1.3f, 0.12f, 0.14f}), {0.3f, 0.7f, 0}, style.roadLine);
    for (float x : {0.0f, 0.5f}) arm.Add(engine::Mesh::Box({0.2f, 0.125f, 0.145f}), {x, 0.7f, 0}, style.propAccent);
    auto postMesh = post.Build();
    auto armMesh = arm.Build();
    auto material = LitMaterial();
    return engine::MakeTemplate(TemplateName(style.id, "Barrier"), [postMesh, armMesh, material](engine::GameObject& root) {
        // The root's box spans both cells and is switched with the arm; the post's box stays.
        ObstacleController* obstacle = Root(root, {1.8f, 1.0f, 0.8f});
        Show(*obstacle->collidablePart, postMesh, material);
        engine::Transform* postBox = Child(root.GetTransform(), "Post", {-0.5f, 0.0f, 0.0f});
        postBox->GetGameObject().SetLayer(OBSTACLE_LAYER);
        auto* postCollider = postBox->GetGameObject().AddComponent<engine::BoxCollider>();
        postCollider->SetCenter({0.0f, 0.5f, 0.0f});
        postCollider->SetSize({0.8f, 1.0f, 0.8f});
        engine::Transform* armPart = Child(*obstacle->collidablePart, ARM_NAME, ARM_CLOSED);
        Show(*armPart, armMesh, material);

        obstacle->isMoving = true;
        obstacle->movablePart = armPart;
        obstacle->blockingCollider = root.GetComponent<engine::BoxCollider>();
        obstacle->movementData = {
            {Ease::Type::Linear, BARRIER_HOLD, ARM_CLOSED, true},
            {Ease::Type::SineInOut, BARRIER_SLIDE, ARM_OPEN, false},
            {Ease::Type::Linear, BARRIER_HOLD, ARM_OPEN, false},
            {Ease::Type::SineInOut, BARRIER_SLIDE, ARM_CLOSED, true},
        };
    });
}

engine::TemplateRef ObstacleTemplates::Planter(const EnvironmentSkinStyle& style) {
    ModelBuilder box;
    box.Add(engine::Mesh::RoundedBox({1.8f, 0.5f, 1.8f}, 0.1f), {0, 0.25f, 0}, style.kerb)
        .Add(engine::Mesh::Box({1.6f, 0.04f, 1.6f}), {0, 0.5f, 0}, style.ground);
    ModelBuilder bushes;
    for (glm::vec3 at : {glm::vec3(-0.4f, 0.8f, -0.4f), glm::vec3(0.45f, 0.75f, -0.35f), glm::vec3(-0.3f, 0.78f, 0.45f),
                         glm::vec3(0.4f, 0.85f, 0.4f)})
        bushes.Add(engine::Mesh::Sphere(0.42f, 12, 8), at, style.propAccent);
    auto boxMesh = box.Build();
    auto bushMesh = bushes.Build();
    auto material = LitMaterial();
    const engine::Color leaves = style.propAccent;
    return engine::MakeTemplate(
        TemplateName(style.id, "Planter"), [boxMesh, bushMesh, material, leaves](engine::GameObject& root) {
            ObstacleController* obstacle = Root(root, {1.8f, 1.0f, 1.8f});
            Show(*obstacle->collidablePart, boxMesh, material);
            Show(*Child(*obstacle->collidablePart, "Bushes"), bushMesh, material);
            AddHitBurst(root, *obstacle, leaves);
            AddNodAnimation(root, *obstacle, std::string(BODY_NAME) + "/Bushes");
        });
}

void ObstacleTemplates::Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style) {
    library.RegisterTemplate(Cone(style));
    library.RegisterTemplate(Barrier(style));
    library.RegisterTemplate(Planter(style));
}
