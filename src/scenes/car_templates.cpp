#include "scenes/car_templates.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/content_library.h"
#include "engine/box_collider.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/particle_system.h"
#include "engine/rigidbody.h"
#include "gameplay/movable_controller.h"
#include "level/level_database.h"
#include "level/movable_object.h"
#include "scenes/model_builder.h"
#include "scenes/skin_styles.h"

namespace {

constexpr float GAP = 0.2f;  // between neighbouring cars
constexpr float CHASSIS_HEIGHT = 0.42f;
constexpr float CHASSIS_BOTTOM = 0.12f;
constexpr float WHEEL_RADIUS = 0.17f;
const engine::Color TAIL_LIGHT{0.85f, 0.1f, 0.1f, 1.0f};

// The body in its own frame: the car's length along x with the front at -x (the body rests at a
// yaw of 90 inside the car), its width along z, the wheels on the ground.
std::shared_ptr<const engine::Mesh> BodyModel(const CarSkinStyle& style, glm::ivec2 footprint) {
    const float length = static_cast<float>(footprint.y) - GAP;
    const float width = static_cast<float>(footprint.x) - GAP;
    ModelBuilder model;
    const float chassisY = CHASSIS_BOTTOM + CHASSIS_HEIGHT * 0.5f;
    model.Add(engine::Mesh::RoundedBox({length, CHASSIS_HEIGHT, width}, style.cornerRadius), {0, chassisY, 0}, style.body);

    // Cars carry a short cabin, vans a long one, buses one nearly their whole length.
    const float cabinShare = footprint.y <= 2 ? 0.5f : footprint.y == 3 ? 0.72f : 0.9f;
    const float cabinLength = length * cabinShare;
    const float cabinX = footprint.y <= 2 ? 0.08f * length : 0.04f * length;
    const float roofBase = CHASSIS_BOTTOM + CHASSIS_HEIGHT;
    const float cabinWidth = width * 0.82f;
    model.Add(engine::Mesh::RoundedBox({cabinLength, style.roofHeight, cabinWidth},
                                       std::min(style.cornerRadius, style.roofHeight * 0.5f)),
              {cabinX, roofBase + style.roofHeight * 0.5f, 0}, style.cabin);
    // Windscreen and rear window lie on the roof's ends, so the heading reads from above.
    const float roofTop = roofBase + style.roofHeight;
    model.Add(engine::Mesh::Box({0.22f, 0.02f, cabinWidth * 0.86f}), {cabinX - cabinLength * 0.5f + 0.16f, roofTop, 0},
              style.window);
    model.Add(engine::Mesh::Box({0.14f, 0.02f, cabinWidth * 0.86f}), {cabinX + cabinLength * 0.5f - 0.12f, roofTop, 0},
              style.window);
    if (style.stripe)
        model.Add(engine::Mesh::Box({length * 0.96f, 0.015f, 0.14f}), {0, roofBase + 0.005f, 0}, *style.stripe)
            .Add(engine::Mesh::Box({cabinLength * 0.6f, 0.015f, 0.14f}), {cabinX + 0.06f, roofTop + 0.005f, 0},
                 *style.stripe);

    // Head lights at the front, tail lights at the back.
    for (float side : {-1.0f, 1.0f}) {
        model.Add(engine::Mesh::Box({0.04f, 0.1f, 0.16f}), {-length * 0.5f, chassisY + 0.05f, side * width * 0.32f},
                  style.light);
        model.Add(engine::Mesh::Box({0.04f, 0.1f, 0.14f}), {length * 0.5f, chassisY + 0.05f, side * width * 0.32f},
                  TAIL_LIGHT);
    }
    // Wheels along the sides: two axles, three for the longest kinds.
    std::vector<float> axles{-length * 0.5f + 0.38f, length * 0.5f - 0.38f};
    if (footprint.y >= 4) axles.push_back(0.0f);
    const engine::Mesh wheel = engine::Mesh::Cylinder(WHEEL_RADIUS, 0.12f, 12);
    for (float x : axles)
        for (float side : {-1.0f, 1.0f})
            model.Add(wheel, {x, WHEEL_RADIUS, side * (width * 0.5f - 0.02f)}, style.wheel, {90, 0, 0});
    return model.Build();
}

engine::ParticleSystem* Particle(engine::GameObject& car, const char* name, glm::vec3 position, glm::vec3 euler,
                                 const engine::ParticleSettings& settings) {
    auto* object = engine::GameObject::Create(name, &car.GetTransform());
    object->GetTransform().SetLocalPosition(position);
    object->GetTransform().SetLocalEulerAngles(euler);
    return object->AddComponent<engine::ParticleSystem>(settings);
}

}  // namespace

std::string CarTemplates::TemplateName(int skinId, const std::string& kindName) {
    return "CarSkin" + std::to_string(skinId) + "/" + kindName;
}

engine::TemplateRef CarTemplates::Make(const CarSkinStyle& style, const std::string& kindName, glm::ivec2 footprint) {
    auto mesh = BodyModel(style, footprint);
    // One material per template: the shine and the grey-out go through each car's override block.
    auto material = std::make_shared<engine::Material>("car");
    material->SetColor(MovableController::ALBEDO_ID, engine::Color::Clear());
    material->SetFloat(MovableController::GRAYSCALE_INTENSITY_ID, 0.0f);
    const float acceleration = style.acceleration;
    const float maxSpeed = style.maxSpeed;
    return engine::MakeTemplate(
        TemplateName(style.id, kindName), [mesh, material, footprint, acceleration, maxSpeed](engine::GameObject& root) {
            const float length = static_cast<float>(footprint.y);
            const float width = static_cast<float>(footprint.x);
            root.SetLayer(CAR_LAYER);
            auto* body = root.AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            auto* collider = root.AddComponent<engine::BoxCollider>();
            collider->SetCenter({0.0f, 0.5f, 0.0f});
            collider->SetSize({width - GAP, 0.8f, length - GAP});

            auto* car = root.AddComponent<MovableController>();
            car->acceleration = acceleration;
            car->maxSpeed = maxSpeed;
            auto* model = engine::GameObject::Create(BODY_NAME, &root.GetTransform());
            model->GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
            car->collidablePart = &model->GetTransform();
            car->movableRenderer = model->AddComponent<engine::MeshRenderer>(mesh, material);

            engine::ParticleSettings hit;
            hit.duration = 0.2f;
            hit.playOnAwake = false;
            hit.startLifetime = 0.4f;
            hit.startSpeed = 3.0f;
            hit.startSize = 0.15f;
            hit.rateOverTime = 0.0f;
            hit.burstCount = 12;
            hit.coneAngle = 60.0f;
            car->hitParticle = Particle(root, HIT_PARTICLE_NAME, {0.0f, 0.5f, length * 0.5f}, {}, hit);
            engine::ParticleSettings exhaust;
            exhaust.loop = true;
            exhaust.playOnAwake = false;
            exhaust.startLifetime = 0.6f;
            exhaust.startSpeed = 1.0f;
            exhaust.startSize = 0.25f;
            exhaust.startColor = {0.8f, 0.8f, 0.8f, 0.6f};
            exhaust.rateOverTime = 20.0f;
            car->exhaustParticle =
                Particle(root, EXHAUST_PARTICLE_NAME, {0.2f, 0.2f, -length * 0.5f}, {0.0f, 180.0f, 0.0f}, exhaust);
        });
}

void CarTemplates::Register(Velnora::ContentLibrary& library, const CarSkinStyle& style,
                            const Velnora::LevelDatabase& database) {
    for (int i = 0; i < database.MovableObjectsCount(); ++i) {
        const MovableObject* kind = database.GetMovableObject(i);
        library.RegisterTemplate(Make(style, kind->Name(), kind->Size()));
    }
}
