/*
 * Puts up one side of a town as meshes: pavement, street furniture and buildings in the look of
 * one skin theme. BuildStreet sets up a Street, lays the pavement and hands over to the function
 * for the theme, which adds shapes to st.lit and st.glow and, on the front side, notes st.signSpot
 * and st.rotorSpot. Both models are then cut along x into pieces. All themes but the park line up
 * their buildings through Plots. Choices come from st.dice in the order the code runs, so adding,
 * dropping or moving a draw changes what follows it along the street.
 */
#include "scenes/town_streets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "scenes/model_builder.h"
#include "scenes/palette.h"
#include "scenes/skin_styles.h"
#include "scenes/town_kit.h"

namespace Town {

namespace {

using Theme = EnvironmentSkinStyle::Theme;

// The pavement along the road: kerb stones at the road's edge, slabs with their joints. Laid in
// pieces as long as the street's drawn pieces, so each piece can be left out when out of sight.
void Pavement(Street& st) {
    const Color kerb = Mix(st.style.kerb, st.style.pavement, 0.3f);
    const Color land = st.style.terrain;
    for (int piece = 0; piece < STREET_PIECES; ++piece) {
        const float from = STREET_START + STREET_PIECE * static_cast<float>(piece);
        const float x = from + STREET_PIECE * 0.5f;
        // Boxes are placed by their centre, so the kerb's top is at 0.06 + 0.06 = 0.12 and the
        // slabs' top at 0.05 + 0.05 = 0.1. What is laid on the pavement elsewhere counts on these
        // two heights.
        st.lit.Add(Mesh::Box({STREET_PIECE, 0.12f, 0.18f}), {x, 0.06f, STREET_EDGE + 0.09f}, kerb)
            .Add(Mesh::Box({STREET_PIECE, 0.1f, PAVEMENT - STREET_EDGE - 0.18f}),
                 {x, 0.05f, (STREET_EDGE + 0.18f + PAVEMENT) * 0.5f}, st.style.pavement);
        // The land behind the pavement; water themes end it at a shore with the sea beyond.
        if (st.style.water)
            st.lit
                .Add(Mesh::Box({STREET_PIECE, 0.08f, STREET_DEPTH - PAVEMENT}),
                     {x, 0.03f, (PAVEMENT + STREET_DEPTH) * 0.5f}, land)
                .Add(Mesh::Box({STREET_PIECE, 0.3f, 0.3f}), {x, -0.05f, STREET_DEPTH}, Shade(land, 0.85f));
    }
    // The joints lie at 0.102, just over the slabs' top at 0.1; at the same height the two
    // surfaces would flicker against each other.
    const Color joint = Shade(st.style.pavement, 0.9f);
    for (float jx = STREET_START + 1.0f; jx < STREET_LENGTH; jx += 1.0f)
        st.lit.Add(Mesh::Plane({0.03f, PAVEMENT - STREET_EDGE - 0.2f}),
                   {jx, 0.102f, (STREET_EDGE + 0.2f + PAVEMENT) * 0.5f}, joint);
}

// Lamps and trees along the kerb, with benches, bins and hydrants between, clear of the props.
void Furnish(Street& st, bool trees, bool lamps, bool extras, float spacing = 6.0f) {
    // Lamps, extras and trees share one step without meeting: with a spacing of 6, lamps stand at
    // 1.5 and 7.5, extras a quarter on at 3 and 9, trees half way at 4.5 and 10.5.
    for (float x = 1.5f; x < STREET_LENGTH - 1.0f; x += spacing) {
        if (lamps && st.Clear(x, 0.3f)) Lamp(st, x, 0.3f);
        const float tx = x + spacing * 0.5f;
        if (trees && st.Clear(tx, 0.5f))
            RoundTree(st, tx, 0.5f, st.dice.Range(0.85f, 1.15f), st.dice.Pick(st.style.leafColors));
        if (!extras) continue;
        const float ex = x + spacing * 0.25f;
        // Rolled before the place is tested, so a blocked place uses up this draw just as a free
        // one does.
        const float roll = st.dice.Next();
        if (!st.Clear(ex, 0.5f)) continue;
        // The limits add up: below 0.3 a bench, the next 0.2 a bin, the next 0.15 a hydrant, and
        // from 0.65 on the place stays empty.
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
    // Sides other than the front count the sign plot as done from the start, so their build calls
    // get sign = false throughout.
    bool signDone = !st.front;
    // Tests where a plot starts, not where it ends, so the last one may reach past STREET_LENGTH.
    while (x < STREET_LENGTH) {
        // A plot fitted to end at the sign plot can land a hair short of it through rounding. The
        // 0.05 of slack takes that as arrived, and the plot is built at SIGN_PLOT_X itself rather
        // than at x.
        if (!signDone && x >= SIGN_PLOT_X - 0.05f) {
            const float gap = st.dice.Range(gaps.x, gaps.y);
            build(SIGN_PLOT_X, SIGN_PLOT_WIDTH, true, gap);
            signDone = true;
            x = SIGN_PLOT_X + SIGN_PLOT_WIDTH + gap;
            continue;
        }
        // Width first, then gap. When the room before the sign plot turns out too small below,
        // both draws are dropped.
        float w = st.dice.Range(width.x, width.y), gap = st.dice.Range(gaps.x, gaps.y);
        // Fits the last plot before the sign. With widths from 2.6, a plot needs at least 2.6 *
        // 0.7 = 1.82. A room of 1.5 stays bare and x jumps to the sign plot. In a room of 3.0, a
        // width of 3.2 and gap of 0.1 become 2.9 and 0.1.
        if (!signDone && x + w + gap > SIGN_PLOT_X) {
            const float room = SIGN_PLOT_X - x;
            if (room < width.x * 0.7f) {
                x = SIGN_PLOT_X;
                continue;
            }
            // The gap gives way before the width falls under its least: in a room of 1.9, a gap of
            // 0.15 is cut to 0.08 and the plot is 1.82 wide. So build can get a gap smaller than
            // gaps.x, and a plot narrower than width.x.
            gap = std::min(gap, room - width.x * 0.7f);
            w = room - gap;
        }
        build(x, w, false, gap);
        x += w + gap;
    }
}

// Whether a plot from x0, w wide, carries the spinning thing on its roof (and takes its spot).
bool TakesRotor(Street& st, float x0, float w, glm::vec3 spot) {
    // The plot's left end counts as inside and its right end as outside, so of two plots that
    // touch exactly at ROTOR_X the right one alone takes the rotor.
    if (!st.front || x0 > ROTOR_X || x0 + w <= ROTOR_X) return false;
    st.rotorSpot = spot;
    return true;
}

// The sign's block has a fixed height of 3.3 and the others are at least 2.2. That floor also
// holds on the lowered bottom side: a height of 3.0 cut to 1.8 there comes out as 2.2.
void CityStreet(Street& st) {
    Furnish(st, true, true, true);
    if (st.Clear(9.0f, 1.0f)) BusStop(st, 9.0f, 1.15f);
    Plots(st, {2.6f, 3.8f}, {0.0f, 0.15f}, [&](float x, float w, bool sign, float) {
        const float h = sign ? 3.3f : std::max(2.2f, st.dice.Pick(st.style.blockHeights));
        const bool rotor = TakesRotor(st, x, w, {ROTOR_X, h + 0.1f, PAVEMENT + 1.4f});
        // A tower is 1.2 higher than h, while the rotor's spot was noted just over h. So the
        // rotor's plot gets a block, as does the sign's, and neither draws the chance.
        if (!sign && !rotor && st.dice.Chance(0.25f))
            Tower(st, x, w, h + 1.2f, Mix(st.style.window, DARK, 0.35f), false);
        else ShopBlock(st, x, w, h, st.dice.Pick(st.style.blockColors), sign, !rotor);
    });
}

// Towers lit by neon, with lamps but no trees or benches. The result of TakesRotor is not needed
// here, as the plot is built the same way whether it carries the rotor or not; the call is made
// for the spot it stores.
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
            // The sign is 1.3 tall and centred on ny, so h - 0.8 keeps its top 0.15 under the
            // roof, and from a height of 3.4 up it hangs at 2.6. Sideways it keeps 0.4 from the
            // ends: on the narrowest fitted plot, 2.4 * 0.7 = 1.68, nx still has 0.4 to 1.28 to
            // choose from.
            const float nx = x + st.dice.Range(0.4f, w - 0.4f), ny = std::min(h - 0.8f, 2.6f);
            st.lit.Add(Mesh::Box({0.1f, 1.3f, 0.5f}), {nx, ny, PAVEMENT + 0.05f}, DARK);
            // The glowing plate is 0.12 wide against the board's 0.1 and stands across its front
            // edge, so it shows on both sides instead of lying inside the dark box. It shares its
            // colour with the strip on the ground floor.
            st.glow.Add(Mesh::Box({0.12f, 1.1f, 0.04f}), {nx, ny, PAVEMENT - 0.2f}, neon)
                .Add(Mesh::Box({0.12f, 0.04f, 0.42f}), {nx, ny + 0.6f, PAVEMENT + 0.05f}, neon);
        }
    });
}

// Houses in their gardens (the autumn side and the snowy one), trees between them.
void HouseStreet(Street& st, bool snow) {
    // In snow the lamps stand at 1.5, 7.5 and so on, with the mounds half way at 4.5 and 10.5. The
    // 0.8 asked of Clear is half a mound's length of 1.6.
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
        // ROTOR_X only decides which house gets the rotor; the spot itself is a fifth along that
        // house, so 0.6 in on one 3 wide.
        TakesRotor(st, x, w, {x + w * 0.2f, h + 0.55f, PAVEMENT + 2.3f});
        if (!snow) {
            // Two runs leave an opening of 0.9 in front of the middle of the house: on a house 3
            // wide they go from 0.1 to 1.05 and from 1.95 to 2.9. On the narrowest fitted plot,
            // 1.68, each run is still 0.29 long.
            Fence(st, x + 0.1f, x + w * 0.5f - 0.45f, PAVEMENT + 0.15f, st.style.trim);
            Fence(st, x + w * 0.5f + 0.45f, x + w - 0.1f, PAVEMENT + 0.15f, st.style.trim);
        }
        const float gx = x + w + gap * 0.5f;
        // Stands behind the house rather than beside it, so it comes before the test of the gap.
        if (snow && st.dice.Chance(0.5f))
            Pine(st, x + w * 0.5f, PAVEMENT + 4.6f, 1.5f, st.dice.Pick(st.style.leafColors), true);
        // Gaps are drawn from 0.9 up, so a smaller one is a gap that Plots cut to fit the sign
        // plot; nothing would have room in it.
        if (gap < 0.8f) return;
        // The gap to the next house: a tree, and what lies about in the garden.
        if (snow) Pine(st, gx, PAVEMENT + 1.8f, st.dice.Range(1.0f, 1.4f), st.dice.Pick(st.style.leafColors), true);
        else RoundTree(st, gx, PAVEMENT + 1.6f, st.dice.Range(1.1f, 1.5f), st.dice.Pick(st.style.leafColors), false);
        if (snow && st.dice.Chance(0.35f)) Snowman(st, gx, PAVEMENT + 0.6f);
        if (!snow && st.dice.Chance(0.6f))
            Mound(st, gx + 0.3f, PAVEMENT + 0.9f, {0.9f, 0.16f, 0.6f}, st.dice.Pick(st.style.leafColors));
        // An orange ball pressed flat: 0.14 * 0.85 is about 0.12, the height of its centre, so it
        // rests on the ground.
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
        // As with the houses, the spot follows the building and not ROTOR_X: a quarter along the
        // roof, at the height of the walls.
        TakesRotor(st, x, w, {x + w * 0.25f, h, PAVEMENT + 1.2f});
        // The drawn gaps start at 0.8, so this skips just those cut short before the sign plot.
        if (gap < 0.8f) return;
        const float gx = x + w + gap * 0.5f;
        if (st.dice.Chance(0.6f))
            Cactus(st, gx, PAVEMENT + 0.8f, st.dice.Range(0.9f, 1.3f), st.dice.Pick(st.style.leafColors));
        else Palm(st, gx, PAVEMENT + 1.0f, st.dice.Range(1.0f, 1.3f), st.dice.Pick(st.style.leafColors));
        Rock(st, gx + 0.4f, PAVEMENT + 0.4f, st.dice.Range(0.6f, 1.0f), Shade(st.style.terrain, 0.75f));
    });
    // Dunes rolling away behind the houses (clear of the road that crosses the street's start).
    for (float dx = 3.2f; dx < STREET_LENGTH; dx += st.dice.Range(3.0f, 5.0f))
        Mound(st, dx, PAVEMENT + st.dice.Range(5.5f, 8.0f),
              {st.dice.Range(4.0f, 6.0f), st.dice.Range(1.2f, 2.4f), 3.5f},
              Shade(st.style.terrain, st.dice.Range(0.92f, 1.06f)));
    // A second row, nearer than the centres of the dunes at 5.5 to 8, fills the strip behind the
    // houses.
    for (float dx = 2.0f; dx < STREET_LENGTH; dx += st.dice.Range(4.0f, 7.0f))
        Cactus(st, dx, PAVEMENT + st.dice.Range(3.8f, 4.4f), st.dice.Range(0.7f, 1.1f),
               st.dice.Pick(st.style.leafColors));
}

void BeachStreet(Street& st) {
    // A boardwalk along the road with palms, huts on the sand, parasols down by the sea.
    for (float jx = STREET_START + 0.25f; jx < STREET_LENGTH; jx += 0.25f)
        st.lit.Add(Mesh::Plane({0.02f, PAVEMENT - STREET_EDGE - 0.2f}),
                   {jx, 0.103f, (STREET_EDGE + 0.2f + PAVEMENT) * 0.5f}, Shade(st.style.pavement, 0.85f));
    for (float x = 1.5f; x < STREET_LENGTH; x += 4.5f)
        if (st.Clear(x, 0.5f)) Palm(st, x, 0.55f, st.dice.Range(1.0f, 1.25f), st.dice.Pick(st.style.leafColors));
    // No plot here asks for the rotor; it goes on the lifeguard tower further down. The café takes
    // the first colour of each list instead of drawing one, so it looks the same on each build of
    // a style.
    Plots(st, {1.3f, 1.6f}, {0.5f, 1.0f}, [&](float x, float w, bool sign, float gap) {
        if (sign) {
            // The beach café carries the sign.
            Kiosk(st, x, w, 2.1f, st.style.blockColors.front(), st.style.roofColors.front());
            Awning(st, x + 0.2f, x + w - 0.2f, 1.3f, PAVEMENT + 0.5f, st.style.awningColors.front());
            st.signSpot = {x + w * 0.5f, 1.72f, PAVEMENT + 0.38f};
            return;
        }
        BeachHut(st, x, w, st.dice.Pick(st.style.blockHeights), st.dice.Pick(st.style.blockColors));
        if (gap > 0.7f && st.dice.Chance(0.5f))
            Lounger(st, x + w + gap * 0.5f, PAVEMENT + 1.2f, st.dice.Pick(st.style.awningColors));
    });
    if (st.front) {
        LifeguardTower(st, ROTOR_X + 2.0f, PAVEMENT + 3.2f);
        st.rotorSpot = {ROTOR_X + 2.0f, 2.55f, PAVEMENT + 3.65f};
    }
    for (float px = 0.8f; px < STREET_LENGTH; px += st.dice.Range(2.2f, 3.2f)) {
        // Drawn before the test for the tower, so a place that is skipped still uses up its draw.
        const float pz = PAVEMENT + st.dice.Range(4.8f, 6.4f);
        // Keeps parasols 1.2 clear of the lifeguard tower, which stands at ROTOR_X + 2. Move the
        // two together.
        if (st.front && std::abs(px - ROTOR_X - 2.0f) < 1.2f) continue;
        Parasol(st, px, pz, st.dice.Pick(st.style.awningColors));
        if (st.dice.Chance(0.7f)) Lounger(st, px + 0.55f, pz + 0.1f, st.dice.Pick(st.style.awningColors));
    }
}

void HarbourStreet(Street& st) {
    for (float x = 1.5f; x < STREET_LENGTH; x += 6.0f)
        if (st.Clear(x, 0.3f)) Lamp(st, x, 0.3f, 2.2f);
    // Flipped at the start of each plot, the sign's included, so plots go warehouse, yard,
    // warehouse, yard. A yard turns into a warehouse when it is the sign's or is under 4 wide;
    // drawn widths start at 4.6, so that happens to a plot cut to fit.
    bool yard = true;
    Plots(st, {4.6f, 6.2f}, {0.3f, 0.5f}, [&](float x, float w, bool sign, float) {
        yard = !yard;
        if (sign || !yard || w < 4.0f) {
            Warehouse(st, x, w, sign ? 2.8f : st.dice.Pick(st.style.blockHeights), st.dice.Pick(st.style.blockColors));
            if (sign) st.signSpot = {x + w * 0.5f, 1.95f, PAVEMENT + 0.08f};
            return;
        }
        Containers(st, x, w);
        // The yard's reach is stretched by 4 because warehouses do not take the rotor: a yard that
        // ends up to 4 before ROTOR_X can still have it. On the front a crane goes up only with
        // the rotor; on the other sides, where TakesRotor returns false, each yard gets one.
        if (TakesRotor(st, x, w + 4.0f, {x + w * 0.5f, 4.97f, PAVEMENT + 1.2f}) || !st.front)
            Crane(st, x + w * 0.5f, st.style.prop);
    });
    // Bollards along the quay's edge.
    for (float bx = 0.5f; bx < STREET_LENGTH; bx += 2.0f)
        st.lit.Add(Mesh::Cylinder(0.12f, 0.3f, 8), {bx, 0.2f, STREET_DEPTH - 0.4f}, DARK);
}

void ParkStreet(Street& st) {
    // A low hedge behind the path, broken where the paths go in.
    for (float x = STREET_START + 0.2f; x < STREET_LENGTH; x += 4.0f) {
        // Hedges 3 long in steps of 4 leave openings of 1. On the front, a hedge that reaches into
        // the sign plot or touches its edge is left out, so the kiosk stays open to the path.
        const float from = x, to = x + 3.0f;
        if (!st.front || to < SIGN_PLOT_X || from > SIGN_PLOT_X + SIGN_PLOT_WIDTH)
            st.lit.Add(Mesh::RoundedBox({to - from, 0.45f, 0.45f}, 0.12f, 1),
                       {(from + to) * 0.5f, 0.3f, PAVEMENT + 0.3f},
                       st.style.leafColors.size() > 1 ? st.style.leafColors[1] : st.style.leafColors.front());
    }
    for (float x = 1.5f; x < STREET_LENGTH; x += 5.0f) {
        if (st.Clear(x, 0.3f)) GlobeLamp(st, x, 0.35f);
        if (st.Clear(x + 2.0f, 0.5f)) Bench(st, x + 2.0f, 1.3f);
    }
    // With no plots in this theme, the sign and rotor spots are set by hand: the sign on a kiosk
    // in the sign plot, the rotor in a gazebo centred on ROTOR_X.
    if (st.front) {
        Kiosk(st, SIGN_PLOT_X, SIGN_PLOT_WIDTH, 1.9f, st.style.blockColors.front(), st.style.roofColors.front());
        Awning(st, SIGN_PLOT_X + 0.2f, SIGN_PLOT_X + SIGN_PLOT_WIDTH - 0.2f, 1.25f, PAVEMENT + 0.5f,
               st.style.awningColors.back());
        st.signSpot = {SIGN_PLOT_X + SIGN_PLOT_WIDTH * 0.5f, 1.72f, PAVEMENT + 0.38f};
        Gazebo(st, ROTOR_X, PAVEMENT + 2.2f, st.style.roofColors.back());
        st.rotorSpot = {ROTOR_X, 2.1f, PAVEMENT + 2.2f};
    }
    if (st.style.water) Pond(st, st.front ? 13.0f : 8.0f, PAVEMENT + 3.2f, 1.2f, *st.style.water);
    for (float x = 0.6f; x < STREET_LENGTH; x += st.dice.Range(1.6f, 2.6f)) {
        const float z = PAVEMENT + st.dice.Range(1.6f, 6.5f);
        // Keeps trees off the kiosk, with a margin at both ends; those 3.2 or more behind the
        // pavement's edge may stand at its back.
        if (st.front && x > SIGN_PLOT_X - 0.8f && x < SIGN_PLOT_X + SIGN_PLOT_WIDTH + 0.5f && z < PAVEMENT + 3.2f)
            continue;
        if (std::abs(x - ROTOR_X) < 1.6f && z < PAVEMENT + 3.6f) continue;
        // The pond's centre again, 13 on the front and 8 elsewhere, with 2.4 kept free along the
        // street and 1.6 across it. Change it here and where the pond is placed together.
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
            // The post runs from 0.1 to 1.7 and the lamp above it from 1.7 to 1.86, so the two
            // just meet.
            st.lit.Add(Mesh::Box({0.12f, 1.6f, 0.12f}), {x, 0.9f, 0.35f}, METAL);
            st.glow.Add(Mesh::Box({0.16f, 0.16f, 0.16f}), {x, 1.78f, 0.35f}, st.dice.Pick(st.style.glowColors));
        }
    Plots(st, {2.6f, 3.6f}, {0.3f, 0.6f}, [&](float x, float w, bool sign, float) {
        const float h = sign ? 2.2f : st.dice.Pick(st.style.blockHeights);
        // The sign is tested first, so a sign plot cannot claim the rotor. The plot that does gets
        // a rocket and a dish in place of a module, with the rotor at the dish's own x.
        if (!sign && TakesRotor(st, x, w, {x + w * 0.75f, 1.35f, PAVEMENT + 1.0f})) {
            Rocket(st, x + w * 0.3f, PAVEMENT + 2.0f);
            Dish(st, x + w * 0.75f, PAVEMENT + 0.8f);
            return;
        }
        if (!sign && st.dice.Chance(0.4f)) {
            // The dome grows with its plot up to a limit: 1.17 on a plot 2.6 wide, 1.3 on one 3.6
            // wide.
            Dome(st, x + w * 0.5f, PAVEMENT + 1.4f, std::min(w * 0.45f, 1.3f),
                 Mix(st.style.window, st.style.glow, 0.35f));
            if (st.dice.Chance(0.5f)) SolarPanel(st, x + w * 0.5f, PAVEMENT + 3.3f);
            return;
        }
        Module(st, x, w, h, st.dice.Pick(st.style.blockColors));
        if (sign) st.signSpot = {x + w * 0.5f, 1.4f, PAVEMENT + 0.42f};
    });
    for (float cx = 1.0f; cx < STREET_LENGTH; cx += st.dice.Range(3.0f, 5.0f)) {
        Crater(st, cx, PAVEMENT + st.dice.Range(4.5f, 7.5f), st.dice.Range(0.5f, 1.1f));
        if (st.dice.Chance(0.5f))
            Crystal(st, cx + 1.4f, PAVEMENT + st.dice.Range(3.6f, 5.0f), st.dice.Range(0.8f, 1.3f),
                    st.dice.Pick(st.style.leafColors));
    }
}

}  // namespace

// Side 0 is the front: it alone gets the sign plot, the rotor and the places kept clear. A theme
// without a case in the switch would come out as bare pavement.
StreetModels BuildStreet(const EnvironmentSkinStyle& style, int side) {
    // The top side faces the camera and carries the props; the bottom one is seen mostly as
    // shade on its road, so it is kept low.
    EnvironmentSkinStyle low = style;
    // The heights are lowered in the copy before the Street is made from it: 3.0 becomes 1.8, and
    // 2.0 would be 1.2 but stops at 1.3.
    if (side == 2)
        for (float& height : low.blockHeights) height = std::max(1.3f, height * 0.6f);
    // As side stays under 7, the number differs for each style and side: style 1 gives 7 to 10,
    // style 2 gives 14 to 17.
    Street st(low, static_cast<std::uint32_t>(style.id * 7 + side), side == 0);
    // Must be set before a theme function runs, since those ask st.Clear before putting things
    // along the kerb. The second stretch leaves 0.6 free at both ends of the sign plot.
    if (st.front)
        st.keepClear = {{STREET_START, ARROW_SIGN_X + 0.9f},
                        {SIGN_PLOT_X + 0.6f, SIGN_PLOT_X + SIGN_PLOT_WIDTH - 0.6f}};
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
    // Cuts at the same places where Pavement starts its pieces. Pieces without triangles are
    // dropped, so an index in the result does not tell the place along the street, and lit and
    // glow may differ in length.
    const auto pieces = [](ModelBuilder& model) {
        std::vector<std::shared_ptr<const Mesh>> kept;
        for (std::shared_ptr<const Mesh>& piece :
             ModelBuilder::SplitAlongX(*model.Build(), STREET_START, STREET_PIECE, STREET_PIECES))
            if (piece->TriangleCount() > 0) kept.push_back(std::move(piece));
        return kept;
    };
    models.lit = pieces(st.lit);
    models.glow = pieces(st.glow);
    models.signSpot = st.signSpot;
    models.rotorSpot = st.rotorSpot;
    return models;
}

}  // namespace Town
