/*
 * Turns a skin's colour lists into obstacle templates. Cone(), Barrier() and Planter() first merge
 * coloured parts into meshes with ModelBuilder, then hand engine::MakeTemplate a lambda that holds
 * those meshes and materials and fills in an obstacle's root object. Each lambda calls Root()
 * first, because the later steps need the controller and the body child it sets up. The cone and
 * the planter then get a hit burst, the planter also a nod animation, and the barrier a second
 * collider and the movement steps of its arm. Register() puts a skin's templates into the content
 * library.
 */
#include "scenes/obstacle_templates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/content_library.h"
#include "engine/physics/box_collider.h"
#include "engine/render/animation_clip.h"
#include "engine/render/animator.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "gameplay/obstacle_collision_animation.h"
#include "gameplay/obstacle_collision_particle.h"
#include "gameplay/obstacle_controller.h"
#include "gameplay/scene_contract.h"
#include "scenes/model_builder.h"
#include "scenes/palette.h"
#include "scenes/skin_styles.h"
#include "scenes/template_kit.h"

namespace {

using Velnora::Ease;
using Mesh = engine::Mesh;
using Color = engine::Color;
using Plant = EnvironmentSkinStyle::Plant;
using TemplateKit::Child;
using TemplateKit::Clip;
using TemplateKit::GlowMaterial;
using TemplateKit::LitMaterial;
using TemplateKit::Show;

// How long the barrier stays shut and open, and how long its arm takes to slide.
constexpr float BARRIER_HOLD = 2.5f;
// Two holds and two slides make one full round: 2.5 + 0.5 + 2.5 + 0.5 = 6.
constexpr float BARRIER_SLIDE = 0.5f;
// The arm slides back over the post's cell to open the other one.
const glm::vec3 ARM_CLOSED{0.0f, 0.0f, 0.0f};
// The bar spans x = -0.375 to 0.975 when closed. Moved by -1 it spans -1.375 to -0.025, which
// clears the second cell (x from 0 to 1).
const glm::vec3 ARM_OPEN{-1.0f, 0.0f, 0.0f};
// Stands in for the soil, trunk and stone colours in Plants() when a skin lists no planter
// colours.
const Color DARK{0.14f, 0.15f, 0.17f, 1.0f};

// The obstacle's root: on the obstacles' layer, with its controller and the body that wobbles.
ObstacleController* Root(engine::GameObject& root, glm::vec3 colliderSize) {
    // The layer is set on this object alone, so a child that carries a collider of its own has to
    // be given the layer too, as the barrier's post is.
    root.SetLayer(SceneContract::OBSTACLES_LAYER);
    auto* collider = root.AddComponent<engine::BoxCollider>();
    // The centre is fixed at half a unit up, so the box rests on the ground only with a height of
    // 1.0, which the callers here pass. Another height would need another centre.
    collider->SetCenter({0.0f, 0.5f, 0.0f});
    collider->SetSize(colliderSize);
    auto* obstacle = root.AddComponent<ObstacleController>();
    // The visible parts go under this child while the collider stays on the root, so the body can
    // move without dragging the collision box along. Callers use the pointer straight after Root()
    // returns.
    obstacle->collidablePart = Child(ObstacleTemplates::BODY_NAME, &root.GetTransform());
    return obstacle;
}

// A puff of dust (or leaves) thrown off the side that was hit.
void AddHitBurst(engine::GameObject& root, ObstacleController& obstacle, const engine::Color& color) {
    // The particles come from the burst alone: the steady rate is zero, and playOnAwake is off so
    // that a newly placed obstacle does not puff before anything has hit it.
    engine::ParticleSettings settings;
    settings.duration = 0.2f;
    settings.playOnAwake = false;
    settings.startLifetime = 0.5f;
    settings.startSpeed = 2.0f;
    settings.startColor = color;
    settings.rateOverTime = 0.0f;
    settings.burstCount = 10;
    settings.coneAngle = 50.0f;
    auto* particle = Child("HitParticle", &root.GetTransform(), {0.0f, 0.4f, 0.0f})
                         ->GetGameObject()
                         .AddComponent<engine::ParticleSystem>(settings);
    // The link runs in two steps: the controller points to this component, and the component to
    // the particle system on the child. Both have to be set for a hit to reach the particles.
    auto* burst = root.AddComponent<ObstacleCollisionParticle>();
    burst->particle = particle;
    obstacle.collisionParticle = burst;
}

// A short nod of `path` away from the side that was hit, one clip per side.
TemplateKit::ClipRef NodClip(const char* name, const std::string& path, glm::vec3 lean) {
    // The part swings to the full lean, back past upright by 40 percent of it, then to rest: a
    // lean of -12 gives 0, -12, 4.8, 0 degrees. The first and last keys are zero, so the part at
    // `path` should have no rotation of its own, or the clip would jump to upright.
    return Clip(name, path, engine::AnimatedProperty::LocalRotation,
                {{0.0f, glm::vec3(0.0f)}, {0.12f, lean}, {0.26f, lean * -0.4f}, {0.4f, glm::vec3(0.0f)}});
}

// Gives the root an animator with a clip for each of four hit sides. Sides half a turn apart lean
// in opposite directions about the same axis: 0 and 180 degrees about x, 90 and 270 about z.
// `path` leads from the root to the part that nods. The trigger names are plain strings, so the
// compiler will not notice if one stops matching its sender.
void AddNodAnimation(engine::GameObject& root, ObstacleController& obstacle, const std::string& path) {
    auto* animator = root.AddComponent<engine::Animator>();
    animator->AddTransition("Collided Trigger", NodClip("Collided", path, {-12, 0, 0}));
    animator->AddTransition("Collided 90 Degrees Trigger", NodClip("Collided 90", path, {0, 0, 12}));
    animator->AddTransition("Collided 180 Degrees Trigger", NodClip("Collided 180", path, {12, 0, 0}));
    animator->AddTransition("Collided 270 Degrees Trigger", NodClip("Collided 270", path, {0, 0, -12}));
    obstacle.collisionAnimation = root.AddComponent<ObstacleCollisionAnimation>();
}

// What grows (or stands) in a planter: each kind in the skin's plant colours, on soil at y = top.
// Glowing kinds go to `glow`.
void Plants(ModelBuilder& model, ModelBuilder& glow, const EnvironmentSkinStyle& style, float top) {
    // The planter list holds the box at 0, the soil at 1 and the plants from 2 on. Nth() wraps
    // round, so a list of two colours gives the box colour here, and the green is used only for an
    // empty list.
    const Color leaf = Nth(style.planterColors, 2, {0.36f, 0.64f, 0.3f, 1.0f});
    // Wraps as well: with five colours, plantColor(3) asks for index 5 and gets colour 0, the box
    // colour.
    const auto plantColor = [&](std::size_t i) { return Nth(style.planterColors, 2 + i, leaf); };
    // Colours from index 3 on, for blossoms. The fallback of one lighter leaf colour keeps the
    // list from being empty, which the remainder by its size and the front() call below rely on.
    const std::vector<Color> extra =
        style.planterColors.size() > 3 ? std::vector<Color>(style.planterColors.begin() + 3, style.planterColors.end())
                                       : std::vector<Color>{Shade(leaf, 1.15f)};
    // Offsets from the planter's centre as x and z, one near each corner, slightly uneven so that
    // the plants do not stand in a strict grid.
    const glm::vec2 spots[4] = {{-0.42f, -0.4f}, {0.45f, -0.36f}, {-0.32f, 0.44f}, {0.42f, 0.42f}};
    switch (style.plant) {
        case Plant::Bush:
        case Plant::Flowers:
            // Neighbours differ in three ways: the height alternates between 0.28 and 0.32 above
            // the soil, the colour between two plant colours, and the shade grows from 1.0 to
            // 1.18.
            for (int i = 0; i < 4; ++i)
                model.Add(Mesh::Sphere(0.42f, 10, 6),
                          {spots[i].x, top + 0.28f + 0.04f * static_cast<float>(i % 2), spots[i].y},
                          Shade(plantColor(static_cast<std::size_t>(i % 2)), 1.0f + 0.06f * static_cast<float>(i)), {},
                          {1.0f, 0.85f, 1.0f});
            model.Add(Mesh::Sphere(0.36f, 10, 6), {0.0f, top + 0.5f, 0.0f}, Shade(leaf, 1.1f));
            if (style.plant == Plant::Flowers)
                for (int i = 0; i < 10; ++i) {
                    // Each blossom turns 0.63 * 2.4 = 1.512 radians (about 87 degrees) on from the
                    // last, so ten of them go round a little over twice without landing on each
                    // other. The radius runs through 0.25, 0.3, 0.35 and 0.4, and times 1.6 that
                    // is 0.4 to 0.64 from the centre.
                    const float a = 0.63f * static_cast<float>(i) * 2.4f, r = 0.25f + 0.05f * static_cast<float>(i % 4);
                    model.Add(Mesh::Sphere(0.08f, 6, 4),
                              {std::cos(a) * r * 1.6f, top + 0.6f + 0.08f * std::sin(a * 3.0f), std::sin(a) * r * 1.6f},
                              extra[static_cast<std::size_t>(i) % extra.size()]);
                }
            break;
        case Plant::Pine:
            for (int i = 0; i < 3; ++i) {
                // Only the first three spots get a tree, pulled in by a tenth; the trees grow in
                // size from 0.8 over 0.95 to 1.1.
                const glm::vec2 at = spots[i] * 0.9f;
                const float size = 0.8f + 0.15f * static_cast<float>(i);
                for (int tier = 0; tier < 3; ++tier) {
                    const float t = static_cast<float>(tier);
                    // The tiers overlap so that no gap shows between them: at size 1 the lowest
                    // spans 0.075 to 0.525 above the soil and the next 0.355 to 0.805. All
                    // measures scale with `size`, which keeps the overlap in proportion.
                    model.Add(Mesh::Cone((0.34f - 0.08f * t) * size, 0.45f * size, 8),
                              {at.x, top + (0.3f + 0.28f * t) * size, at.y}, Shade(leaf, 1.0f + 0.07f * t));
                    // White soil stands for snow, and then each tier gets a white cap. The cap is
                    // a little wider than the cone at the same height (0.18 against about 0.155 at
                    // the lowest tier), so it shows outside the green.
                    if (Nth(style.planterColors, 1, DARK) == Color::White())
                        model.Add(Mesh::Cone((0.18f - 0.04f * t) * size, 0.2f * size, 8),
                                  {at.x, top + (0.42f + 0.28f * t) * size, at.y}, Color::White());
                }
            }
            break;
        case Plant::Cactus:
            // A tall and a short cactus, each a column with a rounded top and one bent arm. The
            // arm's upright piece is 0.28 long and centred 0.14 above the level piece, so it
            // starts exactly at that piece's height.
            for (int i = 0; i < 2; ++i) {
                const glm::vec2 at = i == 0 ? glm::vec2(-0.3f, -0.1f) : glm::vec2(0.4f, 0.3f);
                const float h = i == 0 ? 0.9f : 0.6f;
                model.Add(Mesh::Cylinder(0.14f, h, 8), {at.x, top + h * 0.5f, at.y}, leaf)
                    .Add(Mesh::Sphere(0.14f, 8, 4), {at.x, top + h, at.y}, leaf)
                    .Add(Mesh::Cylinder(0.07f, 0.3f, 6), {at.x + 0.2f, top + h * 0.55f, at.y}, leaf, {0, 0, 90})
                    .Add(Mesh::Cylinder(0.07f, 0.28f, 6), {at.x + 0.33f, top + h * 0.55f + 0.14f, at.y}, leaf);
            }
            // A row of flattened pebbles in darkened soil colour, from x = -0.6 to 0.6, every
            // second one set back by 0.1.
            for (int i = 0; i < 5; ++i)
                model.Add(Mesh::Sphere(0.1f, 6, 3),
                          {-0.6f + 0.3f * static_cast<float>(i), top + 0.03f, 0.55f - 0.1f * static_cast<float>(i % 2)},
                          Shade(Nth(style.planterColors, 1, DARK), 0.75f), {}, {1.0f, 0.6f, 1.0f});
            // A blossom on the tall cactus. Its position repeats that cactus's x, z and height by
            // hand, so it must be changed together with them.
            model.Add(Mesh::Sphere(0.1f, 8, 4), {-0.3f, top + 0.95f, -0.1f}, extra.front());
            break;
        case Plant::Palm: {
            model.Add(Mesh::Cylinder(0.07f, 0.9f, 6), {0.0f, top + 0.45f, 0.0f},
                      Shade(Nth(style.planterColors, 0, DARK), 0.7f));
            for (int i = 0; i < 6; ++i) {
                // Six leaves 60 degrees apart, the first at 10. The factor turns degrees into
                // radians for the position, while the turn itself stays in degrees. The sine is
                // negated because a positive yaw turns +x towards -z; without that the leaves
                // would not point away from the trunk.
                const float yaw = 60.0f * static_cast<float>(i) + 10.0f, a = yaw * 0.0174533f;
                model.Add(Mesh::Box({0.65f, 0.03f, 0.18f}), {std::cos(a) * 0.3f, top + 0.85f, -std::sin(a) * 0.3f},
                          plantColor(static_cast<std::size_t>(i % 2)), {0, yaw, -24});
            }
            for (const glm::vec2& at : {spots[0], spots[3]})
                model.Add(Mesh::Sphere(0.25f, 8, 5), {at.x, top + 0.15f, at.y}, Shade(leaf, 0.9f), {},
                          {1.0f, 0.8f, 1.0f});
            break;
        }
        case Plant::Crates:
            // A pallet of crates in place of plants: the box below is the pallet.
            for (int i = 0; i < 4; ++i) {
                const glm::vec2 at = spots[i] * 0.95f;
                const Color crate = plantColor(static_cast<std::size_t>(i));
                // The two bands are 0.02 wider than the crate, so they stand out by 0.01 on each
                // side instead of sharing its faces.
                model.Add(Mesh::Box({0.72f, 0.6f, 0.72f}), {at.x, top + 0.3f, at.y}, crate)
                    .Add(Mesh::Box({0.74f, 0.08f, 0.74f}), {at.x, top + 0.5f, at.y}, Shade(crate, 0.8f))
                    .Add(Mesh::Box({0.74f, 0.08f, 0.74f}), {at.x, top + 0.1f, at.y}, Shade(crate, 0.8f));
            }
            // The fifth crate rests on the other four: its underside is at 0.88 - 0.275 = 0.605,
            // just above their tops at 0.6.
            model.Add(Mesh::Box({0.7f, 0.55f, 0.7f}), {0.1f, top + 0.88f, -0.05f}, plantColor(4));
            break;
        case Plant::Crystals:
            for (int i = 0; i < 5; ++i) {
                // The first crystal is tall and upright in the middle, since a radius of 0 also
                // makes its tilt 0. The other four stand 0.42 out, about 72 degrees apart, and
                // lean outwards by 18 * 0.42, or about 7.6 degrees.
                const float a = 1.26f * static_cast<float>(i), r = i == 0 ? 0.0f : 0.42f;
                const float h = i == 0 ? 1.0f : 0.6f;
                glow.Add(Mesh::Cone(0.16f, h, 5), {std::cos(a) * r, top + h * 0.5f, std::sin(a) * r},
                         plantColor(static_cast<std::size_t>(i)),
                         {std::sin(a) * 18.0f * r, 0, std::cos(a) * -18.0f * r});
            }
            // These stones go to `model`, not `glow`, so the plant mesh has content for this kind
            // too. Planter() builds that mesh without asking whether it is empty.
            for (const glm::vec2& at : spots)
                model.Add(Mesh::Sphere(0.16f, 6, 4), {at.x, top + 0.05f, at.y},
                          Shade(Nth(style.planterColors, 0, DARK), 0.8f), {}, {1.0f, 0.6f, 1.0f});
            break;
    }
}

}  // namespace

// The id is written without padding, so skin 3's barrier is "EnvironmentSkin3/Barrier". Styles
// that share an id would produce the same names.
std::string ObstacleTemplates::TemplateName(int skinId, const std::string& kindName) {
    return "EnvironmentSkin" + std::to_string(skinId) + "/" + kindName;
}

// The mesh, material and dust colour are made once and held by the lambda, so the cones made from
// this template share them. The lambda keeps no reference to `style`, which therefore need not
// outlive this call.
engine::TemplateRef ObstacleTemplates::Cone(const EnvironmentSkinStyle& style) {
    const Color body = Nth(style.coneColors, 0, style.prop), band = Nth(style.coneColors, 1, style.trim);
    // A traffic cone on its square rubber foot, two reflective bands round it.
    ModelBuilder model;
    // The cone spans y = 0.07 to 0.91, starting on top of the foot. Each band is a straight
    // cylinder that must be wider than the cone at the band's lower edge to show all round: 0.235
    // against about 0.228 for the lower one. Reshaping the cone means working out the bands again.
    model.Add(Mesh::RoundedBox({0.72f, 0.07f, 0.72f}, 0.03f, 1), {0, 0.035f, 0}, Shade(body, 0.55f))
        .Add(Mesh::Cone(0.29f, 0.84f, 14), {0, 0.49f, 0}, body)
        .Add(Mesh::Cylinder(0.235f, 0.1f, 14), {0, 0.3f, 0}, band)
        .Add(Mesh::Cylinder(0.15f, 0.08f, 14), {0, 0.58f, 0}, band)
        .Add(Mesh::Cylinder(0.05f, 0.05f, 10), {0, 0.89f, 0}, body);
    auto mesh = model.Build();
    auto material = LitMaterial();
    const engine::Color dust = Shade(style.ground, 1.2f);
    return engine::MakeTemplate(TemplateName(style.id, "Cone"), [mesh, material, dust](engine::GameObject& root) {
        ObstacleController* obstacle = Root(root, {0.8f, 1.0f, 0.8f});
        Show(*obstacle->collidablePart, mesh, material);
        AddHitBurst(root, *obstacle, dust);
    });
}

// Builds the housing and the arm as separate meshes, because the arm slides while the post stands
// still.
engine::TemplateRef ObstacleTemplates::Barrier(const EnvironmentSkinStyle& style) {
    const Color post = Nth(style.barrierColors, 0, style.kerb), arm = Nth(style.barrierColors, 1, style.trim),
                stripe = Nth(style.barrierColors, 2, style.prop);
    // Two cells wide: the post stands on the first, the arm closes the second.
    ModelBuilder housing;
    housing.Add(Mesh::Box({0.72f, 0.12f, 0.72f}), {-0.5f, 0.06f, 0}, Shade(post, 0.7f))
        .Add(Mesh::RoundedBox({0.42f, 0.78f, 0.42f}, 0.06f, 1), {-0.5f, 0.5f, 0}, post)
        .Add(Mesh::Box({0.46f, 0.06f, 0.46f}), {-0.5f, 0.9f, 0}, Shade(post, 0.8f))
        .Add(Mesh::Box({0.3f, 0.16f, 0.02f}), {-0.5f, 0.55f, -0.215f}, stripe)
        .Add(Mesh::Sphere(0.06f, 8, 4), {-0.5f, 0.96f, 0}, stripe);
    // The arm: striped, with a counterweight on the post's side and a reflector at its tip.
    ModelBuilder bar;
    bar.Add(Mesh::Box({1.35f, 0.11f, 0.12f}), {0.3f, 0.7f, 0}, arm);
    // The stripes are 0.005 thicker than the bar in y and z, so their faces lie just outside the
    // bar's and do not flicker against them.
    for (float x : {-0.05f, 0.35f, 0.75f}) bar.Add(Mesh::Box({0.18f, 0.115f, 0.125f}), {x, 0.7f, 0}, stripe);
    bar.Add(Mesh::Box({0.16f, 0.2f, 0.16f}), {-0.3f, 0.7f, 0}, Shade(post, 0.6f))
        .Add(Mesh::Cylinder(0.07f, 0.13f, 8), {0.98f, 0.7f, 0}, stripe, {90, 0, 0});
    auto postMesh = housing.Build();
    auto armMesh = bar.Build();
    auto material = LitMaterial();
    return engine::MakeTemplate(
        TemplateName(style.id, "Barrier"), [postMesh, armMesh, material](engine::GameObject& root) {
            // The root's box spans both cells and is switched with the arm; the post's box stays.
            ObstacleController* obstacle = Root(root, {1.8f, 1.0f, 0.8f});
            Show(*obstacle->collidablePart, postMesh, material);
            // The post's box covers x = -0.9 to -0.1, inside the root's -0.9 to 0.9. With the
            // root's box off, the first cell still blocks and the second is free. It hangs from
            // the root, not from the moving arm.
            engine::Transform* postBox = Child("Post", &root.GetTransform(), {-0.5f, 0.0f, 0.0f});
            postBox->GetGameObject().SetLayer(SceneContract::OBSTACLES_LAYER);
            auto* postCollider = postBox->GetGameObject().AddComponent<engine::BoxCollider>();
            postCollider->SetCenter({0.0f, 0.5f, 0.0f});
            postCollider->SetSize({0.8f, 1.0f, 0.8f});
            engine::Transform* armPart = Child(ARM_NAME, obstacle->collidablePart, ARM_CLOSED);
            Show(*armPart, armMesh, material);

            obstacle->isMoving = true;
            obstacle->movablePart = armPart;
            // Finds the wide box that Root() added; the post's box sits on a child object and is
            // not the one to be switched.
            obstacle->blockingCollider = root.GetComponent<engine::BoxCollider>();
            // Each step gives an easing, a duration, the arm's target and a flag. The flag is true
            // while the arm is shut or closing, and false while it is opening or open. The last
            // step ends where the first one holds, so the round can start again without a jump;
            // keep that if steps are added.
            obstacle->movementData = {
                {Ease::Type::Linear, BARRIER_HOLD, ARM_CLOSED, true},
                {Ease::Type::SineInOut, BARRIER_SLIDE, ARM_OPEN, false},
                {Ease::Type::Linear, BARRIER_HOLD, ARM_OPEN, false},
                {Ease::Type::SineInOut, BARRIER_SLIDE, ARM_CLOSED, true},
            };
        });
}

engine::TemplateRef ObstacleTemplates::Planter(const EnvironmentSkinStyle& style) {
    const Color box = Nth(style.planterColors, 0, style.kerb), soil = Nth(style.planterColors, 1, style.door);
    ModelBuilder base;
    // The pallet's feet fill y = 0 to 0.14 and its boards 0.14 to 0.2.
    if (style.plant == Plant::Crates) {
        // A wooden pallet on its feet.
        base.Add(Mesh::Box({1.8f, 0.06f, 1.8f}), {0, 0.17f, 0}, box);
        for (float x : {-0.8f, 0.0f, 0.8f}) base.Add(Mesh::Box({0.18f, 0.14f, 1.8f}), {x, 0.07f, 0}, Shade(box, 0.75f));
    } else {
        // The rim is 0.04 wider than the box, and the soil's top lies at 0.52, just above the
        // rim's 0.5, so the soil is not hidden beneath it.
        base.Add(Mesh::RoundedBox({1.8f, 0.5f, 1.8f}, 0.1f, 2), {0, 0.25f, 0}, box)
            .Add(Mesh::Box({1.84f, 0.08f, 1.84f}), {0, 0.46f, 0}, Shade(box, 1.12f))
            .Add(Mesh::Box({1.6f, 0.04f, 1.6f}), {0, 0.5f, 0}, soil);
    }
    ModelBuilder plants, glow;
    // The height must equal the top of the base built above: 0.2 for the pallet, 0.52 for the
    // soil. Otherwise the plants float or sink.
    Plants(plants, glow, style, style.plant == Plant::Crates ? 0.2f : 0.52f);
    auto baseMesh = base.Build();
    auto plantMesh = plants.Build();
    // Stays null for kinds without glowing parts, and the lambda then leaves out the glow child.
    std::shared_ptr<const Mesh> glowMesh = glow.Empty() ? nullptr : glow.Build();
    auto material = LitMaterial();
    auto glowMaterial = GlowMaterial();
    const Color leaves = Nth(style.planterColors, 2, style.propAccent);
    return engine::MakeTemplate(TemplateName(style.id, "Planter"), [baseMesh, plantMesh, glowMesh, material,
                                                                    glowMaterial, leaves](engine::GameObject& root) {
        ObstacleController* obstacle = Root(root, {1.8f, 1.0f, 1.8f});
        Show(*obstacle->collidablePart, baseMesh, material);
        // The plants are a child of their own so that they can nod while the box stays still. The
        // glowing parts hang under them and so nod along.
        engine::Transform* bushes = Child("Bushes", obstacle->collidablePart);
        Show(*bushes, plantMesh, material);
        if (glowMesh) Show(*Child("Glow", bushes), glowMesh, glowMaterial);
        AddHitBurst(root, *obstacle, leaves);
        // The path has to spell the names of the two children made above, from the root down.
        // Renaming "Bushes" in one place only would leave the clips without their target.
        AddNodAnimation(root, *obstacle, std::string(BODY_NAME) + "/Bushes");
    });
}

// Builds a skin's meshes and materials right here, not when an obstacle is first placed, so call
// it once for each skin.
void ObstacleTemplates::Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style) {
    library.RegisterTemplate(Cone(style));
    library.RegisterTemplate(Barrier(style));
    library.RegisterTemplate(Planter(style));
}
