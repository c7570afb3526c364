#include "scenes/environment_templates.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/content_library.h"
#include "engine/animation_clip.h"
#include "engine/animator.h"
#include "engine/box_collider.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/transform.h"
#include "gameplay/scene_contract.h"
#include "presentation/arrow_sign.h"
#include "presentation/building_sign.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_start_panel.h"
#include "presentation/environment_win_panel.h"
#include "presentation/rotate.h"
#include "presentation/traffic_light.h"
#include "scenes/model_builder.h"
#include "scenes/palette.h"
#include "scenes/skin_styles.h"

namespace {

using Mesh = engine::Mesh;
using Color = engine::Color;
using MeshRef = std::shared_ptr<const Mesh>;
using MaterialRef = std::shared_ptr<engine::Material>;
using Theme = EnvironmentSkinStyle::Theme;

// The asphalt reaches this far out from a quarter cell beyond the lot's edge: past the widest
// sweep of a bus turning onto its road (about 3.5 from the edge).
constexpr float ROAD_WIDTH = 3.9f;
constexpr float ROAD_LENGTH = 90.0f;  // past the farthest end point of the largest lot
// How far beyond its edge of the lot the controller puts each side of the town.
constexpr float SIDE_DISTANCE = 5.0f;
constexpr float FLOOR_SIZE = 240.0f;

// Every side of the town is built in its own frame: x along the side from the corner where the
// side's road starts, z away from the lot. The road's outer edge is at z = STREET_EDGE; the
// pavement runs from there to PAVEMENT, the plots behind it to STREET_DEPTH. The road that runs
// on past the lot's corner crosses the frame at x < STREET_START, so nothing stands there.
constexpr float STREET_EDGE = -0.15f;
constexpr float PAVEMENT = 1.9f;
constexpr float STREET_START = -0.1f;
constexpr float STREET_LENGTH = 42.0f;
constexpr float STREET_DEPTH = 10.0f;
// A street is drawn in pieces along its length: the camera sees the first one or two.
constexpr int STREET_PIECES = 4;
constexpr float STREET_PIECE = (STREET_LENGTH - STREET_START) / STREET_PIECES;
// Where the street frames sit in their sides' frames (their z = STREET_EDGE on the road's outer
// edge), and the tappable props in the top one.
constexpr float STREET_OFFSET = 0.25f + ROAD_WIDTH - STREET_EDGE - SIDE_DISTANCE;
constexpr float TRAFFIC_LIGHT_X = 0.35f;
constexpr float ARROW_SIGN_X = 2.2f;
constexpr float SIGN_PLOT_X = 3.3f, SIGN_PLOT_WIDTH = 3.1f;
constexpr float ROTOR_X = 8.5f;
constexpr float ARROW_SIGN_LEAN = 15.0f;  // degrees back from upright, so the board faces the camera more
// Kept low, so the props stand clear of the top of the screen.
constexpr float ARROW_BOARD_Y = 1.2f;
constexpr float LIGHT_Y = 1.95f;

const Color DARK{0.16f, 0.17f, 0.19f, 1.0f};
const Color METAL{0.55f, 0.58f, 0.62f, 1.0f};

// ---- colours and chance ---------------------------------------------------------------------

// A small repeatable sequence, so a skin's town looks the same every time it is built.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Next(); }
    bool Chance(float p) { return Next() < p; }
    template <class T>
    const T& Pick(const std::vector<T>& items) {
        return items[std::min(items.size() - 1, static_cast<std::size_t>(Next() * static_cast<float>(items.size())))];
    }

private:
    std::uint32_t state_;
};

// ---- one side of the town -------------------------------------------------------------------

// The scenery of one side in its frame: a lit model, a glowing one (lamps, lit windows, neon) and
// the spots where the top side's props go.
struct Street {
    Street(const EnvironmentSkinStyle& s, std::uint32_t seed, bool facingCamera)
        : style(s), dice(seed), front(facingCamera) {}

    const EnvironmentSkinStyle& style;
    Dice dice;
    bool front;  // the side the camera looks at: the props stand on it
    ModelBuilder lit, glow;
    std::vector<glm::vec2> keepClear;  // x ranges of the pavement kept free for the props
    glm::vec3 signSpot{SIGN_PLOT_X + SIGN_PLOT_WIDTH * 0.5f, 1.42f, PAVEMENT - 0.12f};
    glm::vec3 rotorSpot{ROTOR_X, 3.0f, PAVEMENT + 2.0f};

    bool Clear(float x, float half = 0.5f) const {
        return std::none_of(keepClear.begin(), keepClear.end(),
                            [&](glm::vec2 r) { return x + half > r.x && x - half < r.y; });
    }
    // A flat picture on a front wall at z (facing the road).
    void Face(float x, float y, float z, float w, float h, const Color& color) {
        lit.Add(Mesh::Quad({w, h}), {x, y, z}, color);
    }
    void GlowFace(float x, float y, float z, float w, float h, const Color& color) {
        glow.Add(Mesh::Quad({w, h}), {x, y, z}, color);
    }
};

// A window in a front wall at z: frame, glass and sill. Lit windows glow.
void Window(Street& st, float x, float y, float z, float w, float h, bool lit = false) {
    st.Face(x, y, z - 0.004f, w + 0.1f, h + 0.1f, st.style.trim);
    if (lit) st.GlowFace(x, y, z - 0.008f, w, h, st.dice.Pick(st.style.glowColors));
    else st.Face(x, y, z - 0.008f, w, h, st.style.window);
    st.lit.Add(Mesh::Box({w + 0.16f, 0.04f, 0.08f}), {x, y - h * 0.5f - 0.05f, z - 0.04f}, st.style.trim);
}

void Door(Street& st, float x, float z, float w = 0.5f, float h = 0.9f) {
    st.Face(x, h * 0.5f + 0.1f, z - 0.004f, w + 0.1f, h + 0.05f, st.style.trim);
    st.Face(x, h * 0.5f + 0.08f, z - 0.008f, w, h, st.style.door);
    st.Face(x, h * 0.72f + 0.08f, z - 0.012f, w * 0.6f, h * 0.25f, st.style.window);
    st.lit.Add(Mesh::Box({w + 0.3f, 0.06f, 0.25f}), {x, 0.13f, z - 0.12f}, Shade(st.style.pavement, 0.9f));
}

// A striped awning over a shop front, sloping down towards the road from its hinge at y.
void Awning(Street& st, float x0, float x1, float y, float z, const Color& stripe) {
    constexpr float DEPTH = 0.6f, SLOPE = 22.0f;
    const int slats = std::max(2, static_cast<int>((x1 - x0) / 0.3f));
    const float slat = (x1 - x0) / static_cast<float>(slats);
    const float drop = DEPTH * std::sin(glm::radians(SLOPE)), reach = DEPTH * std::cos(glm::radians(SLOPE));
    for (int i = 0; i < slats; ++i)
        st.lit.Add(Mesh::Box({slat, 0.03f, DEPTH}), {x0 + slat * (static_cast<float>(i) + 0.5f), y - drop * 0.5f, z - reach * 0.5f},
                   i % 2 == 0 ? stripe : st.style.trim, {-SLOPE, 0, 0});
    st.lit.Add(Mesh::Box({x1 - x0, 0.12f, 0.02f}), {(x0 + x1) * 0.5f, y - drop - 0.05f, z - reach}, stripe);
}

// Pipes, boxes and tanks on a flat roof at height h.
void RoofClutter(Street& st, float x, float w, float z, float d, float h) {
    if (st.dice.Chance(0.7f))
        st.lit.Add(Mesh::Box({0.55f, 0.3f, 0.45f}), {x + st.dice.Range(-w * 0.25f, w * 0.25f), h + 0.15f, z + d * 0.35f},
                   Mix(METAL, st.style.trim, 0.3f));
    if (st.dice.Chance(0.35f)) {
        const float tx = x + st.dice.Range(-w * 0.3f, w * 0.3f);
        st.lit.Add(Mesh::Cylinder(0.3f, 0.5f, 8), {tx, h + 0.55f, z + d * 0.6f}, Shade(st.style.trunk, 1.2f))
            .Add(Mesh::Cone(0.34f, 0.25f, 8), {tx, h + 0.92f, z + d * 0.6f}, Shade(st.style.trunk, 0.9f));
        for (float dx : {-0.2f, 0.2f})
            st.lit.Add(Mesh::Box({0.05f, 0.3f, 0.05f}), {tx + dx, h + 0.15f, z + d * 0.6f}, DARK);
    }
}

// A flat roof: a cornice round the top, the roof inside it.
void FlatRoof(Street& st, float x, float w, float z, float d, float h, const Color& roof) {
    st.lit.Add(Mesh::Box({w + 0.12f, 0.16f, d + 0.12f}), {x, h, z + d * 0.5f}, st.style.trim)
        .Add(Mesh::Box({w - 0.2f, 0.04f, d - 0.2f}), {x, h + 0.08f, z + d * 0.5f}, roof);
}

// A gable roof over a w x d box of height h, its ridge along the street.
void GableRoof(Street& st, float x, float w, float z, float d, float h, float rise, const Color& roof) {
    st.lit.Add(ModelBuilder::Frustum({w + 0.3f, rise, d + 0.35f}, {w + 0.3f, 0.0f}), {x, h + rise * 0.5f, z + d * 0.5f}, roof);
}

// ---- street furniture ------------------------------------------------------------------------

void Lamp(Street& st, float x, float z, float height = 2.0f) {
    st.lit.Add(Mesh::Cylinder(0.08f, 0.16f, 6), {x, 0.18f, z}, DARK)
        .Add(Mesh::Cylinder(0.04f, height, 6), {x, 0.1f + height * 0.5f, z}, DARK)
        .Add(Mesh::Box({0.04f, 0.04f, 0.42f}), {x, height + 0.08f, z - 0.19f}, DARK)
        .Add(Mesh::Box({0.2f, 0.07f, 0.26f}), {x, height + 0.06f, z - 0.42f}, DARK);
    st.glow.Add(Mesh::Box({0.15f, 0.02f, 0.2f}), {x, height + 0.02f, z - 0.42f}, st.style.glow);
}

// A park lamp: a post with a glowing globe.
void GlobeLamp(Street& st, float x, float z) {
    st.lit.Add(Mesh::Cylinder(0.035f, 1.4f, 6), {x, 0.8f, z}, DARK).Add(Mesh::Cylinder(0.07f, 0.12f, 6), {x, 0.16f, z}, DARK);
    st.glow.Add(Mesh::Sphere(0.13f, 8, 5), {x, 1.6f, z}, st.style.glow);
}

void Bench(Street& st, float x, float z, float turn = 0.0f) {
    const Color wood = st.style.door;
    ModelBuilder bench;
    bench.Add(Mesh::Box({0.8f, 0.05f, 0.26f}), {0, 0.34f, 0}, wood)
        .Add(Mesh::Box({0.8f, 0.18f, 0.04f}), {0, 0.52f, 0.13f}, wood, {-10, 0, 0});
    for (float dx : {-0.33f, 0.33f}) bench.Add(Mesh::Box({0.05f, 0.3f, 0.24f}), {dx, 0.2f, 0}, DARK);
    st.lit.AddColored(*bench.Build(), {x, 0.0f, z}, {0, turn, 0});
}

void Bin(Street& st, float x, float z) {
    st.lit.Add(Mesh::Cylinder(0.14f, 0.42f, 8), {x, 0.31f, z}, st.style.propAccent)
        .Add(Mesh::Cylinder(0.16f, 0.05f, 8), {x, 0.54f, z}, DARK);
}

void Hydrant(Street& st, float x, float z) {
    const Color red{0.85f, 0.16f, 0.14f, 1.0f};
    st.lit.Add(Mesh::Cylinder(0.07f, 0.34f, 6), {x, 0.27f, z}, red)
        .Add(Mesh::Sphere(0.08f, 6, 4), {x, 0.45f, z}, red)
        .Add(Mesh::Box({0.24f, 0.06f, 0.06f}), {x, 0.32f, z}, red);
}

// A tree pit in the pavement with a round tree in it.
void RoundTree(Street& st, float x, float z, float size, const Color& leaves, bool pit = true) {
    if (pit) st.lit.Add(Mesh::Box({0.6f, 0.03f, 0.6f}), {x, 0.105f, z}, Shade(st.style.trunk, 0.7f));
    st.lit.Add(Mesh::Cylinder(0.06f * size, 0.8f * size, 6), {x, 0.1f + 0.4f * size, z}, st.style.trunk)
        .Add(Mesh::Sphere(0.48f * size, 8, 6), {x, 0.1f + 1.05f * size, z}, leaves)
        .Add(Mesh::Sphere(0.34f * size, 8, 5), {x + 0.18f * size, 0.1f + 1.4f * size, z - 0.08f * size}, Shade(leaves, 1.08f))
        .Add(Mesh::Sphere(0.3f * size, 8, 5), {x - 0.22f * size, 0.1f + 1.25f * size, z + 0.1f * size}, Shade(leaves, 0.92f));
}

void Pine(Street& st, float x, float z, float size, const Color& needles, bool snow) {
    st.lit.Add(Mesh::Cylinder(0.07f * size, 0.5f * size, 6), {x, 0.25f * size, z}, st.style.trunk);
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        const float r = (0.6f - 0.15f * t) * size, y = (0.55f + 0.45f * t) * size;
        st.lit.Add(Mesh::Cone(r, 0.7f * size, 8), {x, y + 0.35f * size, z}, Shade(needles, 1.0f + 0.06f * t));
        if (snow) st.lit.Add(Mesh::Cone(r * 0.55f, 0.32f * size, 8), {x, y + 0.55f * size, z}, Color::White());
    }
}

void Palm(Street& st, float x, float z, float size, const Color& leaves) {
    // A trunk that leans a little, in three rings, and fronds round its top.
    const float lean = st.dice.Range(-0.25f, 0.25f);
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        st.lit.Add(Mesh::Cylinder((0.09f - 0.012f * t) * size, 0.62f * size, 6),
                   {x + lean * t * 0.3f * size, (0.31f + 0.6f * t) * size, z}, Shade(st.style.trunk, 1.0f + 0.08f * t),
                   {0, 0, -lean * 12.0f});
    }
    const glm::vec3 top{x + lean * 0.9f * size, 1.85f * size, z};
    for (int i = 0; i < 6; ++i) {
        const float yaw = 60.0f * static_cast<float>(i) + 15.0f;
        const float a = glm::radians(yaw);
        st.lit.Add(Mesh::Box({0.85f * size, 0.03f, 0.22f * size}),
                   top + glm::vec3(std::cos(a) * 0.38f * size, -0.12f * size, -std::sin(a) * 0.38f * size),
                   Shade(leaves, i % 2 == 0 ? 1.0f : 0.88f), {0, yaw, -24});
    }
    st.lit.Add(Mesh::Sphere(0.08f * size, 6, 4), top + glm::vec3(0.05f, -0.08f, -0.05f), st.style.trunk);
}

void Cactus(Street& st, float x, float z, float size, const Color& skin) {
    st.lit.Add(Mesh::Cylinder(0.13f * size, 1.1f * size, 8), {x, 0.55f * size, z}, skin)
        .Add(Mesh::Sphere(0.13f * size, 8, 4), {x, 1.1f * size, z}, skin);
    for (float side : {-1.0f, 1.0f}) {
        const float h = (side > 0 ? 0.55f : 0.4f) * size;
        st.lit.Add(Mesh::Cylinder(0.07f * size, 0.3f * size, 6), {x + side * 0.2f * size, h, z}, skin, {0, 0, 90})
            .Add(Mesh::Cylinder(0.07f * size, 0.35f * size, 6), {x + side * 0.33f * size, h + 0.17f * size, z}, skin)
            .Add(Mesh::Sphere(0.07f * size, 6, 3), {x + side * 0.33f * size, h + 0.35f * size, z}, skin);
    }
}

void Bush(Street& st, float x, float z, float size, const Color& leaves) {
    st.lit.Add(Mesh::Sphere(0.35f * size, 8, 5), {x, 0.2f * size, z}, leaves, {}, {1.3f, 0.8f, 1.0f})
        .Add(Mesh::Sphere(0.25f * size, 8, 4), {x + 0.25f * size, 0.15f * size, z - 0.05f}, Shade(leaves, 1.1f));
}

void Rock(Street& st, float x, float z, float size, const Color& stone) {
    st.lit.Add(Mesh::Sphere(0.3f * size, 6, 4), {x, 0.08f * size, z}, stone, {0, st.dice.Range(0, 90), 0},
               {1.3f, 0.7f, 1.0f});
}

// A low hill of sand or snow, mostly below the ground.
void Mound(Street& st, float x, float z, glm::vec3 size, const Color& color) {
    st.lit.Add(Mesh::Sphere(0.5f, 10, 6), {x, 0.0f, z}, color, {0, st.dice.Range(-20, 20), 0}, size);
}

void Fence(Street& st, float x0, float x1, float z, const Color& color, float height = 0.4f) {
    st.lit.Add(Mesh::Box({x1 - x0, 0.05f, 0.04f}), {(x0 + x1) * 0.5f, height * 0.75f, z}, color)
        .Add(Mesh::Box({x1 - x0, 0.05f, 0.04f}), {(x0 + x1) * 0.5f, height * 0.35f, z}, color);
    for (float x = x0; x <= x1 + 1e-3f; x += 0.4f)
        st.lit.Add(Mesh::Box({0.07f, height + 0.06f, 0.05f}), {x, height * 0.5f + 0.03f, z}, color);
}

// ---- buildings -------------------------------------------------------------------------------

// A shop or office block: a shop front with an awning, rows of windows above, a flat roof.
void ShopBlock(Street& st, float x0, float w, float h, const Color& wall, bool sign, bool clutter) {
    const float x = x0 + w * 0.5f, z = PAVEMENT, d = 3.6f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    // The ground floor: a darker plinth band, the shop window and the door.
    st.Face(x, 0.62f, z - 0.002f, w, 1.05f, Shade(wall, 0.82f));
    Door(st, x0 + w - 0.55f, z - 0.004f);
    st.Face(x - 0.35f, 0.62f, z - 0.01f, w - 1.6f, 0.7f, st.style.trim);
    st.Face(x - 0.35f, 0.62f, z - 0.014f, w - 1.72f, 0.6f, st.style.window);
    if (!sign) Awning(st, x0 + 0.12f, x0 + w - 0.12f, 1.32f, z, st.dice.Pick(st.style.awningColors));
    // The floors above.
    const int columns = std::max(1, static_cast<int>(w / 0.95f));
    const float pitch = w / static_cast<float>(columns);
    for (float y = 1.85f; y < h - 0.35f; y += 0.95f)
        for (int c = 0; c < columns; ++c)
            Window(st, x0 + pitch * (static_cast<float>(c) + 0.5f), y, z, 0.46f, 0.56f);
    FlatRoof(st, x, w, z, d, h, st.dice.Pick(st.style.roofColors));
    if (clutter) RoofClutter(st, x, w, z, d, h + 0.1f);
}

// A glass office tower: window bands all the way up.
void Tower(Street& st, float x0, float w, float h, const Color& wall, bool lit) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.3f, d = 3.4f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    Door(st, x, z - 0.002f, 0.8f, 0.9f);
    const int columns = std::max(1, static_cast<int>(w / 0.7f));
    const float pitch = w / static_cast<float>(columns);
    for (float y = 1.6f; y < h - 0.3f; y += 0.75f)
        for (int c = 0; c < columns; ++c) {
            const bool on = lit && st.dice.Chance(0.55f);
            const float wx = x0 + pitch * (static_cast<float>(c) + 0.5f);
            if (on) st.GlowFace(wx, y, z - 0.006f, pitch - 0.18f, 0.5f, st.dice.Pick(st.style.glowColors));
            else st.Face(wx, y, z - 0.006f, pitch - 0.18f, 0.5f, st.style.window);
        }
    FlatRoof(st, x, w, z, d, h, st.dice.Pick(st.style.roofColors));
    if (st.dice.Chance(0.5f))
        st.lit.Add(Mesh::Cylinder(0.03f, 1.2f, 4), {x + w * 0.25f, h + 0.7f, z + d * 0.5f}, DARK);
}

// A house with a pitched roof, set back behind a front garden.
void House(Street& st, float x0, float w, float h, const Color& wall, const Color& roof, bool snowRoof) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.9f, d = 2.6f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    const float rise = 0.8f + w * 0.1f;
    if (snowRoof) {
        GableRoof(st, x, w, z, d, h, rise, Shade(st.style.trunk, 0.8f));
        GableRoof(st, x, w + 0.05f, z, d + 0.02f, h + 0.06f, rise, Color::White());
    } else {
        GableRoof(st, x, w, z, d, h, rise, roof);
    }
    st.lit.Add(Mesh::Box({0.3f, 0.8f, 0.3f}), {x + w * 0.3f, h + rise * 0.75f, z + d * 0.7f}, Shade(wall, 0.7f));
    if (snowRoof) st.lit.Add(Mesh::Box({0.34f, 0.06f, 0.34f}), {x + w * 0.3f, h + rise * 0.75f + 0.42f, z + d * 0.7f}, Color::White());
    Door(st, x, z - 0.002f, 0.45f, 0.85f);
    const bool lit = snowRoof;
    for (float side : {-1.0f, 1.0f}) {
        Window(st, x + side * w * 0.3f, 0.75f, z, 0.5f, 0.45f, lit);
        if (h > 1.7f) Window(st, x + side * w * 0.3f, h - 0.45f, z, 0.45f, 0.4f, lit);
    }
    // A porch roof over the door and a path to it.
    st.lit.Add(Mesh::Box({0.8f, 0.05f, 0.4f}), {x, 1.08f, z - 0.2f}, roof, {-12, 0, 0});
    st.lit.Add(Mesh::Box({0.5f, 0.02f, 0.9f}), {x, 0.11f, PAVEMENT + 0.45f}, Shade(st.style.pavement, 0.92f));
}

// A flat-roofed clay house with rounded edges, roof beams sticking out of its front, and
// sometimes a smaller storey on top.
void Adobe(Street& st, float x0, float w, float h, const Color& wall) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.5f, d = 2.8f;
    st.lit.Add(Mesh::RoundedBox({w, h, d}, 0.12f, 1), {x, h * 0.5f, z + d * 0.5f}, wall);
    st.lit.Add(Mesh::Box({w - 0.3f, 0.03f, d - 0.3f}), {x, h + 0.005f, z + d * 0.5f}, Shade(wall, 0.85f));
    for (float bx = x0 + 0.35f; bx < x0 + w - 0.2f; bx += 0.55f)
        st.lit.Add(Mesh::Cylinder(0.05f, 0.3f, 5), {bx, h - 0.22f, z - 0.05f}, st.style.trunk, {90, 0, 0});
    Door(st, x - w * 0.2f, z - 0.01f, 0.45f, 0.85f);
    st.Face(x + w * 0.22f, 0.85f, z - 0.01f, 0.36f, 0.36f, st.style.window);
    if (st.dice.Chance(0.6f)) {
        const float h2 = h * 0.55f, w2 = w * 0.5f;
        const float x2 = x + w * 0.18f;
        st.lit.Add(Mesh::RoundedBox({w2, h2, d * 0.55f}, 0.1f, 1), {x2, h + h2 * 0.5f, z + d * 0.6f}, Shade(wall, 1.05f));
        st.Face(x2, h + h2 * 0.5f, z + d * 0.6f - d * 0.275f - 0.01f, 0.3f, 0.3f, st.style.window);
    }
    st.lit.Add(Mesh::Cylinder(0.16f, 0.28f, 8), {x0 + 0.25f, 0.24f, z - 0.3f}, st.dice.Pick(st.style.awningColors));
}

// A beach hut on stilts: striped walls, a pitched roof, steps down to the sand.
void BeachHut(Street& st, float x0, float w, float h, const Color& wall) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.6f, d = 1.4f, lift = 0.25f;
    for (float dx : {-w * 0.4f, w * 0.4f})
        st.lit.Add(Mesh::Box({0.08f, lift, 0.08f}), {x + dx, lift * 0.5f, z + 0.1f}, st.style.trunk);
    st.lit.Add(Mesh::Box({w + 0.1f, 0.06f, d + 0.3f}), {x, lift, z + d * 0.5f - 0.1f}, st.style.trunk);
    st.lit.Add(Mesh::Box({w, h, d}), {x, lift + h * 0.5f, z + d * 0.5f}, wall);
    for (float sx = x0 + 0.15f; sx < x0 + w - 0.05f; sx += 0.3f)
        st.Face(sx, lift + h * 0.5f, z - 0.003f, 0.12f, h, st.style.trim);
    st.Face(x, lift + 0.45f, z - 0.006f, 0.45f, 0.75f, st.style.door);
    GableRoof(st, x, w, z, d, lift + h, 0.5f, st.dice.Pick(st.style.roofColors));
}

// A long shed with a big roller door.
void Warehouse(Street& st, float x0, float w, float h, const Color& wall) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.2f, d = 4.2f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    for (float sx = x0 + 0.2f; sx < x0 + w; sx += 0.4f) st.Face(sx, h * 0.5f, z - 0.003f, 0.06f, h, Shade(wall, 0.85f));
    GableRoof(st, x, w, z, d, h, 0.6f, st.dice.Pick(st.style.roofColors));
    const float doorWidth = std::min(2.0f, w * 0.45f);
    st.Face(x - w * 0.15f, 0.85f, z - 0.006f, doorWidth + 0.12f, 1.6f, st.style.trim);
    st.Face(x - w * 0.15f, 0.8f, z - 0.01f, doorWidth, 1.5f, st.style.door);
    for (float y = 0.2f; y < 1.5f; y += 0.18f) st.Face(x - w * 0.15f, y, z - 0.014f, doorWidth, 0.03f, Shade(st.style.door, 0.8f));
    Door(st, x + w * 0.3f, z - 0.004f, 0.45f, 0.85f);
    for (float wx = x0 + 0.6f; wx < x0 + w - 0.4f; wx += 0.9f) Window(st, wx, h - 0.45f, z, 0.5f, 0.3f);
}

// A stack of shipping containers, ribbed, one to three high.
void Containers(Street& st, float x0, float w) {
    constexpr float L = 2.2f, H = 0.9f, D = 0.95f;
    for (float cx = x0 + L * 0.5f + 0.1f; cx + L * 0.5f < x0 + w; cx += L + 0.15f)
        for (int row = 0; row < 2; ++row) {
            const int high = 1 + static_cast<int>(st.dice.Next() * 2.99f);
            const float z = PAVEMENT + 0.8f + static_cast<float>(row) * (D + 0.15f);
            for (int level = 0; level < high; ++level) {
                const Color color = st.dice.Pick(st.style.awningColors);
                const float y = H * (static_cast<float>(level) + 0.5f);
                st.lit.Add(Mesh::Box({L, H - 0.02f, D}), {cx, y, z + D * 0.5f}, color);
                if (row == 0)
                    for (float rx = -L * 0.5f + 0.15f; rx < L * 0.5f; rx += 0.22f)
                        st.Face(cx + rx, y, z - 0.003f, 0.05f, H - 0.12f, Shade(color, 0.8f));
            }
        }
}

// A harbour crane: four legs, a beam across and a boom reaching out over the water.
void Crane(Street& st, float x, const Color& paint) {
    const float z = PAVEMENT + 1.2f, h = 4.6f;
    for (float dx : {-0.9f, 0.9f})
        for (float dz : {0.0f, 2.4f}) st.lit.Add(Mesh::Box({0.18f, h, 0.18f}), {x + dx, h * 0.5f, z + dz}, paint);
    for (float dz : {0.0f, 2.4f}) st.lit.Add(Mesh::Box({2.0f, 0.2f, 0.2f}), {x, h * 0.62f, z + dz}, paint);
    st.lit.Add(Mesh::Box({2.2f, 0.35f, 0.3f}), {x, h, z}, paint)
        .Add(Mesh::Box({2.2f, 0.35f, 0.3f}), {x, h, z + 2.4f}, paint)
        .Add(Mesh::Box({0.45f, 0.3f, 7.5f}), {x, h + 0.3f, z + 2.0f}, paint)
        .Add(Mesh::Box({0.9f, 0.6f, 0.8f}), {x, h - 0.15f, z + 1.2f}, Mix(paint, st.style.trim, 0.4f))
        .Add(Mesh::Box({0.03f, 1.4f, 0.03f}), {x, h - 0.55f, z - 0.9f}, DARK)
        .Add(Mesh::Box({0.5f, 0.12f, 0.3f}), {x, h - 1.3f, z - 0.9f}, DARK);
}

// A space base module: a capsule lying along the street with round windows and a glowing band.
void Module(Street& st, float x0, float w, float h, const Color& hull) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.6f, r = std::min(h * 0.45f, 0.95f);
    st.lit.Add(Mesh::Cylinder(r, w - 2.0f * r * 0.6f, 12), {x, r + 0.1f, z + r}, hull, {0, 0, 90});
    for (float side : {-1.0f, 1.0f})
        st.lit.Add(Mesh::Sphere(r, 12, 6), {x + side * (w * 0.5f - r * 0.6f), r + 0.1f, z + r}, hull, {}, {0.6f, 1.0f, 1.0f});
    for (float bx = x0 + r; bx < x0 + w - r * 0.8f; bx += 0.8f) {
        st.lit.Add(Mesh::Cylinder(0.16f, 0.04f, 8), {bx, r + 0.25f, z + 0.02f}, st.style.trim, {90, 0, 0});
        st.glow.Add(Mesh::Cylinder(0.11f, 0.05f, 8), {bx, r + 0.25f, z + 0.0f}, st.dice.Pick(st.style.glowColors), {90, 0, 0});
    }
    st.glow.Add(Mesh::Box({w - 2.0f * r * 0.6f, 0.05f, 0.02f}), {x, 0.4f, z + r * 0.15f}, st.style.glow);
    for (float dx : {-w * 0.3f, w * 0.3f}) st.lit.Add(Mesh::Box({0.12f, 0.25f, 0.5f}), {x + dx, 0.15f, z + r}, DARK);
}

// A glass dome, half in the ground, on a ring.
void Dome(Street& st, float x, float z, float r, const Color& glass) {
    st.lit.Add(Mesh::Cylinder(r + 0.08f, 0.2f, 16), {x, 0.1f, z}, st.style.trim)
        .Add(Mesh::Sphere(r, 14, 8), {x, 0.15f, z}, glass);
    st.glow.Add(Mesh::Cylinder(r + 0.1f, 0.04f, 16), {x, 0.22f, z}, st.style.glow);
}

void Rocket(Street& st, float x, float z) {
    const Color body = st.style.trim, accent = st.style.glowColors.size() > 1 ? st.style.glowColors[1] : st.style.glow;
    st.lit.Add(Mesh::Cylinder(1.1f, 0.2f, 12), {x, 0.1f, z}, DARK)
        .Add(Mesh::Cylinder(0.38f, 3.0f, 12), {x, 1.8f, z}, body)
        .Add(Mesh::Cone(0.38f, 1.0f, 12), {x, 3.8f, z}, accent)
        .Add(Mesh::Cylinder(0.39f, 0.25f, 12), {x, 2.7f, z}, accent);
    for (int i = 0; i < 4; ++i) {
        const float yaw = 45.0f + 90.0f * static_cast<float>(i);
        const glm::vec3 out{std::cos(glm::radians(yaw)), 0.0f, -std::sin(glm::radians(yaw))};
        st.lit.Add(ModelBuilder::Frustum({0.4f, 0.9f, 0.06f}, {0.1f, 0.06f}, {-0.15f, 0.0f}), glm::vec3(x, 0.75f, z) + out * 0.5f,
                   accent, {0, yaw, 0});
    }
    st.glow.Add(Mesh::Cylinder(0.12f, 0.04f, 8), {x, 2.0f, z - 0.38f}, st.style.glow, {90, 0, 0});
    // The gantry beside it.
    st.lit.Add(Mesh::Box({0.25f, 3.6f, 0.25f}), {x + 0.95f, 1.8f, z}, METAL)
        .Add(Mesh::Box({0.6f, 0.08f, 0.12f}), {x + 0.65f, 2.9f, z}, METAL);
}

void Dish(Street& st, float x, float z) {
    st.lit.Add(Mesh::Cylinder(0.05f, 0.9f, 6), {x, 0.55f, z}, METAL)
        .Add(Mesh::Cone(0.5f, 0.25f, 12), {x, 1.1f, z}, st.style.trim, {-50, 0, 0})
        .Add(Mesh::Cylinder(0.02f, 0.45f, 4), {x, 1.2f, z - 0.12f}, METAL, {-50, 0, 0});
}

void SolarPanel(Street& st, float x, float z) {
    st.lit.Add(Mesh::Box({0.08f, 0.5f, 0.08f}), {x, 0.35f, z}, METAL)
        .Add(Mesh::Box({1.2f, 0.04f, 0.7f}), {x, 0.62f, z}, {0.18f, 0.26f, 0.55f, 1.0f}, {-30, 0, 0});
}

void Crater(Street& st, float x, float z, float r) {
    st.lit.Add(Mesh::Cylinder(r, 0.1f, 14), {x, 0.0f, z}, Shade(st.style.terrain, 1.12f))
        .Add(Mesh::Cylinder(r * 0.75f, 0.1f, 14), {x, 0.012f, z}, Shade(st.style.terrain, 0.8f));
}

void Crystal(Street& st, float x, float z, float size, const Color& color) {
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        st.glow.Add(Mesh::Cone(0.12f * size, (0.7f - 0.15f * t) * size, 5),
                    {x + (t - 1.0f) * 0.12f * size, 0.3f * size, z + (t == 1.0f ? 0.08f : 0.0f)}, Shade(color, 1.0f - 0.1f * t),
                    {(t - 1.0f) * 18.0f, 0, (t - 1.0f) * -20.0f});
    }
}

// A small park café: a low building with a big window, an awning and tables outside.
void Kiosk(Street& st, float x0, float w, float h, const Color& wall, const Color& roof) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.5f, d = 2.2f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    GableRoof(st, x, w, z, d, h, 0.6f, roof);
    Door(st, x + w * 0.28f, z - 0.004f, 0.45f, 0.85f);
    st.Face(x - w * 0.15f, 0.75f, z - 0.006f, w * 0.45f, 0.55f, st.style.trim);
    st.Face(x - w * 0.15f, 0.75f, z - 0.01f, w * 0.45f - 0.1f, 0.45f, st.style.window);
}

void Gazebo(Street& st, float x, float z, const Color& roof) {
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * static_cast<float>(i));
        st.lit.Add(Mesh::Cylinder(0.05f, 1.2f, 5), {x + std::cos(a) * 0.9f, 0.7f, z + std::sin(a) * 0.9f}, st.style.trim);
    }
    st.lit.Add(Mesh::Cylinder(1.05f, 0.1f, 6), {x, 0.05f, z}, st.style.pavement)
        .Add(Mesh::Cone(1.25f, 0.7f, 6), {x, 1.65f, z}, roof)
        .Add(Mesh::Sphere(0.08f, 6, 4), {x, 2.05f, z}, st.style.trim);
}

void Pond(Street& st, float x, float z, float r, const Color& water) {
    st.lit.Add(Mesh::Cylinder(r + 0.15f, 0.12f, 16), {x, 0.06f, z}, Shade(st.style.pavement, 0.9f), {}, {1.5f, 1.0f, 1.0f})
        .Add(Mesh::Cylinder(r, 0.13f, 16), {x, 0.065f, z}, water, {}, {1.5f, 1.0f, 1.0f});
    for (float dx : {-0.5f, 0.4f})
        st.lit.Add(Mesh::Cylinder(0.16f, 0.02f, 8), {x + dx * r, 0.135f, z + 0.2f * r}, Shade(st.style.leafColors.front(), 1.1f));
}

void FlowerBed(Street& st, float x, float z, float w) {
    st.lit.Add(Mesh::RoundedBox({w, 0.18f, 0.6f}, 0.06f, 1), {x, 0.09f, z}, Shade(st.style.trunk, 0.8f));
    for (float fx = -w * 0.5f + 0.15f; fx < w * 0.5f - 0.1f; fx += 0.22f)
        st.lit.Add(Mesh::Sphere(0.09f, 6, 3), {x + fx, 0.22f, z + st.dice.Range(-0.15f, 0.15f)},
                   st.dice.Pick(st.style.planterColors.size() > 3 ? std::vector<Color>(st.style.planterColors.begin() + 3, st.style.planterColors.end())
                                                                   : st.style.awningColors));
}

void Snowman(Street& st, float x, float z) {
    st.lit.Add(Mesh::Sphere(0.28f, 8, 6), {x, 0.28f, z}, Color::White())
        .Add(Mesh::Sphere(0.2f, 8, 5), {x, 0.68f, z}, Color::White())
        .Add(Mesh::Cone(0.04f, 0.2f, 5), {x, 0.7f, z - 0.25f}, {1.0f, 0.5f, 0.1f, 1.0f}, {-90, 0, 0})
        .Add(Mesh::Cylinder(0.13f, 0.2f, 8), {x, 0.95f, z}, DARK)
        .Add(Mesh::Box({0.42f, 0.05f, 0.08f}), {x, 0.52f, z - 0.05f}, st.style.propAccent);
}

void Parasol(Street& st, float x, float z, const Color& canvas) {
    st.lit.Add(Mesh::Cylinder(0.025f, 1.3f, 4), {x, 0.65f, z}, st.style.trim)
        .Add(Mesh::Cone(0.65f, 0.3f, 8), {x, 1.35f, z}, canvas)
        .Add(Mesh::Cone(0.3f, 0.16f, 8), {x, 1.44f, z}, st.style.trim);
}

void Lounger(Street& st, float x, float z, const Color& cloth) {
    st.lit.Add(Mesh::Box({0.4f, 0.05f, 1.0f}), {x, 0.2f, z}, cloth)
        .Add(Mesh::Box({0.4f, 0.05f, 0.4f}), {x, 0.33f, z + 0.55f}, cloth, {-40, 0, 0})
        .Add(Mesh::Box({0.42f, 0.16f, 0.05f}), {x, 0.09f, z - 0.4f}, st.style.trim)
        .Add(Mesh::Box({0.42f, 0.16f, 0.05f}), {x, 0.09f, z + 0.4f}, st.style.trim);
}

void LifeguardTower(Street& st, float x, float z) {
    for (float dx : {-0.45f, 0.45f})
        for (float dz : {0.0f, 0.8f}) st.lit.Add(Mesh::Box({0.08f, 1.4f, 0.08f}), {x + dx, 0.7f, z + dz}, st.style.trim);
    st.lit.Add(Mesh::Box({1.1f, 0.08f, 1.0f}), {x, 1.4f, z + 0.4f}, st.style.trim)
        .Add(Mesh::Box({1.0f, 0.8f, 0.9f}), {x, 1.84f, z + 0.45f}, st.style.propAccent)
        .Add(ModelBuilder::Frustum({1.3f, 0.3f, 1.2f}, {0.2f, 0.2f}), {x, 2.39f, z + 0.45f}, st.style.trim)
        .Add(Mesh::Box({0.9f, 0.05f, 0.7f}), {x, 0.75f, z - 0.35f}, st.style.trunk, {-55, 0, 0});
    st.Face(x, 1.9f, z - 0.007f, 0.7f, 0.35f, st.style.window);
    st.lit.Add(Mesh::Cylinder(0.02f, 0.8f, 4), {x + 0.45f, 2.7f, z}, st.style.trim)
        .Add(Mesh::Box({0.3f, 0.2f, 0.02f}), {x + 0.6f, 2.95f, z}, {0.9f, 0.15f, 0.15f, 1.0f});
}

void BusStop(Street& st, float x, float z) {
    const Color glass = Mix(st.style.window, Color::White(), 0.3f);
    for (float dx : {-0.7f, 0.7f}) st.lit.Add(Mesh::Box({0.05f, 1.3f, 0.05f}), {x + dx, 0.75f, z + 0.25f}, DARK);
    st.lit.Add(Mesh::Box({1.6f, 0.06f, 0.7f}), {x, 1.42f, z}, st.style.propAccent)
        .Add(Mesh::Box({1.4f, 0.9f, 0.03f}), {x, 0.85f, z + 0.28f}, glass);
    Bench(st, x, z + 0.05f);
}

// ---- the sides by theme ------------------------------------------------------------------------

// The pavement along the road: kerb stones at the road's edge, slabs with their joints. Laid in
// pieces as long as the street's drawn pieces, so each piece can be left out when out of sight.
void Pavement(Street& st) {
    const Color kerb = Mix(st.style.kerb, st.style.pavement, 0.3f);
    const Color land = st.style.terrain;
    for (int piece = 0; piece < STREET_PIECES; ++piece) {
        const float from = STREET_START + STREET_PIECE * static_cast<float>(piece);
        const float x = from + STREET_PIECE * 0.5f;
        st.lit.Add(Mesh::Box({STREET_PIECE, 0.12f, 0.18f}), {x, 0.06f, STREET_EDGE + 0.09f}, kerb)
            .Add(Mesh::Box({STREET_PIECE, 0.1f, PAVEMENT - STREET_EDGE - 0.18f}), {x, 0.05f, (STREET_EDGE + 0.18f + PAVEMENT) * 0.5f},
                 st.style.pavement);
        // The land behind the pavement; water themes end it at a shore with the sea beyond.
        if (st.style.water)
            st.lit.Add(Mesh::Box({STREET_PIECE, 0.08f, STREET_DEPTH - PAVEMENT}), {x, 0.03f, (PAVEMENT + STREET_DEPTH) * 0.5f}, land)
                .Add(Mesh::Box({STREET_PIECE, 0.3f, 0.3f}), {x, -0.05f, STREET_DEPTH}, Shade(land, 0.85f));
    }
    const Color joint = Shade(st.style.pavement, 0.9f);
    for (float jx = STREET_START + 1.0f; jx < STREET_LENGTH; jx += 1.0f)
        st.lit.Add(Mesh::Plane({0.03f, PAVEMENT - STREET_EDGE - 0.2f}), {jx, 0.102f, (STREET_EDGE + 0.2f + PAVEMENT) * 0.5f}, joint);
}

// Lamps and trees along the kerb, with benches, bins and hydrants between, clear of the props.
void Furnish(Street& st, bool trees, bool lamps, bool extras, float spacing = 6.0f) {
    for (float x = 1.5f; x < STREET_LENGTH - 1.0f; x += spacing) {
        if (lamps && st.Clear(x, 0.3f)) Lamp(st, x, 0.3f);
        const float tx = x + spacing * 0.5f;
        if (trees && st.Clear(tx, 0.5f)) RoundTree(st, tx, 0.5f, st.dice.Range(0.85f, 1.15f), st.dice.Pick(st.style.leafColors));
        if (!extras) continue;
        const float ex = x + spacing * 0.25f;
        const float roll = st.dice.Next();
        if (!st.Clear(ex, 0.5f)) continue;
        if (roll < 0.3f) Bench(st, ex, 1.2f);
        else if (roll < 0.5f) Bin(st, ex, 0.45f);
        else if (roll < 0.65f) Hydrant(st, ex, 0.4f);
    }
}

// Lays the plots along a street from its start: `build(x, w, sign, gap)` puts up one plot w wide
// at x and may fill the gap after it. The street the camera looks at keeps its sign plot where
// the shop sign hangs; the plots before it are fitted to end there.
template <class Build>
void Plots(Street& st, glm::vec2 width, glm::vec2 gaps, Build build) {
    float x = STREET_START + 0.1f;
    bool signDone = !st.front;
    while (x < STREET_LENGTH) {
        if (!signDone && x >= SIGN_PLOT_X - 0.05f) {
            const float gap = st.dice.Range(gaps.x, gaps.y);
            build(SIGN_PLOT_X, SIGN_PLOT_WIDTH, true, gap);
            signDone = true;
            x = SIGN_PLOT_X + SIGN_PLOT_WIDTH + gap;
            continue;
        }
        float w = st.dice.Range(width.x, width.y), gap = st.dice.Range(gaps.x, gaps.y);
        if (!signDone && x + w + gap > SIGN_PLOT_X) {
            const float room = SIGN_PLOT_X - x;
            if (room < width.x * 0.7f) {
                x = SIGN_PLOT_X;
                continue;
            }
            gap = std::min(gap, room - width.x * 0.7f);
            w = room - gap;
        }
        build(x, w, false, gap);
        x += w + gap;
    }
}

// Whether a plot from x0, w wide, carries the spinning thing on its roof (and takes its spot).
bool TakesRotor(Street& st, float x0, float w, glm::vec3 spot) {
    if (!st.front || x0 > ROTOR_X || x0 + w <= ROTOR_X) return false;
    st.rotorSpot = spot;
    return true;
}

void CityStreet(Street& st) {
    Furnish(st, true, true, true);
    if (st.Clear(9.0f, 1.0f)) BusStop(st, 9.0f, 1.15f);
    Plots(st, {2.6f, 3.8f}, {0.0f, 0.15f}, [&](float x, float w, bool sign, float) {
        const float h = sign ? 3.3f : std::max(2.2f, st.dice.Pick(st.style.blockHeights));
        const bool rotor = TakesRotor(st, x, w, {ROTOR_X, h + 0.1f, PAVEMENT + 1.4f});
        if (!sign && !rotor && st.dice.Chance(0.25f)) Tower(st, x, w, h + 1.2f, Mix(st.style.window, DARK, 0.35f), false);
        else ShopBlock(st, x, w, h, st.dice.Pick(st.style.blockColors), sign, !rotor);
    });
}

void NightStreet(Street& st) {
    for (float x = 1.5f; x < STREET_LENGTH; x += 5.0f)
        if (st.Clear(x, 0.3f)) Lamp(st, x, 0.3f);
    Plots(st, {2.4f, 3.4f}, {0.2f, 0.4f}, [&](float x, float w, bool sign, float) {
        const float h = sign ? 3.4f : st.dice.Pick(st.style.blockHeights);
        TakesRotor(st, x, w, {ROTOR_X, h + 0.1f, PAVEMENT + 1.6f});
        Tower(st, x, w, h, st.dice.Pick(st.style.blockColors), true);
        if (sign) st.signSpot = {x + w * 0.5f, 1.7f, PAVEMENT + 0.18f};
        // Neon: a strip along the ground floor and, now and then, a sign standing off the wall.
        const Color neon = st.dice.Pick(st.style.glowColors);
        st.glow.Add(Mesh::Box({w - 0.2f, 0.06f, 0.04f}), {x + w * 0.5f, 1.25f, PAVEMENT + 0.26f}, neon);
        if (!sign && st.dice.Chance(0.6f)) {
            const float nx = x + st.dice.Range(0.4f, w - 0.4f), ny = std::min(h - 0.8f, 2.6f);
            st.lit.Add(Mesh::Box({0.1f, 1.3f, 0.5f}), {nx, ny, PAVEMENT + 0.05f}, DARK);
            st.glow.Add(Mesh::Box({0.12f, 1.1f, 0.04f}), {nx, ny, PAVEMENT - 0.2f}, neon)
                .Add(Mesh::Box({0.12f, 0.04f, 0.42f}), {nx, ny + 0.6f, PAVEMENT + 0.05f}, neon);
        }
    });
}

// Houses in their gardens (the autumn side and the snowy one), trees between them.
void HouseStreet(Street& st, bool snow) {
    if (snow) {
        for (float x = 1.5f; x < STREET_LENGTH; x += 6.0f) {
            if (st.Clear(x, 0.3f)) Lamp(st, x, 0.3f);
            // Snow ploughed up along the kerb.
            if (st.Clear(x + 3.0f, 0.8f)) Mound(st, x + 3.0f, 0.3f, {1.6f, 0.45f, 0.55f}, Color::White());
        }
    } else {
        Furnish(st, true, true, true, 7.0f);
    }
    Plots(st, {2.4f, 3.2f}, {0.9f, 1.8f}, [&](float x, float w, bool sign, float gap) {
        const float h = sign ? 2.2f : st.dice.Pick(st.style.blockHeights);
        House(st, x, w, h, st.dice.Pick(st.style.blockColors), st.dice.Pick(st.style.roofColors), snow);
        if (sign) st.signSpot = {x + w * 0.5f, 1.55f, PAVEMENT + 0.78f};
        TakesRotor(st, x, w, {x + w * 0.2f, h + 0.55f, PAVEMENT + 2.3f});
        if (!snow) {
            Fence(st, x + 0.1f, x + w * 0.5f - 0.45f, PAVEMENT + 0.15f, st.style.trim);
            Fence(st, x + w * 0.5f + 0.45f, x + w - 0.1f, PAVEMENT + 0.15f, st.style.trim);
        }
        const float gx = x + w + gap * 0.5f;
        if (snow && st.dice.Chance(0.5f)) Pine(st, x + w * 0.5f, PAVEMENT + 4.6f, 1.5f, st.dice.Pick(st.style.leafColors), true);
        if (gap < 0.8f) return;
        // The gap to the next house: a tree, and what lies about in the garden.
        if (snow) Pine(st, gx, PAVEMENT + 1.8f, st.dice.Range(1.0f, 1.4f), st.dice.Pick(st.style.leafColors), true);
        else RoundTree(st, gx, PAVEMENT + 1.6f, st.dice.Range(1.1f, 1.5f), st.dice.Pick(st.style.leafColors), false);
        if (snow && st.dice.Chance(0.35f)) Snowman(st, gx, PAVEMENT + 0.6f);
        if (!snow && st.dice.Chance(0.6f))
            Mound(st, gx + 0.3f, PAVEMENT + 0.9f, {0.9f, 0.16f, 0.6f}, st.dice.Pick(st.style.leafColors));
        if (!snow && st.dice.Chance(0.45f))
            st.lit.Add(Mesh::Sphere(0.14f, 8, 5), {gx - 0.25f, 0.12f, PAVEMENT + 0.5f}, {0.95f, 0.5f, 0.1f, 1.0f}, {},
                       {1.2f, 0.85f, 1.2f});
    });
}

void DunesStreet(Street& st) {
    for (float x = 1.5f; x < STREET_LENGTH; x += 7.0f)
        if (st.Clear(x, 0.3f)) Lamp(st, x, 0.3f, 1.8f);
    Plots(st, {2.2f, 3.2f}, {0.8f, 2.2f}, [&](float x, float w, bool sign, float gap) {
        const float h = sign ? 2.3f : st.dice.Pick(st.style.blockHeights);
        Adobe(st, x, w, h, st.dice.Pick(st.style.blockColors));
        if (sign) st.signSpot = {x + w * 0.5f, 1.62f, PAVEMENT + 0.38f};
        TakesRotor(st, x, w, {x + w * 0.25f, h, PAVEMENT + 1.2f});
        if (gap < 0.8f) return;
        const float gx = x + w + gap * 0.5f;
        if (st.dice.Chance(0.6f)) Cactus(st, gx, PAVEMENT + 0.8f, st.dice.Range(0.9f, 1.3f), st.dice.Pick(st.style.leafColors));
        else Palm(st, gx, PAVEMENT + 1.0f, st.dice.Range(1.0f, 1.3f), st.dice.Pick(st.style.leafColors));
        Rock(st, gx + 0.4f, PAVEMENT + 0.4f, st.dice.Range(0.6f, 1.0f), Shade(st.style.terrain, 0.75f));
    });
    // Dunes rolling away behind the houses (clear of the road that crosses the street's start).
    for (float dx = 3.2f; dx < STREET_LENGTH; dx += st.dice.Range(3.0f, 5.0f))
        Mound(st, dx, PAVEMENT + st.dice.Range(5.5f, 8.0f), {st.dice.Range(4.0f, 6.0f), st.dice.Range(1.2f, 2.4f), 3.5f},
              Shade(st.style.terrain, st.dice.Range(0.92f, 1.06f)));
    for (float dx = 2.0f; dx < STREET_LENGTH; dx += st.dice.Range(4.0f, 7.0f))
        Cactus(st, dx, PAVEMENT + st.dice.Range(3.8f, 4.4f), st.dice.Range(0.7f, 1.1f), st.dice.Pick(st.style.leafColors));
}

void BeachStreet(Street& st) {
    // A boardwalk along the road with palms, huts on the sand, parasols down by the sea.
    for (float jx = STREET_START + 0.25f; jx < STREET_LENGTH; jx += 0.25f)
        st.lit.Add(Mesh::Plane({0.02f, PAVEMENT - STREET_EDGE - 0.2f}), {jx, 0.103f, (STREET_EDGE + 0.2f + PAVEMENT) * 0.5f},
                   Shade(st.style.pavement, 0.85f));
    for (float x = 1.5f; x < STREET_LENGTH; x += 4.5f)
        if (st.Clear(x, 0.5f)) Palm(st, x, 0.55f, st.dice.Range(1.0f, 1.25f), st.dice.Pick(st.style.leafColors));
    Plots(st, {1.3f, 1.6f}, {0.5f, 1.0f}, [&](float x, float w, bool sign, float gap) {
        if (sign) {
            // The beach café carries the sign.
            Kiosk(st, x, w, 2.1f, st.style.blockColors.front(), st.style.roofColors.front());
            Awning(st, x + 0.2f, x + w - 0.2f, 1.3f, PAVEMENT + 0.5f, st.style.awningColors.front());
            st.signSpot = {x + w * 0.5f, 1.72f, PAVEMENT + 0.38f};
            return;
        }
        BeachHut(st, x, w, st.dice.Pick(st.style.blockHeights), st.dice.Pick(st.style.blockColors));
        if (gap > 0.7f && st.dice.Chance(0.5f)) Lounger(st, x + w + gap * 0.5f, PAVEMENT + 1.2f, st.dice.Pick(st.style.awningColors));
    });
    if (st.front) {
        LifeguardTower(st, ROTOR_X + 2.0f, PAVEMENT + 3.2f);
        st.rotorSpot = {ROTOR_X + 2.0f, 2.55f, PAVEMENT + 3.65f};
    }
    for (float px = 0.8f; px < STREET_LENGTH; px += st.dice.Range(2.2f, 3.2f)) {
        const float pz = PAVEMENT + st.dice.Range(4.8f, 6.4f);
        if (st.front && std::abs(px - ROTOR_X - 2.0f) < 1.2f) continue;
        Parasol(st, px, pz, st.dice.Pick(st.style.awningColors));
        if (st.dice.Chance(0.7f)) Lounger(st, px + 0.55f, pz + 0.1f, st.dice.Pick(st.style.awningColors));
    }
}

void HarbourStreet(Street& st) {
    for (float x = 1.5f; x < STREET_LENGTH; x += 6.0f)
        if (st.Clear(x, 0.3f)) Lamp(st, x, 0.3f, 2.2f);
    bool yard = true;
    Plots(st, {4.6f, 6.2f}, {0.3f, 0.5f}, [&](float x, float w, bool sign, float) {
        yard = !yard;
        if (sign || !yard || w < 4.0f) {
            Warehouse(st, x, w, sign ? 2.8f : st.dice.Pick(st.style.blockHeights), st.dice.Pick(st.style.blockColors));
            if (sign) st.signSpot = {x + w * 0.5f, 1.95f, PAVEMENT + 0.08f};
            return;
        }
        Containers(st, x, w);
        if (TakesRotor(st, x, w + 4.0f, {x + w * 0.5f, 4.97f, PAVEMENT + 1.2f}) || !st.front) Crane(st, x + w * 0.5f, st.style.prop);
    });
    // Bollards along the quay's edge.
    for (float bx = 0.5f; bx < STREET_LENGTH; bx += 2.0f)
        st.lit.Add(Mesh::Cylinder(0.12f, 0.3f, 8), {bx, 0.2f, STREET_DEPTH - 0.4f}, DARK);
}

void ParkStreet(Street& st) {
    // A low hedge behind the path, broken where the paths go in.
    for (float x = STREET_START + 0.2f; x < STREET_LENGTH; x += 4.0f) {
        const float from = x, to = x + 3.0f;
        if (!st.front || to < SIGN_PLOT_X || from > SIGN_PLOT_X + SIGN_PLOT_WIDTH)
            st.lit.Add(Mesh::RoundedBox({to - from, 0.45f, 0.45f}, 0.12f, 1), {(from + to) * 0.5f, 0.3f, PAVEMENT + 0.3f},
                       st.style.leafColors.size() > 1 ? st.style.leafColors[1] : st.style.leafColors.front());
    }
    for (float x = 1.5f; x < STREET_LENGTH; x += 5.0f) {
        if (st.Clear(x, 0.3f)) GlobeLamp(st, x, 0.35f);
        if (st.Clear(x + 2.0f, 0.5f)) Bench(st, x + 2.0f, 1.3f);
    }
    if (st.front) {
        Kiosk(st, SIGN_PLOT_X, SIGN_PLOT_WIDTH, 1.9f, st.style.blockColors.front(), st.style.roofColors.front());
        Awning(st, SIGN_PLOT_X + 0.2f, SIGN_PLOT_X + SIGN_PLOT_WIDTH - 0.2f, 1.25f, PAVEMENT + 0.5f, st.style.awningColors.back());
        st.signSpot = {SIGN_PLOT_X + SIGN_PLOT_WIDTH * 0.5f, 1.72f, PAVEMENT + 0.38f};
        Gazebo(st, ROTOR_X, PAVEMENT + 2.2f, st.style.roofColors.back());
        st.rotorSpot = {ROTOR_X, 2.1f, PAVEMENT + 2.2f};
    }
    if (st.style.water) Pond(st, st.front ? 13.0f : 8.0f, PAVEMENT + 3.2f, 1.2f, *st.style.water);
    for (float x = 0.6f; x < STREET_LENGTH; x += st.dice.Range(1.6f, 2.6f)) {
        const float z = PAVEMENT + st.dice.Range(1.6f, 6.5f);
        if (st.front && x > SIGN_PLOT_X - 0.8f && x < SIGN_PLOT_X + SIGN_PLOT_WIDTH + 0.5f && z < PAVEMENT + 3.2f) continue;
        if (std::abs(x - ROTOR_X) < 1.6f && z < PAVEMENT + 3.6f) continue;
        if (std::abs(x - (st.front ? 13.0f : 8.0f)) < 2.4f && std::abs(z - PAVEMENT - 3.2f) < 1.6f) continue;
        RoundTree(st, x, z, st.dice.Range(1.0f, 1.6f), st.dice.Pick(st.style.leafColors), false);
    }
    for (float x = 1.0f; x < STREET_LENGTH; x += 7.0f)
        if (!st.front || x > SIGN_PLOT_X + SIGN_PLOT_WIDTH + 0.5f) {
            FlowerBed(st, x + 2.5f, PAVEMENT + 1.2f, 1.4f);
            Bush(st, x + 3.8f, PAVEMENT + 1.1f, st.dice.Range(0.9f, 1.3f), st.dice.Pick(st.style.leafColors));
        }
}

void OrbitStreet(Street& st) {
    // A metal deck with a glowing edge along the road and light posts.
    for (int piece = 0; piece < STREET_PIECES; ++piece)
        st.glow.Add(Mesh::Box({STREET_PIECE, 0.03f, 0.05f}),
                    {STREET_START + STREET_PIECE * (static_cast<float>(piece) + 0.5f), 0.121f, 0.05f}, st.style.glow);
    for (float x = 1.5f; x < STREET_LENGTH; x += 5.0f)
        if (st.Clear(x, 0.3f)) {
            st.lit.Add(Mesh::Box({0.12f, 1.6f, 0.12f}), {x, 0.9f, 0.35f}, METAL);
            st.glow.Add(Mesh::Box({0.16f, 0.16f, 0.16f}), {x, 1.78f, 0.35f}, st.dice.Pick(st.style.glowColors));
        }
    Plots(st, {2.6f, 3.6f}, {0.3f, 0.6f}, [&](float x, float w, bool sign, float) {
        const float h = sign ? 2.2f : st.dice.Pick(st.style.blockHeights);
        if (!sign && TakesRotor(st, x, w, {x + w * 0.75f, 1.35f, PAVEMENT + 1.0f})) {
            Rocket(st, x + w * 0.3f, PAVEMENT + 2.0f);
            Dish(st, x + w * 0.75f, PAVEMENT + 0.8f);
            return;
        }
        if (!sign && st.dice.Chance(0.4f)) {
            Dome(st, x + w * 0.5f, PAVEMENT + 1.4f, std::min(w * 0.45f, 1.3f), Mix(st.style.window, st.style.glow, 0.35f));
            if (st.dice.Chance(0.5f)) SolarPanel(st, x + w * 0.5f, PAVEMENT + 3.3f);
            return;
        }
        Module(st, x, w, h, st.dice.Pick(st.style.blockColors));
        if (sign) st.signSpot = {x + w * 0.5f, 1.4f, PAVEMENT + 0.42f};
    });
    for (float cx = 1.0f; cx < STREET_LENGTH; cx += st.dice.Range(3.0f, 5.0f)) {
        Crater(st, cx, PAVEMENT + st.dice.Range(4.5f, 7.5f), st.dice.Range(0.5f, 1.1f));
        if (st.dice.Chance(0.5f))
            Crystal(st, cx + 1.4f, PAVEMENT + st.dice.Range(3.6f, 5.0f), st.dice.Range(0.8f, 1.3f), st.dice.Pick(st.style.leafColors));
    }
}

struct StreetModels {
    std::vector<MeshRef> lit, glow;  // the pieces along the street
    glm::vec3 signSpot, rotorSpot;
};

StreetModels BuildStreet(const EnvironmentSkinStyle& style, int side) {
    // The top side faces the camera and carries the props; the bottom one is seen mostly as
    // shade on its road, so it is kept low.
    EnvironmentSkinStyle low = style;
    if (side == 2)
        for (float& height : low.blockHeights) height = std::max(1.3f, height * 0.6f);
    Street st(low, static_cast<std::uint32_t>(style.id * 7 + side), side == 0);
    if (st.front)
        st.keepClear = {{STREET_START, ARROW_SIGN_X + 0.9f}, {SIGN_PLOT_X + 0.6f, SIGN_PLOT_X + SIGN_PLOT_WIDTH - 0.6f}};
    Pavement(st);
    switch (style.theme) {
        case Theme::City: CityStreet(st); break;
        case Theme::Night: NightStreet(st); break;
        case Theme::Snow: HouseStreet(st, true); break;
        case Theme::Autumn: HouseStreet(st, false); break;
        case Theme::Dunes: DunesStreet(st); break;
        case Theme::Beach: BeachStreet(st); break;
        case Theme::Harbour: HarbourStreet(st); break;
        case Theme::Park: ParkStreet(st); break;
        case Theme::Orbit: OrbitStreet(st); break;
    }
    StreetModels models;
    const auto pieces = [](ModelBuilder& model) {
        std::vector<MeshRef> kept;
        for (MeshRef& piece : ModelBuilder::SplitAlongX(*model.Build(), STREET_START, STREET_PIECE, STREET_PIECES))
            if (piece->TriangleCount() > 0) kept.push_back(std::move(piece));
        return kept;
    };
    models.lit = pieces(st.lit);
    models.glow = pieces(st.glow);
    models.signSpot = st.signSpot;
    models.rotorSpot = st.rotorSpot;
    return models;
}

// ---- roads, kerbs, the lot's floor -------------------------------------------------------------

// A road runs along its frame's +x (the way its traffic goes) from a little before the lot's
// corner, its width along +z. Edge lines, a crossing just past the corner and arrows on the lane.
MeshRef Road(const EnvironmentSkinStyle& style) {
    ModelBuilder road;
    road.Add(Mesh::Plane({ROAD_LENGTH, ROAD_WIDTH}), {ROAD_LENGTH * 0.5f - ROAD_WIDTH, 0.005f, ROAD_WIDTH * 0.5f}, style.road);
    const Color line = style.roadLine;
    const float from = 2.0f, to = ROAD_LENGTH - ROAD_WIDTH;
    for (float z : {0.3f, ROAD_WIDTH - 0.3f})
        road.Add(Mesh::Plane({to - from, 0.1f}), {(from + to) * 0.5f, 0.012f, z}, line);
    // The crossing: stripes along the road, across its whole width.
    const Color zebra = Mix(style.road, line, 0.85f);
    for (float z = 0.5f; z < ROAD_WIDTH - 0.3f; z += 0.48f) road.Add(Mesh::Plane({0.9f, 0.22f}), {0.85f, 0.012f, z}, zebra);
    // Mended patches of asphalt and manhole covers, so the long roads are not bare.
    for (float x = 5.0f; x < to; x += 11.0f) {
        road.Add(Mesh::Plane({1.6f + std::fmod(x, 3.0f) * 0.4f, 0.9f}), {x + 3.0f, 0.008f, 0.9f + std::fmod(x, 2.0f) * 0.3f},
                 Shade(style.road, 0.93f));
        road.Add(Mesh::Cylinder(0.26f, 0.01f, 10), {x, 0.009f, ROAD_WIDTH - 0.8f}, Shade(style.road, 0.75f))
            .Add(Mesh::Cylinder(0.2f, 0.012f, 10), {x, 0.01f, ROAD_WIDTH - 0.8f}, Shade(style.road, 0.85f));
    }
    // Arrows in the lane, pointing the way the traffic goes.
    for (float x = 7.0f; x < to; x += 12.0f) {
        road.Add(Mesh::Plane({0.9f, 0.16f}), {x, 0.012f, 2.75f}, line);
        road.AddPanel({x + 0.45f, 0.012f, 2.47f}, {x + 0.45f, 0.012f, 3.03f}, {x + 0.95f, 0.012f, 2.75f},
                      {x + 0.95f, 0.012f, 2.75f}, line);
    }
    // The centre line, dashed: the cars keep to the lane away from the lot.
    for (float x = from + 0.6f; x < to; x += 2.0f) road.Add(Mesh::Plane({1.0f, 0.09f}), {x, 0.012f, 1.85f}, line);
    return road.Build();
}

// A kerb is stretched along its local x to its edge's length: a kerb stone with a lighter top.
MeshRef Kerb(const EnvironmentSkinStyle& style) {
    return ModelBuilder()
        .Add(Mesh::Box({1.0f, 0.13f, 0.3f}), {0, 0.065f, 0}, Shade(style.kerb, 0.88f))
        .Add(Mesh::Box({1.0f, 0.03f, 0.24f}), {0, 0.14f, 0}, style.kerb)
        .Build();
}

// ---- the props -------------------------------------------------------------------------------

struct PropModels {
    MaterialRef lit, glow;
    MeshRef trafficLight, lamp, arrowSign, arrow, bigArrow, signBracket, signBoard, rotor;
    Color lampColors[3], lampOff;
};

// A chevron pointing along +x, standing in the xy plane.
Mesh Chevron(float size, float thickness) {
    ModelBuilder model;
    const Color white = Color::White();
    model.Add(Mesh::Box({size * 0.62f, thickness, 0.03f}), {-size * 0.05f, size * 0.2f, 0}, white, {0, 0, -45})
        .Add(Mesh::Box({size * 0.62f, thickness, 0.03f}), {-size * 0.05f, -size * 0.2f, 0}, white, {0, 0, 45});
    return *model.Build();
}

PropModels BuildProps(const EnvironmentSkinStyle& style) {
    PropModels models;
    models.lit = std::make_shared<engine::Material>("lit");
    models.glow = std::make_shared<engine::Material>("unlit");
    models.glow->SetColor("_Color", Color::White());
    const Color housing = style.propAccent, face = style.prop;

    // The traffic light: a pole, the housing with a back plate and a visor over each lamp.
    ModelBuilder light;
    light.Add(Mesh::Cylinder(0.1f, 0.12f, 8), {0, 0.06f, 0}, DARK)
        .Add(Mesh::Cylinder(0.05f, LIGHT_Y - 0.4f, 8), {0, (LIGHT_Y - 0.4f) * 0.5f, 0}, DARK)
        .Add(Mesh::Box({0.5f, 1.12f, 0.04f}), {0, LIGHT_Y, 0.07f}, face)
        .Add(Mesh::RoundedBox({0.36f, 0.98f, 0.24f}, 0.06f, 1), {0, LIGHT_Y, -0.04f}, housing)
        .Add(Mesh::Box({0.12f, 0.2f, 0.1f}), {0.0f, 1.0f, -0.07f}, housing);
    for (int i = 0; i < 3; ++i)
        light.Add(Mesh::Box({0.26f, 0.025f, 0.14f}), {0, LIGHT_Y + 0.37f - 0.3f * static_cast<float>(i), -0.2f}, DARK, {-20, 0, 0});
    models.trafficLight = light.Build();
    models.lamp = ModelBuilder().Add(Mesh::Sphere(0.11f, 10, 6), {0, 0, 0}, Color::White()).Build();
    models.lampColors[0] = {1.0f, 0.2f, 0.15f, 1.0f};
    models.lampColors[1] = {1.0f, 0.78f, 0.15f, 1.0f};
    models.lampColors[2] = {0.25f, 0.95f, 0.4f, 1.0f};
    models.lampOff = {0.2f, 0.21f, 0.23f, 1.0f};

    // The arrow sign: a board on two posts, leaning back a little towards the camera, its
    // chevrons pointing the way the traffic goes.
    models.arrowSign = ModelBuilder()
                           .Add(Mesh::Cylinder(0.05f, ARROW_BOARD_Y - 0.1f, 6), {-0.5f, (ARROW_BOARD_Y - 0.1f) * 0.5f, 0.05f}, DARK)
                           .Add(Mesh::Cylinder(0.05f, ARROW_BOARD_Y - 0.1f, 6), {0.5f, (ARROW_BOARD_Y - 0.1f) * 0.5f, 0.05f}, DARK)
                           .Add(Mesh::RoundedBox({1.4f, 0.95f, 0.07f}, 0.04f, 1), {0, ARROW_BOARD_Y, 0}, face,
                                {ARROW_SIGN_LEAN, 0, 0})
                           .Add(Mesh::Box({1.28f, 0.83f, 0.02f}), {0, ARROW_BOARD_Y, -0.035f}, housing, {ARROW_SIGN_LEAN, 0, 0})
                           .Build();
    ModelBuilder chevron;
    chevron.AddColored(Chevron(0.2f, 0.05f), {}, {});
    models.arrow = chevron.Build();
    // The big arrow: a shaft and a head.
    models.bigArrow = ModelBuilder()
                          .Add(Mesh::Box({0.42f, 0.09f, 0.03f}), {-0.08f, 0, 0}, Color::White())
                          .AddPanel({0.12f, -0.15f, -0.016f}, {0.12f, 0.15f, -0.016f}, {0.34f, 0.0f, -0.016f},
                                    {0.34f, 0.0f, -0.016f}, Color::White())
                          .Build();

    // The shop sign hangs from a bracket on the wall; the board swings down from its right end
    // when it falls, so its model reaches left from its pivot. A white "P" on the board.
    models.signBracket = ModelBuilder()
                             .Add(Mesh::Box({0.08f, 0.08f, 0.2f}), {0.72f, 0.36f, 0.06f}, DARK)
                             .Add(Mesh::Box({0.08f, 0.08f, 0.2f}), {-0.72f, 0.36f, 0.06f}, DARK)
                             .Build();
    const Color letter = face;
    models.signBoard = ModelBuilder()
                           .Add(Mesh::RoundedBox({1.6f, 0.62f, 0.1f}, 0.05f, 1), {-0.8f, 0, 0}, face)
                           .Add(Mesh::Box({1.46f, 0.5f, 0.02f}), {-0.8f, 0, -0.05f}, housing)
                           .Add(Mesh::Box({0.07f, 0.36f, 0.02f}), {-0.92f, 0, -0.062f}, letter)
                           .Add(Mesh::Box({0.18f, 0.06f, 0.02f}), {-0.84f, 0.15f, -0.062f}, letter)
                           .Add(Mesh::Box({0.18f, 0.06f, 0.02f}), {-0.84f, 0.01f, -0.062f}, letter)
                           .Add(Mesh::Box({0.06f, 0.2f, 0.02f}), {-0.74f, 0.08f, -0.062f}, letter)
                           .Build();

    // The spinning thing on a roof: cups on three arms, turning in the wind.
    ModelBuilder rotor;
    rotor.Add(Mesh::Cylinder(0.035f, 0.7f, 6), {0, 0.35f, 0}, DARK);
    for (int i = 0; i < 3; ++i) {
        const float a = glm::radians(120.0f * static_cast<float>(i));
        rotor.Add(Mesh::Box({0.5f, 0.03f, 0.03f}), {std::cos(a) * 0.25f, 0.72f, std::sin(a) * 0.25f}, DARK,
                  {0, -120.0f * static_cast<float>(i), 0})
            .Add(Mesh::Sphere(0.09f, 8, 4), {std::cos(a) * 0.5f, 0.72f, std::sin(a) * 0.5f}, i == 0 ? housing : face);
    }
    models.rotor = rotor.Build();
    return models;
}

// Everything the template draws, built once per skin and shared by its copies.
struct EnvironmentModels {
    MaterialRef lit = std::make_shared<engine::Material>("lit");
    MaterialRef glow;
    MeshRef road, kerb, bayStrip, floor;
    StreetModels streets[4];
    PropModels props;
    Color ground, bayLine;
};

std::shared_ptr<const EnvironmentModels> BuildModels(const EnvironmentSkinStyle& style) {
    auto models = std::make_shared<EnvironmentModels>();
    models->road = Road(style);
    models->kerb = Kerb(style);
    // Bay strips are scaled from their corner; the pattern material paints the bays.
    models->bayStrip = ModelBuilder().Add(Mesh::Plane({1.0f, 1.0f}), {0.5f, 0.0f, 0.5f}, style.bayLine).Build();
    // The floor leaves out the middle, where the lot and its roads always lie (those of a 5 x 6 lot,
    // and the pavements beyond them for a smaller one): nothing shades the ground twice there.
    const Color land = style.water.value_or(style.terrain);
    const glm::vec2 low{-4.1f, -4.1f}, high{9.1f, 10.1f}, half{FLOOR_SIZE * 0.5f, FLOOR_SIZE * 0.5f};
    ModelBuilder floor;
    const auto area = [&](glm::vec2 from, glm::vec2 to) {
        floor.Add(Mesh::Plane(to - from), {(from.x + to.x) * 0.5f, -0.01f, (from.y + to.y) * 0.5f}, land);
    };
    area({-half.x, -half.y}, {half.x, low.y});
    area({-half.x, high.y}, {half.x, half.y});
    area({-half.x, low.y}, {low.x, high.y});
    area({high.x, low.y}, {half.x, high.y});
    models->floor = floor.Build();
    for (int side = 0; side < 4; ++side) models->streets[side] = BuildStreet(style, side);
    models->props = BuildProps(style);
    models->glow = models->props.glow;
    models->ground = style.ground;
    models->bayLine = style.bayLine;
    return models;
}

engine::Transform* Child(const char* name, engine::Transform* parent, glm::vec3 local = glm::vec3(0.0f),
                         glm::vec3 euler = glm::vec3(0.0f)) {
    auto* object = engine::GameObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(local);
    object->GetTransform().SetLocalEulerAngles(euler);
    return &object->GetTransform();
}

void Show(engine::Transform& part, MeshRef mesh, MaterialRef material) {
    part.GetGameObject().AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
}

template <class T>
T* UiChild(const char* name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 size) {
    engine::Transform* transform = Child(name, parent);
    auto* rect = transform->GetGameObject().AddComponent<engine::RectTransform>();
    rect->SetAnchorMin(anchor);
    rect->SetAnchorMax(anchor);
    rect->SetSizeDelta(size);
    return transform->GetGameObject().AddComponent<T>();
}

engine::Text* Label(const char* name, engine::Transform* parent, glm::vec2 anchor, const std::string& text, int size) {
    auto* label = UiChild<engine::Text>(name, parent, anchor, {560.0f, static_cast<float>(size) * 1.4f});
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(engine::Color::White());
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    return label;
}

// A world-space canvas lying flat on the lot, its lower-left corner on the lot's corner: the
// panels size it to 100 canvas units per cell, so it covers the lot whatever the level.
engine::Transform* LotCanvas(const char* name, engine::Transform* parent) {
    engine::Transform* transform = Child(name, parent, {0.0f, 0.02f, 0.0f}, {90.0f, 0.0f, 0.0f});
    transform->SetLocalScale(glm::vec3(0.01f));
    auto& object = transform->GetGameObject();
    auto* rect = object.AddComponent<engine::RectTransform>();
    rect->SetPivot({0.0f, 0.0f});
    object.AddComponent<engine::Canvas>()->SetRenderMode(engine::Canvas::RenderMode::WorldSpace);
    object.AddComponent<engine::CanvasGroup>();
    // A dark glass over the lot, so the white lettering reads on every ground colour.
    auto* backdropObject = engine::GameObject::Create("Backdrop", transform);
    auto* backdropRect = backdropObject->AddComponent<engine::RectTransform>();
    backdropRect->SetAnchorMin({0.0f, 0.0f});
    backdropRect->SetAnchorMax({1.0f, 1.0f});
    backdropRect->SetSizeDelta({-40.0f, -40.0f});
    auto* backdrop = backdropObject->AddComponent<engine::Image>();
    backdrop->SetSpriteName("ui/panel");
    backdrop->SetType(engine::Image::Type::Sliced);
    backdrop->SetColor({0.08f, 0.1f, 0.2f, 0.55f});
    backdrop->SetRaycastTarget(false);
    return transform;
}

using ClipRef = std::shared_ptr<const engine::AnimationClip>;

ClipRef Clip(const char* name, const std::string& path, engine::AnimatedProperty property,
             std::vector<engine::AnimationKey> keys) {
    engine::AnimationClip clip;
    clip.name = name;
    clip.duration = keys.back().time;
    clip.tracks.push_back({path, property, std::move(keys)});
    return std::make_shared<const engine::AnimationClip>(std::move(clip));
}

// A prop the player can tap: on the props' layer, with a box to hit.
engine::GameObject& TappableProp(const char* name, engine::Transform* parent, glm::vec3 local, glm::vec3 boxCentre,
                                 glm::vec3 boxSize) {
    engine::GameObject& object = Child(name, parent, local)->GetGameObject();
    object.SetLayer(SceneContract::PROPS_LAYER);
    auto* box = object.AddComponent<engine::BoxCollider>();
    box->SetCenter(boxCentre);
    box->SetSize(boxSize);
    return object;
}

void AddTrafficLight(engine::Transform* parent, glm::vec3 local, const PropModels& models) {
    engine::GameObject& object =
        TappableProp("TrafficLight", parent, local, {0, (LIGHT_Y + 0.6f) * 0.5f, 0}, {0.8f, LIGHT_Y + 0.6f, 0.8f});
    Show(object.GetTransform(), models.trafficLight, models.lit);
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddTransition("Slight Rotation Trigger",
                            Clip("Slight Rotation", "", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.4f, {0, 0, 4}}, {0.8f, {0, 0, -3}}, {1.2f, {0, 0, 0}}}));
    animator->AddTransition("Tap Rotation Trigger",
                            Clip("Tap Rotation", "", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.15f, {0, 0, 12}}, {0.35f, {0, 0, -9}}, {0.55f, {0, 0, 5}}, {0.8f, {0, 0, 0}}}));
    auto* light = object.AddComponent<TrafficLight>();
    light->animator = animator;
    engine::GameObject** lit[3] = {&light->topColoredLight, &light->middleColoredLight, &light->bottomColoredLight};
    engine::GameObject** unlit[3] = {&light->topGrayLight, &light->middleGrayLight, &light->bottomGrayLight};
    static constexpr const char* NAMES[3][2] = {{"TopLight", "TopLightOff"}, {"MiddleLight", "MiddleLightOff"},
                                                {"BottomLight", "BottomLightOff"}};
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at{0.0f, LIGHT_Y + 0.3f - 0.3f * static_cast<float>(i), -0.14f};
        auto colored = std::make_shared<engine::Material>("unlit");
        colored->SetColor("_Color", models.lampColors[i]);
        auto gray = std::make_shared<engine::Material>("unlit");
        gray->SetColor("_Color", models.lampOff);
        engine::Transform* on = Child(NAMES[i][0], &object.GetTransform(), at);
        Show(*on, models.lamp, colored);
        engine::Transform* off = Child(NAMES[i][1], &object.GetTransform(), at);
        Show(*off, models.lamp, gray);
        off->GetGameObject().SetActive(false);
        *lit[i] = &on->GetGameObject();
        *unlit[i] = &off->GetGameObject();
    }
}

void AddArrowSign(engine::Transform* parent, glm::vec3 local, const PropModels& models, const Color& arrows) {
    engine::GameObject& object =
        TappableProp("ArrowSign", parent, local, {0, (ARROW_BOARD_Y + 0.5f) * 0.5f, 0}, {1.5f, ARROW_BOARD_Y + 0.5f, 0.6f});
    Show(object.GetTransform(), models.arrowSign, models.lit);
    // Six arrows on the board (leaning back with it): four chevrons along the top that light one
    // by one, a big arrow and a small one below. They glow, so they read like a lit sign.
    auto material = std::make_shared<engine::Material>("unlit");
    material->SetColor("_Color", arrows);
    static constexpr const char* ARROWS[6] = {"TopArrow1", "TopArrow2", "TopArrow3", "TopArrow4", "MiddleArrow",
                                              "BottomArrow"};
    const glm::quat lean = engine::QuatFromEuler({ARROW_SIGN_LEAN, 0, 0});
    for (int i = 0; i < 6; ++i) {
        const float x = i < 4 ? -0.42f + 0.28f * static_cast<float>(i) : (i == 4 ? 0.05f : -0.35f);
        const float up = i < 4 ? 0.22f : (i == 4 ? -0.08f : -0.26f);
        const glm::vec3 at = glm::vec3(0.0f, ARROW_BOARD_Y, 0.0f) + lean * glm::vec3(x, up, -0.07f);
        engine::Transform* arrow = Child(ARROWS[i], &object.GetTransform(), at, {ARROW_SIGN_LEAN, 0, 0});
        Show(*arrow, i == 4 ? models.bigArrow : models.arrow, material);
    }
    auto* animator = object.AddComponent<engine::Animator>();
    const auto blink = [](const char* name, const char* path) {
        return Clip(name, path, engine::AnimatedProperty::LocalScale,
                    {{0, {1, 1, 1}}, {0.1f, {1.5f, 1.5f, 1.5f}}, {0.4f, {1, 1, 1}}});
    };
    animator->AddTransition("Bottom Arrow Trigger", blink("Bottom Arrow", "BottomArrow"));
    animator->AddTransition("Middle Arrow Trigger", blink("Middle Arrow", "MiddleArrow"));
    animator->AddTransition("Top Arrow First Trigger", blink("Top Arrow First", "TopArrow1"));
    animator->AddTransition("Top Arrow Second Trigger", blink("Top Arrow Second", "TopArrow2"));
    animator->AddTransition("Top Arrow Third Trigger", blink("Top Arrow Third", "TopArrow3"));
    animator->AddTransition("Top Arrow Fourth Trigger", blink("Top Arrow Fourth", "TopArrow4"));
    object.AddComponent<ArrowSign>()->animator = animator;
}

void AddBuildingSign(engine::Transform* parent, glm::vec3 local, const PropModels& models) {
    engine::GameObject& object = TappableProp("BuildingSign", parent, local, {0, 0, 0}, {1.7f, 0.8f, 0.6f});
    Show(object.GetTransform(), models.signBracket, models.lit);
    // The board hangs from its right end: when it falls it swings down on that corner.
    engine::Transform* board = Child("Board", &object.GetTransform(), {0.8f, 0.0f, 0.0f});
    Show(*board, models.signBoard, models.lit);
    auto* animator = object.AddComponent<engine::Animator>();
    animator->AddTransition("Has Fallen Trigger",
                            Clip("Has Fallen", "Board", engine::AnimatedProperty::LocalRotation,
                                 {{0, {0, 0, 0}}, {0.3f, {0, 0, 52}}, {0.5f, {0, 0, 36}}, {0.7f, {0, 0, 46}}, {0.9f, {0, 0, 42}}}));
    object.AddComponent<BuildingSign>()->animator = animator;
}

void BuildEnvironment(engine::GameObject& root, const EnvironmentModels& models) {
    engine::Transform* r = &root.GetTransform();
    auto* env = root.AddComponent<EnvironmentController>();
    auto* start = root.AddComponent<EnvironmentStartPanel>();
    auto* win = root.AddComponent<EnvironmentWinPanel>();

    // The sides beyond the lot's edges; the controller moves the top, right and bottom ones with
    // the lot's size. The kerbs hang off frames that follow the far edges, each turned so that its
    // local x runs along its edge.
    env->topEnvironment = Child("TopEnvironment", r);
    env->rightEnvironment = Child("RightEnvironment", r);
    env->bottomEnvironment = Child("BottomEnvironment", r);
    env->leftEnvironment = Child("LeftEnvironment", r);
    engine::Transform* rightFrame = Child("RightFrame", env->rightEnvironment, {}, {0, 180, 0});
    engine::Transform* bottomFrame = Child("BottomFrame", env->bottomEnvironment, {}, {0, -90, 0});
    env->leftBorder = Child("LeftBorder", r, {-0.25f, 0, 0}, {0, 90, 0});
    env->topBorder = Child("TopBorder", env->topEnvironment, {0, 0, -4.75f});
    env->rightBorder = Child("RightBorder", rightFrame, {4.75f, 0, 0}, {0, 90, 0});
    env->bottomBorder = Child("BottomBorder", bottomFrame, {4.75f, 0, 0}, {0, 90, 0});
    for (engine::Transform* kerb : {env->leftBorder, env->topBorder, env->rightBorder, env->bottomBorder})
        Show(*kerb, models.kerb, models.lit);

    // The town: a street along each side beyond its road, in the side's frame (x along the side
    // from the corner where its road starts, z away from the lot).
    engine::Transform* streets[4] = {
        Child("TopStreet", env->topEnvironment, {0, 0, STREET_OFFSET}),
        Child("RightStreet", env->rightEnvironment, {STREET_OFFSET, 0, 0}, {0, 90, 0}),
        Child("BottomStreet", env->bottomEnvironment, {0, 0, -STREET_OFFSET}, {0, 180, 0}),
        Child("LeftStreet", env->leftEnvironment, {-(0.25f + ROAD_WIDTH - STREET_EDGE), 0, 0}, {0, -90, 0}),
    };
    for (int side = 0; side < 4; ++side) {
        for (const MeshRef& piece : models.streets[side].lit) Show(*Child("Piece", streets[side]), piece, models.lit);
        for (const MeshRef& piece : models.streets[side].glow) Show(*Child("Lights", streets[side]), piece, models.glow);
    }

    // The roads run clockwise round the lot; each carries its exit trigger (fitted by the
    // controller to the lot's edge) and is drawn along its frame's +x.
    env->topRoad = Child("TopRoad", r);
    env->rightRoad = Child("RightRoad", r, {}, {0, 90, 0});
    env->bottomRoad = Child("BottomRoad", r, {}, {0, 180, 0});
    env->leftOutRoad = Child("LeftOutRoad", r);
    for (engine::Transform* road : {env->topRoad, env->rightRoad, env->bottomRoad, env->leftOutRoad})
        road->GetGameObject().AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    for (engine::Transform* road : {env->topRoad, env->rightRoad, env->bottomRoad})
        Show(*Child("Asphalt", road), models.road, models.lit);
    // The left road, on the fixed left side, runs up from the bottom road's far edge.
    Show(*Child("LeftAsphalt", env->leftEnvironment, {-0.25f, 0, -0.25f}, {0, -90, 0}), models.road, models.lit);
    env->leftOutRoadEndPoint = Child("LeftOutRoadEndPoint", r);
    env->bottomRoadEndPoint = Child("BottomRoadEndPoint", r);
    env->rightRoadEndPoint = Child("RightRoadEndPoint", r);
    env->topRoadEndPoint = Child("TopRoadEndPoint", r);

    // The lot's floor: the bay strips show the pattern that cross-fades with the clear look.
    auto pattern = std::make_shared<engine::Material>("parking");
    pattern->SetColor("_Color", models.ground);
    pattern->SetColor("_LineColor", models.bayLine);
    pattern->SetVector(EnvironmentController::TILING_ID, {1.0f, 1.0f, 0.0f, 0.0f});
    pattern->SetFloat(EnvironmentController::BLEND_ID, 1.0f);
    env->parkingPatternMaterial = pattern;
    env->bottomParking = Child("BottomParking", r, {}, {0, 180, 0});
    env->middleParking = Child("MiddleParking", r);
    env->topParking = Child("TopParking", r);
    for (engine::Transform* strip : {env->bottomParking, env->middleParking, env->topParking})
        Show(*strip, models.bayStrip, pattern);

    // The ground everything stands on and the coins land on: the land (or the sea) round the town.
    engine::Transform* floor = Child("Ground", r);
    floor->GetGameObject().SetTag(SceneContract::FLOOR_TAG);
    auto* floorBox = floor->GetGameObject().AddComponent<engine::BoxCollider>();
    floorBox->SetCenter({0.0f, -5.0f, 0.0f});
    floorBox->SetSize({FLOOR_SIZE, 10.0f, FLOOR_SIZE});
    Show(*floor, models.floor, models.lit);

    engine::Transform* gather = Child("CoinsGatherPoint", r);
    gather->GetGameObject().SetTag(SceneContract::COINS_GATHER_POINT_TAG);
    env->coinsGatherTrigger = gather->GetGameObject().AddComponent<engine::BoxCollider>();
    env->coinsGatherTrigger->SetIsTrigger(true);
    env->coinsGatherTrigger->SetSize({1.5f, 3.0f, 1.5f});
    env->coinsGatherTrigger->SetEnabled(false);

    // Tappable props on the pavement beyond the top road, where the camera sees them best: the
    // traffic light at the corner, the arrow sign beside it, the shop sign on a front wall.
    const PropModels& props = models.props;
    engine::Transform* topStreet = streets[0];
    AddTrafficLight(topStreet, {TRAFFIC_LIGHT_X, 0.1f, 0.35f}, props);
    AddArrowSign(topStreet, {ARROW_SIGN_X, 0.1f, 0.5f}, props, models.props.lampColors[1]);
    AddBuildingSign(topStreet, models.streets[0].signSpot, props);
    engine::Transform* rotor = Child("Rotor", topStreet, models.streets[0].rotorSpot);
    Show(*rotor, props.rotor, props.lit);
    rotor->GetGameObject().AddComponent<Rotate>();

    // The start panel: title and tap-to-play.
    const glm::vec2 top{0.5f, 1.0f}, middle{0.5f, 0.5f}, bottom{0.5f, 0.0f};
    engine::Transform* startCanvas = LotCanvas("StartCanvas", r);
    start->startCanvas = startCanvas->GetGameObject().GetComponent<engine::Canvas>();
    start->startCanvasGroup = startCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    start->startCanvasRect = startCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    start->titleImage = UiChild<engine::Image>("Title", startCanvas, middle, {500.0f, 250.0f});
    start->titleImage->SetSpriteName("ui/title");
    start->tapToPlayText = Label("TapToPlay", startCanvas, {0.5f, 0.25f}, "TAP TO PLAY", 60);
    startCanvas->GetGameObject().SetActive(false);

    // The win panel: headline, coin icon and count, the bonus button standing in the scene.
    engine::Transform* winCanvas = LotCanvas("WinCanvas", r);
    win->winCanvas = winCanvas->GetGameObject().GetComponent<engine::Canvas>();
    win->winCanvasGroup = winCanvas->GetGameObject().GetComponent<engine::CanvasGroup>();
    win->winCanvasGroup->SetAlpha(0.0f);
    win->winCanvasRect = winCanvas->GetGameObject().GetComponent<engine::RectTransform>();
    win->perfectText = Label("Perfect", winCanvas, top, "PERFECT!", 90);
    win->coinImage = UiChild<engine::Image>("Coin", winCanvas, top, {120.0f, 120.0f});
    win->coinImage->SetSpriteName("ui/coin");
    win->coinsText = Label("Coins", winCanvas, top, "", 70);
    win->getX3Button = UiChild<engine::Button>("GetX3", winCanvas, bottom, {400.0f, 130.0f});
    engine::GameObject& button = win->getX3Button->GetGameObject();
    // The button stands on its lower edge: the panel puts the touch box from there up one button
    // height, so the box covers exactly the picture.
    button.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
    auto* buttonImage = button.AddComponent<engine::Image>();
    buttonImage->SetSpriteName("ui/button_green");
    buttonImage->SetType(engine::Image::Type::Sliced);
    button.SetLayer(SceneContract::WORLD_SPACE_BUTTONS_LAYER);
    button.SetTag(SceneContract::WORLD_SPACE_BUTTON_TAG);
    win->buttonCollider = button.AddComponent<engine::BoxCollider>();
    win->videoImage = UiChild<engine::Image>("Video", &button.GetTransform(), middle, {80.0f, 80.0f});
    win->videoImage->SetSpriteName("ui/video");
    win->getX3ButtonText = Label("GetX3Text", &button.GetTransform(), middle, "GET x5", 56);
    win->noThanksText = Label("NoThanks", winCanvas, bottom, "NO, THANKS", 40);
    winCanvas->GetGameObject().SetActive(false);
}

}  // namespace

std::string EnvironmentTemplates::TemplateName(int skinId) {
    return "EnvironmentSkin" + std::to_string(skinId) + "/Environment";
}

engine::TemplateRef EnvironmentTemplates::Make(const EnvironmentSkinStyle& style) {
    // A place is modelled when it is first shown: a run sees one or two of the skins, and building
    // them all would cost the start-up time and memory of every one.
    auto models = std::make_shared<std::shared_ptr<const EnvironmentModels>>();
    return engine::MakeTemplate(TemplateName(style.id), [style, models](engine::GameObject& root) {
        if (!*models) *models = BuildModels(style);
        BuildEnvironment(root, **models);
    });
}

void EnvironmentTemplates::Register(Velnora::ContentLibrary& library, const EnvironmentSkinStyle& style) {
    library.RegisterTemplate(Make(style));
}
