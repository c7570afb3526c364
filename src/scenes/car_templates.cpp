#include "scenes/car_templates.h"

#include <algorithm>
#include <array>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include <glm/common.hpp>

#include "core/content_library.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/content.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/game_object.h"
#include "gameplay/movable_controller.h"
#include "gameplay/scene_contract.h"
#include "level/level_database.h"
#include "level/movable_object.h"
#include "scenes/model_builder.h"
#include "scenes/palette.h"
#include "scenes/skin_styles.h"
#include "scenes/template_kit.h"
#include "store/car_skin_product.h"
#include "store/store_database.h"

namespace {

using Mesh = engine::Mesh;
using Color = engine::Color;
using RoofDetail = CarSkinStyle::RoofDetail;
using StripeKind = CarSkinStyle::StripeKind;

constexpr float GAP = 0.2f;  // between neighbouring cars
constexpr float CHASSIS_BOTTOM = 0.1f;
constexpr float GLASS_LIFT = 0.006f;  // windows stand this far off the body, so they never flicker
constexpr std::size_t MAX_BODY_COLORS = 8;
const Color TAIL_LIGHT{0.88f, 0.12f, 0.1f, 1.0f};
const Color HUB{0.78f, 0.8f, 0.83f, 1.0f};
const Color DARK{0.12f, 0.12f, 0.14f, 1.0f};
const Color SIREN_RED{0.95f, 0.15f, 0.15f, 1.0f};
const Color SIREN_BLUE{0.2f, 0.42f, 1.0f, 1.0f};

enum class Kind { Car, Van, Bus };

Kind KindOf(glm::ivec2 footprint) { return footprint.y <= 2 ? Kind::Car : footprint.y == 3 ? Kind::Van : Kind::Bus; }

// A window on a face of the cabin, over u0 .. u1 and v0 .. v1 of it (see Cabin).
struct Window {
    float u0, u1, v0, v1;
};
// `count` equal spans along each side, from `leftFrom` (on the right: `rightFrom`) to `to`, each
// holding a window `inset` in from its ends, over v0 .. v1.
struct WindowRow {
    int count = 0;
    float leftFrom = 0.0f, rightFrom = 0.0f, to = 0.0f, inset = 0.0f, v0 = 0.0f, v1 = 0.0f;
};
// A distance set in by a fixed amount and a share of the body's corner radius.
struct Inset {
    float by, perRadius;
};

// How each kind is built: a saloon's glasshouse between bonnet and boot, a van's tall box behind a
// short bonnet, a bus's box over its whole length.
struct KindShape {
    float chassisHeight;
    // The cabin's foot, set in from the body's front and rear ends, and its share of the half width.
    struct {
        float front, rear, width;
    } foot;
    // Its top, set in from the foot at the front, the rear and the sides.
    Inset topFront, topRear, topSide;
    // Its height over the foot: rise + (the skin's roof height - usualRoof) * roofShare. A saloon
    // stands as tall as the skin's roof; vans and buses follow half of how far that is from the
    // usual roof.
    float rise, usualRoof, roofShare;
    std::vector<Window> windscreen, rearWindows, sideWindows;  // the side windows on both sides
    WindowRow windowRow;
    std::vector<Window> doors;                 // on the right, darker than the windows
    bool roofUnit;                             // the box on a bus's roof
    float wheelGrowth;                         // over the skin's wheel radius
    std::vector<float> frontAxles, rearAxles;  // from the front end, from the rear end
};

// By Kind.
// clang-format off
const KindShape SHAPES[] = {
    {// Car
     0.32f, {0.5f, 0.28f, 0.9f}, {0.2f, 0.7f}, {0.12f, 0.5f}, {0.06f, 0.3f}, 0.0f, 0.0f, 1.0f,
     {{0.07f, 0.93f, 0.08f, 0.92f}},
     {{0.1f, 0.9f, 0.12f, 0.86f}},
     {{0.1f, 0.47f, 0.14f, 0.86f}, {0.53f, 0.88f, 0.14f, 0.86f}},
     {}, {}, false, 0.0f, {0.36f}, {0.36f}},
    {// Van
     0.32f, {0.42f, 0.03f, 0.97f}, {0.28f, 0.4f}, {0.03f, 0.0f}, {0.03f, 0.15f}, 0.5f, 0.3f, 0.5f,
     {{0.06f, 0.94f, 0.3f, 0.92f}},
     {{0.08f, 0.46f, 0.5f, 0.88f}, {0.54f, 0.92f, 0.5f, 0.88f}},
     {{0.03f, 0.2f, 0.45f, 0.88f}, {0.24f, 0.42f, 0.45f, 0.88f}},
     {}, {}, false, 0.01f, {0.45f}, {0.5f}},
    {// Bus: the door is on the right, so the windows there start behind it
     0.28f, {0.03f, 0.03f, 1.0f}, {0.1f, 0.3f}, {0.05f, 0.0f}, {0.03f, 0.1f}, 0.58f, 0.3f, 0.5f,
     {{0.05f, 0.95f, 0.25f, 0.92f}},
     {{0.15f, 0.85f, 0.45f, 0.85f}},
     {},
     {5, 0.04f, 0.11f, 0.97f, 0.015f, 0.45f, 0.88f},
     {{0.02f, 0.09f, 0.06f, 0.88f}}, true, 0.01f, {0.6f}, {0.55f, 1.0f}},
};
// clang-format on
static_assert(std::size(SHAPES) == static_cast<std::size_t>(Kind::Bus) + 1, "one shape for each kind");

// The upper body: a solid between a bottom outline (x0 .. x1, half width w0, at y0) and a top
// outline (tx0 .. tx1, half width wt, at y1). Its slanted faces carry the windows.
struct Cabin {
    float x0, x1, w0, y0;
    float tx0, tx1, wt, y1;

    glm::vec3 Bottom(float x, float side) const { return {x, y0, side * w0}; }
    glm::vec3 Top(float x, float side) const { return {x, y1, side * wt}; }
    // A point of a face: u runs across it (front and rear: from the -z side; sides: from front to
    // back), v from the bottom edge to the top one.
    glm::vec3 Front(float u, float v) const {
        return glm::mix(glm::mix(Bottom(x0, -1), Bottom(x0, 1), u), glm::mix(Top(tx0, -1), Top(tx0, 1), u), v);
    }
    glm::vec3 Rear(float u, float v) const {
        return glm::mix(glm::mix(Bottom(x1, -1), Bottom(x1, 1), u), glm::mix(Top(tx1, -1), Top(tx1, 1), u), v);
    }
    glm::vec3 Side(float side, float u, float v) const {
        return glm::mix(glm::mix(Bottom(x0, side), Bottom(x1, side), u), glm::mix(Top(tx0, side), Top(tx1, side), u),
                        v);
    }
    Mesh Solid() const {
        return ModelBuilder::Hull({Bottom(x0, -1), Bottom(x1, -1), Bottom(x1, 1), Bottom(x0, 1)},
                                  {Top(tx0, -1), Top(tx1, -1), Top(tx1, 1), Top(tx0, 1)});
    }
    float RoofCentre() const { return (tx0 + tx1) * 0.5f; }
    float RoofLength() const { return tx1 - tx0; }
};

using FacePoint = std::function<glm::vec3(float u, float v)>;

// A window (or any panel) on a face of the cabin, over u0 .. u1 and v0 .. v1 of it, lifted off the
// face towards `outward`.
void Pane(ModelBuilder& model, const FacePoint& at, float u0, float u1, float v0, float v1, glm::vec3 outward,
          const Color& color) {
    glm::vec3 a = at(u0, v0), b = at(u1, v0), c = at(u1, v1), d = at(u0, v1);
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, d);
    const glm::vec3 lift = glm::normalize(glm::cross(b - a, c - a)) * GLASS_LIFT;
    model.AddPanel(a + lift, b + lift, c + lift, d + lift, color);
}

// Everything one car of one colour is painted with.
struct Paint {
    Color body, roof, window, windscreen, wheel, light, bumper, stripe, detail;
    bool twoTone = false;
};

Paint PaintOf(const CarSkinStyle& style, const Color& body) {
    Paint paint;
    paint.body = body;
    paint.twoTone = style.cabin.has_value();
    paint.roof = style.cabin.value_or(body);
    paint.window = style.window;
    // The windscreen catches the sky: a little lighter than the other windows.
    paint.windscreen = Mix(style.window, Color::White(), 0.18f);
    paint.wheel = style.wheel;
    paint.light = style.light;
    paint.bumper = style.bumper;
    paint.stripe = style.stripe.value_or(Color::White());
    paint.detail = style.detail;
    return paint;
}

void AddStripes(ModelBuilder& model, const CarSkinStyle& style, const Paint& paint, Kind kind, float length,
                float width, float chassisTop, float radius, const Cabin& cabin) {
    if (!style.stripe) return;
    const float front = -length * 0.5f + radius + 0.02f, back = length * 0.5f - radius - 0.02f;
    switch (style.stripeKind) {
        case StripeKind::Center:
        case StripeKind::Double: {
            const bool twin = style.stripeKind == StripeKind::Double;
            const float bandWidth = twin ? 0.07f : 0.13f;
            for (float z : twin ? std::vector<float>{-0.09f, 0.09f} : std::vector<float>{0.0f}) {
                // Over the bonnet and the boot, then over the roof.
                if (cabin.x0 > front)
                    model.Add(Mesh::Box({cabin.x0 - front, 0.012f, bandWidth}),
                              {(front + cabin.x0) * 0.5f, chassisTop + 0.004f, z}, paint.stripe);
                if (kind == Kind::Car && back > cabin.x1)
                    model.Add(Mesh::Box({back - cabin.x1, 0.012f, bandWidth}),
                              {(cabin.x1 + back) * 0.5f, chassisTop + 0.004f, z}, paint.stripe);
                model.Add(Mesh::Box({cabin.RoofLength() * 0.96f, 0.012f, bandWidth}),
                          {cabin.RoofCentre(), cabin.y1 + 0.004f, z}, paint.stripe);
            }
            break;
        }
        case StripeKind::Side:
            model.Add(Mesh::Box({back - front, 0.05f, width + 0.012f}), {(front + back) * 0.5f, chassisTop - 0.11f, 0},
                      paint.stripe);
            break;
        case StripeKind::Checker: {
            // Two rows of squares on a light band along each flank.
            constexpr float SQUARE = 0.05f;
            const float bottom = chassisTop - 0.16f;
            for (float side : {-1.0f, 1.0f}) {
                const float z = side * (width * 0.5f + 0.004f);
                const auto panel = [&](float x0, float x1, float y0, float y1, const Color& color) {
                    glm::vec3 a{x0, y0, z}, b{x1, y0, z}, c{x1, y1, z}, d{x0, y1, z};
                    if (glm::cross(b - a, c - a).z * side < 0.0f) std::swap(b, d);
                    model.AddPanel(a, b, c, d, color);
                };
                panel(front, back, bottom, bottom + 2 * SQUARE, Color::White());
                int column = 0;
                for (float x = front; x + SQUARE <= back + 1e-4f; x += SQUARE, ++column) {
                    const float y = bottom + (column % 2 == 0 ? 0.0f : SQUARE);
                    const glm::vec3 lift{0, 0, side * 0.002f};
                    glm::vec3 a = glm::vec3(x, y, z) + lift, b = glm::vec3(x + SQUARE, y, z) + lift,
                              c = glm::vec3(x + SQUARE, y + SQUARE, z) + lift, d = glm::vec3(x, y + SQUARE, z) + lift;
                    if (glm::cross(b - a, c - a).z * side < 0.0f) std::swap(b, d);
                    model.AddPanel(a, b, c, d, paint.stripe);
                }
            }
            break;
        }
    }
}

// Roof rails with cross bars: what a rack, a surf board or a cargo box rests on.
void AddRails(ModelBuilder& model, const Cabin& cabin) {
    const float length = cabin.RoofLength() * 0.92f;
    for (float side : {-1.0f, 1.0f})
        model.Add(Mesh::Box({length, 0.03f, 0.03f}), {cabin.RoofCentre(), cabin.y1 + 0.03f, side * (cabin.wt - 0.03f)},
                  DARK);
    for (float t : {-0.38f, 0.38f})
        model.Add(Mesh::Box({0.03f, 0.025f, cabin.wt * 2.0f - 0.02f}),
                  {cabin.RoofCentre() + t * length, cabin.y1 + 0.055f, 0}, DARK);
}

void AddRoofDetail(ModelBuilder& model, const CarSkinStyle& style, const Paint& paint, float length,
                   const Cabin& cabin) {
    const float x = cabin.RoofCentre();
    const float top = cabin.y1;
    switch (style.roofDetail) {
        case RoofDetail::None: break;
        case RoofDetail::TaxiSign:
            model.Add(Mesh::Box({0.16f, 0.03f, 0.36f}), {x, top + 0.015f, 0}, DARK)
                .Add(ModelBuilder::Frustum({0.15f, 0.08f, 0.34f}, {0.1f, 0.3f}), {x, top + 0.07f, 0}, paint.detail);
            break;
        case RoofDetail::LightBar:
            model.Add(Mesh::Box({0.12f, 0.035f, 0.58f}), {x, top + 0.0175f, 0}, DARK)
                .Add(Mesh::Box({0.1f, 0.055f, 0.22f}), {x, top + 0.06f, -0.15f}, SIREN_RED)
                .Add(Mesh::Box({0.1f, 0.055f, 0.22f}), {x, top + 0.06f, 0.15f}, SIREN_BLUE);
            break;
        case RoofDetail::Rack:
            AddRails(model, cabin);
            // Two bags strapped on.
            model
                .Add(Mesh::RoundedBox({0.26f, 0.12f, cabin.wt * 1.3f}, 0.04f, 1), {x - 0.1f, top + 0.125f, 0},
                     paint.detail)
                .Add(Mesh::RoundedBox({0.18f, 0.1f, cabin.wt * 1.1f}, 0.04f, 1), {x + 0.17f, top + 0.115f, 0.02f},
                     Shade(paint.detail, 0.8f))
                .Add(Mesh::Box({0.03f, 0.125f, cabin.wt * 1.32f}), {x - 0.1f, top + 0.128f, 0}, DARK);
            break;
        case RoofDetail::Surfboard:
            AddRails(model, cabin);
            model
                .Add(Mesh::Sphere(0.5f, 12, 5), {x, top + 0.085f, 0}, paint.detail, {},
                     {std::min(length * 0.85f, 1.7f), 0.05f, 0.3f})
                .Add(Mesh::Box({std::min(length * 0.6f, 1.2f), 0.012f, 0.04f}), {x, top + 0.1f, 0}, paint.stripe);
            break;
        case RoofDetail::CargoBox:
            AddRails(model, cabin);
            model.Add(Mesh::RoundedBox({std::max(cabin.RoofLength() * 0.8f, 0.42f), 0.13f, cabin.wt * 1.5f}, 0.05f, 2),
                      {x, top + 0.12f, 0}, paint.detail);
            break;
    }
}

std::shared_ptr<const Mesh> BuildBody(const CarSkinStyle& style, glm::ivec2 footprint, const Color& bodyColor) {
    const Kind kind = KindOf(footprint);
    const float length = static_cast<float>(footprint.y) - GAP;
    const float width = static_cast<float>(footprint.x) - GAP;
    const Paint paint = PaintOf(style, bodyColor);
    const float radius = std::min(style.cornerRadius, 0.15f);
    ModelBuilder model;

    const KindShape& shape = SHAPES[static_cast<std::size_t>(kind)];

    // The chassis: the painted lower body between the wheels.
    const float chassisHeight = shape.chassisHeight;
    const float chassisTop = CHASSIS_BOTTOM + chassisHeight;
    model.Add(Mesh::RoundedBox({length, chassisHeight, width}, radius, 2),
              {0, CHASSIS_BOTTOM + chassisHeight * 0.5f, 0}, paint.body);

    // The cabin above it, its shape by kind.
    const float half = width * 0.5f;
    Cabin cabin{};
    cabin.y0 = chassisTop - 0.01f;
    cabin.x0 = -length * 0.5f + shape.foot.front;
    cabin.x1 = length * 0.5f - shape.foot.rear;
    cabin.w0 = half * shape.foot.width;
    cabin.y1 = cabin.y0 + shape.rise + (style.roofHeight - shape.usualRoof) * shape.roofShare;
    cabin.tx0 = cabin.x0 + shape.topFront.by + radius * shape.topFront.perRadius;
    cabin.tx1 = cabin.x1 - shape.topRear.by - radius * shape.topRear.perRadius;
    cabin.wt = cabin.w0 - shape.topSide.by - radius * shape.topSide.perRadius;
    // A saloon's roof and pillars take the cabin colour; vans and buses wear it as a roof panel.
    model.Add(cabin.Solid(), {}, kind == Kind::Car ? paint.roof : paint.body);
    if (kind != Kind::Car && paint.twoTone)
        model.Add(Mesh::Box({cabin.RoofLength() - 0.06f, 0.02f, cabin.wt * 2.0f - 0.04f}),
                  {cabin.RoofCentre(), cabin.y1 + 0.01f, 0}, paint.roof);

    const FacePoint front = [&](float u, float v) { return cabin.Front(u, v); };
    const FacePoint rear = [&](float u, float v) { return cabin.Rear(u, v); };
    const FacePoint left = [&](float u, float v) { return cabin.Side(-1.0f, u, v); };
    const FacePoint right = [&](float u, float v) { return cabin.Side(1.0f, u, v); };
    const glm::vec3 toFront{-1, 0, 0}, toRear{1, 0, 0}, toLeft{0, 0, -1}, toRight{0, 0, 1};
    for (const Window& w : shape.windscreen) Pane(model, front, w.u0, w.u1, w.v0, w.v1, toFront, paint.windscreen);
    for (const Window& w : shape.rearWindows) Pane(model, rear, w.u0, w.u1, w.v0, w.v1, toRear, paint.window);
    for (const auto& [side, out] : {std::pair{left, toLeft}, std::pair{right, toRight}}) {
        for (const Window& w : shape.sideWindows) Pane(model, side, w.u0, w.u1, w.v0, w.v1, out, paint.window);
        const WindowRow& row = shape.windowRow;
        if (row.count == 0) continue;
        const float from = out.z > 0 ? row.rightFrom : row.leftFrom;
        const float step = (row.to - from) / row.count;
        for (int i = 0; i < row.count; ++i) {
            const float u = from + step * static_cast<float>(i);
            Pane(model, side, u + row.inset, u + step - row.inset, row.v0, row.v1, out, paint.window);
        }
    }
    for (const Window& w : shape.doors) Pane(model, right, w.u0, w.u1, w.v0, w.v1, toRight, Shade(paint.window, 0.7f));
    if (shape.roofUnit)
        model.Add(Mesh::Box({0.5f, 0.08f, 0.42f}), {cabin.RoofCentre() + 0.4f, cabin.y1 + 0.04f, 0},
                  Mix(paint.roof, HUB, 0.6f));
    // Mirrors by the windscreen's foot.
    for (float side : {-1.0f, 1.0f})
        model.Add(Mesh::Box({0.06f, 0.045f, 0.07f}), {cabin.x0 + 0.06f, cabin.y0 + 0.06f, side * (cabin.w0 + 0.04f)},
                  paint.body);

    // Head lights and tail lights show from above as well as from the front and back; bumpers
    // and a grille below them.
    for (float side : {-1.0f, 1.0f}) {
        model.Add(Mesh::Box({0.1f, 0.06f, 0.15f}), {-length * 0.5f + 0.04f, chassisTop - 0.02f, side * (half - 0.15f)},
                  paint.light);
        model.Add(Mesh::Box({0.08f, 0.06f, 0.13f}), {length * 0.5f - 0.03f, chassisTop - 0.02f, side * (half - 0.14f)},
                  TAIL_LIGHT);
    }
    for (float end : {-1.0f, 1.0f})
        model.Add(Mesh::Box({0.06f, 0.09f, width - 0.04f}), {end * (length * 0.5f + 0.005f), CHASSIS_BOTTOM + 0.07f, 0},
                  paint.bumper);
    model.Add(Mesh::Box({0.02f, 0.07f, width * 0.34f}), {-length * 0.5f - 0.002f, chassisTop - 0.1f, 0},
              Shade(paint.bumper, 0.7f));

    AddStripes(model, style, paint, kind, length, width, chassisTop, radius, cabin);
    AddRoofDetail(model, style, paint, length, cabin);
    if (style.spoiler && kind == Kind::Car) {
        const Color wing = style.stripe.value_or(Shade(paint.body, 0.75f));
        for (float side : {-1.0f, 1.0f})
            model.Add(Mesh::Box({0.04f, 0.09f, 0.04f}), {length * 0.5f - 0.12f, chassisTop + 0.04f, side * 0.24f},
                      DARK);
        model.Add(ModelBuilder::Frustum({0.17f, 0.03f, width * 0.96f}, {0.12f, width * 0.96f}, {0.02f, 0.0f}),
                  {length * 0.5f - 0.1f, chassisTop + 0.1f, 0}, wing);
    }

    // Wheels along the sides, their hubs showing: two axles, a third under a bus's tail.
    const float wheelRadius = style.wheelRadius + shape.wheelGrowth;
    std::vector<float> axles;
    for (float fromFront : shape.frontAxles) axles.push_back(-length * 0.5f + fromFront);
    for (float fromRear : shape.rearAxles) axles.push_back(length * 0.5f - fromRear);
    const Mesh wheel = Mesh::Cylinder(wheelRadius, 0.13f, 10);
    const Mesh hub = Mesh::Cylinder(wheelRadius * 0.5f, 0.02f, 6);
    for (float x : axles)
        for (float side : {-1.0f, 1.0f}) {
            model.Add(wheel, {x, wheelRadius, side * (half - 0.03f)}, paint.wheel, {90, 0, 0});
            model.Add(hub, {x, wheelRadius, side * (half + 0.04f)}, HUB, {90, 0, 0});
        }
    return model.Build();
}

engine::ParticleSystem* Particle(engine::GameObject& car, const char* name, glm::vec3 position, glm::vec3 euler,
                                 const engine::ParticleSettings& settings) {
    return TemplateKit::Child(name, &car.GetTransform(), position, euler)
        ->GetGameObject()
        .AddComponent<engine::ParticleSystem>(settings);
}

}  // namespace

std::shared_ptr<const engine::Mesh> CarTemplates::BodyMesh(const CarSkinStyle& style, glm::ivec2 footprint,
                                                           std::size_t colorIndex) {
    const Color& body = style.bodyColors.empty() ? style.body : style.bodyColors[colorIndex % style.bodyColors.size()];
    return BuildBody(style, footprint, body);
}

std::string CarTemplates::TemplateName(int skinId, const std::string& kindName) {
    return "CarSkin" + std::to_string(skinId) + "/" + kindName;
}

engine::TemplateRef CarTemplates::Make(const CarSkinStyle& style, const std::string& kindName, glm::ivec2 footprint) {
    // One model per body colour, made when the first copy is; each new copy takes the next colour.
    // Only the skin in play is ever copied, so the other skins cost nothing at start-up.
    auto meshes = std::make_shared<std::vector<std::shared_ptr<const engine::Mesh>>>();
    const std::size_t colors = std::clamp<std::size_t>(style.bodyColors.size(), 1, MAX_BODY_COLORS);
    auto nextColor = std::make_shared<std::size_t>(0);
    // One material per template: the shine and the grey-out go through each car's override block.
    auto material = std::make_shared<engine::Material>("car");
    material->SetColor(MovableController::ALBEDO_ID, engine::Color::Clear());
    material->SetFloat(MovableController::GRAYSCALE_INTENSITY_ID, 0.0f);
    const float acceleration = style.acceleration;
    const float maxSpeed = style.maxSpeed;
    return engine::MakeTemplate(
        TemplateName(style.id, kindName),
        [style, meshes, colors, nextColor, material, footprint, acceleration, maxSpeed](engine::GameObject& root) {
            if (meshes->empty())
                for (std::size_t i = 0; i < colors; ++i) meshes->push_back(BodyMesh(style, footprint, i));
            const float length = static_cast<float>(footprint.y);
            const float width = static_cast<float>(footprint.x);
            root.SetLayer(SceneContract::CARS_LAYER);
            auto* body = root.AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            auto* collider = root.AddComponent<engine::BoxCollider>();
            collider->SetCenter({0.0f, 0.5f, 0.0f});
            collider->SetSize({width - GAP, 0.8f, length - GAP});

            auto* car = root.AddComponent<MovableController>();
            car->acceleration = acceleration;
            car->maxSpeed = maxSpeed;
            car->collidablePart = TemplateKit::Child(BODY_NAME, &root.GetTransform(), {}, {0.0f, 90.0f, 0.0f});
            const auto& mesh = (*meshes)[(*nextColor)++ % meshes->size()];
            car->movableRenderer = TemplateKit::Show(*car->collidablePart, mesh, material);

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

void CarTemplates::CheckModels(const Velnora::LevelDatabase& database, const StoreDatabase& store,
                               const std::string& storeFile) {
    for (std::size_t p = 0; p < store.products.size(); ++p) {
        const auto* skin = dynamic_cast<const CarSkinProduct*>(store.products[p].get());
        if (!skin) continue;
        const int listed = static_cast<int>(skin->movableTemplates.size());
        for (int k = 0; k < database.MovableObjectsCount(); ++k) {
            const MovableObject& kind = *database.GetMovableObject(k);
            const std::string name = "\"" + kind.Name() + "\"";
            if (kind.shopIndex >= listed)
                throw engine::ContentError(database.catalogueFile,
                                           "movableObjects[" + std::to_string(k) + "].shopIndex",
                                           "car kind " + name + " has no model: each car skin of " + storeFile +
                                               " lists " + std::to_string(listed) + " templates, one per shop index");
            if (!skin->GetMovableObject(kind.shopIndex))
                throw engine::ContentError(
                    storeFile,
                    "products[" + std::to_string(p) + "].movableTemplates[" + std::to_string(kind.shopIndex) + "]",
                    "\"" + skin->movableTemplates[static_cast<std::size_t>(kind.shopIndex)] +
                        "\" is no car model (the model of car kind " + name + ")");
        }
    }
}
