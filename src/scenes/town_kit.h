#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/base/color.h"
#include "engine/render/mesh.h"
#include "scenes/model_builder.h"
#include "scenes/skin_styles.h"

// The pieces the town round the lot is built from: walls, roofs, street furniture, trees and the
// buildings of every theme, each added to the model of one side of the town (a Street).
namespace Town {

using Mesh = engine::Mesh;
using Color = engine::Color;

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
// Where the tappable props stand on the top side, the one the camera looks at.
constexpr float TRAFFIC_LIGHT_X = 0.35f;
constexpr float ARROW_SIGN_X = 2.2f;
constexpr float SIGN_PLOT_X = 3.3f, SIGN_PLOT_WIDTH = 3.1f;
constexpr float ROTOR_X = 8.5f;

// ---- colours and chance ---------------------------------------------------------------------

// Poles, frames and fittings.
inline const Color DARK{0.16f, 0.17f, 0.19f, 1.0f};
inline const Color METAL{0.55f, 0.58f, 0.62f, 1.0f};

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

// ---- walls and roofs --------------------------------------------------------------------------

// A window in a front wall at z: frame, glass and sill. Lit windows glow.
void Window(Street& st, float x, float y, float z, float w, float h, bool lit = false);
void Door(Street& st, float x, float z, float w = 0.5f, float h = 0.9f);

// A striped awning over a shop front, sloping down towards the road from its hinge at y.
void Awning(Street& st, float x0, float x1, float y, float z, const Color& stripe);

// Pipes, boxes and tanks on a flat roof at height h.
void RoofClutter(Street& st, float x, float w, float z, float d, float h);

// A flat roof: a cornice round the top, the roof inside it.
void FlatRoof(Street& st, float x, float w, float z, float d, float h, const Color& roof);

// A gable roof over a w x d box of height h, its ridge along the street.
void GableRoof(Street& st, float x, float w, float z, float d, float h, float rise, const Color& roof);

// ---- street furniture ------------------------------------------------------------------------

void Lamp(Street& st, float x, float z, float height = 2.0f);

// A park lamp: a post with a glowing globe.
void GlobeLamp(Street& st, float x, float z);
void Bench(Street& st, float x, float z, float turn = 0.0f);
void Bin(Street& st, float x, float z);
void Hydrant(Street& st, float x, float z);

// A tree pit in the pavement with a round tree in it.
void RoundTree(Street& st, float x, float z, float size, const Color& leaves, bool pit = true);
void Pine(Street& st, float x, float z, float size, const Color& needles, bool snow);
void Palm(Street& st, float x, float z, float size, const Color& leaves);
void Cactus(Street& st, float x, float z, float size, const Color& skin);
void Bush(Street& st, float x, float z, float size, const Color& leaves);
void Rock(Street& st, float x, float z, float size, const Color& stone);

// A low hill of sand or snow, mostly below the ground.
void Mound(Street& st, float x, float z, glm::vec3 size, const Color& color);
void Fence(Street& st, float x0, float x1, float z, const Color& color, float height = 0.4f);

// ---- buildings -------------------------------------------------------------------------------

// A shop or office block: a shop front with an awning, rows of windows above, a flat roof.
void ShopBlock(Street& st, float x0, float w, float h, const Color& wall, bool sign, bool clutter);

// A glass office tower: window bands all the way up.
void Tower(Street& st, float x0, float w, float h, const Color& wall, bool lit);

// A house with a pitched roof, set back behind a front garden.
void House(Street& st, float x0, float w, float h, const Color& wall, const Color& roof, bool snowRoof);

// A flat-roofed clay house with rounded edges, roof beams sticking out of its front, and
// sometimes a smaller storey on top.
void Adobe(Street& st, float x0, float w, float h, const Color& wall);

// A beach hut on stilts: striped walls, a pitched roof, steps down to the sand.
void BeachHut(Street& st, float x0, float w, float h, const Color& wall);

// A long shed with a big roller door.
void Warehouse(Street& st, float x0, float w, float h, const Color& wall);

// A stack of shipping containers, ribbed, one to three high.
void Containers(Street& st, float x0, float w);

// A harbour crane: four legs, a beam across and a boom reaching out over the water.
void Crane(Street& st, float x, const Color& paint);

// A space base module: a capsule lying along the street with round windows and a glowing band.
void Module(Street& st, float x0, float w, float h, const Color& hull);

// A glass dome, half in the ground, on a ring.
void Dome(Street& st, float x, float z, float r, const Color& glass);
void Rocket(Street& st, float x, float z);
void Dish(Street& st, float x, float z);
void SolarPanel(Street& st, float x, float z);
void Crater(Street& st, float x, float z, float r);
void Crystal(Street& st, float x, float z, float size, const Color& color);

// A small park café: a low building with a big window, an awning and tables outside.
void Kiosk(Street& st, float x0, float w, float h, const Color& wall, const Color& roof);
void Gazebo(Street& st, float x, float z, const Color& roof);
void Pond(Street& st, float x, float z, float r, const Color& water);
void FlowerBed(Street& st, float x, float z, float w);
void Snowman(Street& st, float x, float z);
void Parasol(Street& st, float x, float z, const Color& canvas);
void Lounger(Street& st, float x, float z, const Color& cloth);
void LifeguardTower(Street& st, float x, float z);
void BusStop(Street& st, float x, float z);

}  // namespace Town
