/*
 * Builds scenery by adding primitive shapes to the two models of a Street: ordinary surfaces go to
 * lit, and glowing ones such as lamps and lit panes go to glow. Positions are in the side's frame,
 * so a smaller z is nearer the road and front details are placed at the wall's z minus a few
 * thousandths. Buildings are composed from the small parts (Window, Door, Awning, the roofs),
 * which take the wall plane or roof level as plain numbers. Random choices come from the shared
 * st.dice, so adding, removing or reordering a draw changes whatever is built later on that side.
 * Colour lists handed to Pick must hold at least one colour.
 */
#include "scenes/town_kit.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "scenes/palette.h"

namespace Town {

// ---- walls and roofs --------------------------------------------------------------------------

void Window(Street& st, float x, float y, float z, float w, float h, bool lit) {
    // The layers are stacked towards the road, wall at z, frame 0.004 out and glass 0.008 out,
    // because surfaces in one plane would flicker against each other. The frame is 0.1 larger than
    // the glass, which leaves a 0.05 border on each side.
    st.Face(x, y, z - 0.004f, w + 0.1f, h + 0.1f, st.style.trim);
    // The dice are drawn for a lit window but not for a dark one, so switching a window's light
    // also shifts the later random choices on this side.
    if (lit) st.GlowFace(x, y, z - 0.008f, w, h, st.dice.Pick(st.style.glowColors));
    else st.Face(x, y, z - 0.008f, w, h, st.style.window);
    // The sill is 0.08 deep and centred 0.04 out, so its back lies exactly on the wall plane.
    st.lit.Add(Mesh::Box({w + 0.16f, 0.04f, 0.08f}), {x, y - h * 0.5f - 0.05f, z - 0.04f}, st.style.trim);
}

// There is no y parameter: the panel runs from 0.08 to h + 0.08, so a door fits walls that stand
// on the ground. With the default h of 0.9 the frame reaches 1.025, which anything placed above
// the door has to clear.
void Door(Street& st, float x, float z, float w, float h) {
    st.Face(x, h * 0.5f + 0.1f, z - 0.004f, w + 0.1f, h + 0.05f, st.style.trim);
    st.Face(x, h * 0.5f + 0.08f, z - 0.008f, w, h, st.style.door);
    st.Face(x, h * 0.72f + 0.08f, z - 0.012f, w * 0.6f, h * 0.25f, st.style.window);
    // The doorstep spans y 0.10 to 0.16 and reaches 0.245 in front of z, with its back edge sunk
    // 0.005 into the wall so that no gap shows.
    st.lit.Add(Mesh::Box({w + 0.3f, 0.06f, 0.25f}), {x, 0.13f, z - 0.12f}, Shade(st.style.pavement, 0.9f));
}

void Awning(Street& st, float x0, float x1, float y, float z, const Color& stripe) {
    constexpr float DEPTH = 0.6f, SLOPE = 22.0f;
    // Slats are about 0.3 wide; rounding the count down and dividing again makes them fill the
    // width exactly. A 2.76 wide awning gives 9 slats of about 0.307. The minimum of two keeps
    // both colours on a narrow one.
    const int slats = std::max(2, static_cast<int>((x1 - x0) / 0.3f));
    const float slat = (x1 - x0) / static_cast<float>(slats);
    // The height lost and the distance covered along the slope, about 0.225 and 0.556. Placing the
    // slats at half of each puts their back edge at the hinge (y, z), and the negative turn about
    // x lowers the edge nearer the road.
    const float drop = DEPTH * std::sin(glm::radians(SLOPE)), reach = DEPTH * std::cos(glm::radians(SLOPE));
    for (int i = 0; i < slats; ++i)
        st.lit.Add(Mesh::Box({slat, 0.03f, DEPTH}),
                   {x0 + slat * (static_cast<float>(i) + 0.5f), y - drop * 0.5f, z - reach * 0.5f},
                   i % 2 == 0 ? stripe : st.style.trim, {-SLOPE, 0, 0});
    // The hanging front strip sits at the full drop and reach, so it follows the slats' lower edge
    // if the depth or slope changes.
    st.lit.Add(Mesh::Box({x1 - x0, 0.12f, 0.02f}), {(x0 + x1) * 0.5f, y - drop - 0.05f, z - reach}, stripe);
}

// Here h is the surface the clutter stands on, not the wall height. The position draws happen only
// when the chance before them succeeds, so the number of dice draws varies from roof to roof.
void RoofClutter(Street& st, float x, float w, float z, float d, float h) {
    if (st.dice.Chance(0.7f))
        st.lit.Add(Mesh::Box({0.55f, 0.3f, 0.45f}),
                   {x + st.dice.Range(-w * 0.25f, w * 0.25f), h + 0.15f, z + d * 0.35f},
                   Mix(METAL, st.style.trim, 0.3f));
    if (st.dice.Chance(0.35f)) {
        // tx is drawn once and reused so that the tank, its lid and its legs stay together. The
        // legs fill h to h + 0.3, and the tank starts where they end.
        const float tx = x + st.dice.Range(-w * 0.3f, w * 0.3f);
        st.lit.Add(Mesh::Cylinder(0.3f, 0.5f, 8), {tx, h + 0.55f, z + d * 0.6f}, Shade(st.style.trunk, 1.2f))
            .Add(Mesh::Cone(0.34f, 0.25f, 8), {tx, h + 0.92f, z + d * 0.6f}, Shade(st.style.trunk, 0.9f));
        for (float dx : {-0.2f, 0.2f})
            st.lit.Add(Mesh::Box({0.05f, 0.3f, 0.05f}), {tx + dx, h + 0.15f, z + d * 0.6f}, DARK);
    }
}

void FlatRoof(Street& st, float x, float w, float z, float d, float h, const Color& roof) {
    // The cornice straddles the wall top, from h - 0.08 to h + 0.08. The inner slab ends at h +
    // 0.10, slightly above it, so the roof colour is not buried; that is also the level on which
    // ShopBlock puts its clutter.
    st.lit.Add(Mesh::Box({w + 0.12f, 0.16f, d + 0.12f}), {x, h, z + d * 0.5f}, st.style.trim)
        .Add(Mesh::Box({w - 0.2f, 0.04f, d - 0.2f}), {x, h + 0.08f, z + d * 0.5f}, roof);
}

void GableRoof(Street& st, float x, float w, float z, float d, float h, float rise, const Color& roof) {
    // The top of the frustum has zero depth but full width, which turns it into a ridge along x.
    // The roof overhangs the box by 0.15 at the ends and 0.175 at front and back, and its base
    // lies at h.
    st.lit.Add(ModelBuilder::Frustum({w + 0.3f, rise, d + 0.35f}, {w + 0.3f, 0.0f}), {x, h + rise * 0.5f, z + d * 0.5f},
               roof);
}

// ---- street furniture ------------------------------------------------------------------------

void Lamp(Street& st, float x, float z, float height) {
    // The post starts at y 0.1 and its top is level with the top of the arm, which reaches out
    // towards the road.
    st.lit.Add(Mesh::Cylinder(0.08f, 0.16f, 6), {x, 0.18f, z}, DARK)
        .Add(Mesh::Cylinder(0.04f, height, 6), {x, 0.1f + height * 0.5f, z}, DARK)
        .Add(Mesh::Box({0.04f, 0.04f, 0.42f}), {x, height + 0.08f, z - 0.19f}, DARK)
        .Add(Mesh::Box({0.2f, 0.07f, 0.26f}), {x, height + 0.06f, z - 0.42f}, DARK);
    // The glowing plate overlaps the lamp head's underside and shows 0.015 below it; raised any
    // further it would vanish inside the head.
    st.glow.Add(Mesh::Box({0.15f, 0.02f, 0.2f}), {x, height + 0.02f, z - 0.42f}, st.style.glow);
}

void GlobeLamp(Street& st, float x, float z) {
    st.lit.Add(Mesh::Cylinder(0.035f, 1.4f, 6), {x, 0.8f, z}, DARK)
        .Add(Mesh::Cylinder(0.07f, 0.12f, 6), {x, 0.16f, z}, DARK);
    // The globe's bottom is at 1.47 and the post ends at 1.5, so the two overlap instead of
    // leaving a gap.
    st.glow.Add(Mesh::Sphere(0.13f, 8, 5), {x, 1.6f, z}, st.style.glow);
}

void Bench(Street& st, float x, float z, float turn) {
    const Color wood = st.style.door;
    // The bench is assembled round its own origin and then added as one mesh, so that turn rotates
    // the whole bench about its centre. Adding the parts straight to the street would spin each
    // one in place. The back is on the +z side, so with turn 0 a sitter faces the road.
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
    // A fixed colour, so hydrants look the same in every style, unlike the bin, which takes the
    // style's accent.
    const Color red{0.85f, 0.16f, 0.14f, 1.0f};
    st.lit.Add(Mesh::Cylinder(0.07f, 0.34f, 6), {x, 0.27f, z}, red)
        .Add(Mesh::Sphere(0.08f, 6, 4), {x, 0.45f, z}, red)
        .Add(Mesh::Box({0.24f, 0.06f, 0.06f}), {x, 0.32f, z}, red);
}

void RoundTree(Street& st, float x, float z, float size, const Color& leaves, bool pit) {
    if (pit) st.lit.Add(Mesh::Box({0.6f, 0.03f, 0.6f}), {x, 0.105f, z}, Shade(st.style.trunk, 0.7f));
    // The main ball's lower edge, at 0.1 + 0.57 * size, is below the trunk's top at 0.1 + 0.8 *
    // size, which hides the join. The two smaller balls, one lighter and one darker, break up the
    // outline.
    st.lit.Add(Mesh::Cylinder(0.06f * size, 0.8f * size, 6), {x, 0.1f + 0.4f * size, z}, st.style.trunk)
        .Add(Mesh::Sphere(0.48f * size, 8, 6), {x, 0.1f + 1.05f * size, z}, leaves)
        .Add(Mesh::Sphere(0.34f * size, 8, 5), {x + 0.18f * size, 0.1f + 1.4f * size, z - 0.08f * size},
             Shade(leaves, 1.08f))
        .Add(Mesh::Sphere(0.3f * size, 8, 5), {x - 0.22f * size, 0.1f + 1.25f * size, z + 0.1f * size},
             Shade(leaves, 0.92f));
}

void Pine(Street& st, float x, float z, float size, const Color& needles, bool snow) {
    st.lit.Add(Mesh::Cylinder(0.07f * size, 0.5f * size, 6), {x, 0.25f * size, z}, st.style.trunk);
    for (int tier = 0; tier < 3; ++tier) {
        const float t = static_cast<float>(tier);
        // Tiers are 0.7 high but start 0.45 apart, so they overlap. At size 1 they begin at 0.55,
        // 1.0 and 1.45, with radii 0.6, 0.45 and 0.3.
        const float r = (0.6f - 0.15f * t) * size, y = (0.55f + 0.45f * t) * size;
        st.lit.Add(Mesh::Cone(r, 0.7f * size, 8), {x, y + 0.35f * size, z}, Shade(needles, 1.0f + 0.06f * t));
        // The cap has to be wider than the green cone at the height where it starts, or it would
        // be hidden inside. There the green cone has narrowed to about 0.44 r, against 0.55 r for
        // the cap.
        if (snow) st.lit.Add(Mesh::Cone(r * 0.55f, 0.32f * size, 8), {x, y + 0.55f * size, z}, Color::White());
    }
}

void Palm(Street& st, float x, float z, float size, const Color& leaves) {
    // A trunk that leans a little, in three rings, and fronds round its top.
    const float lean = st.dice.Range(-0.25f, 0.25f);
    // Rings are 0.62 long and placed 0.6 apart, so they overlap slightly. The sideways shift grows
    // with t, and the tilt has the matching sign: a positive lean moves and tips the trunk towards
    // +x, by at most 3 degrees.
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        st.lit.Add(Mesh::Cylinder((0.09f - 0.012f * t) * size, 0.62f * size, 6),
                   {x + lean * t * 0.3f * size, (0.31f + 0.6f * t) * size, z}, Shade(st.style.trunk, 1.0f + 0.08f * t),
                   {0, 0, -lean * 12.0f});
    }
    // The 0.9 continues the rings' shift of 0.3 per step to a fourth step, so the fronds meet
    // where the leaning trunk ends.
    const glm::vec3 top{x + lean * 0.9f * size, 1.85f * size, z};
    for (int i = 0; i < 6; ++i) {
        // The 15 degree start keeps the fronds off the x and z axes. A positive yaw swings +x
        // towards -z, hence the minus before the sine below: the frond's centre must move in the
        // direction its length points.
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
        // The arms sit at different heights for an uneven look. Each is a sideways stub that
        // starts inside the body (0.05 from the axis, body radius 0.13), an upright at 0.33 and a
        // ball closing the top. At size 1 the +x arm leaves at 0.55 and its ball is centred at
        // 0.90.
        const float h = (side > 0 ? 0.55f : 0.4f) * size;
        st.lit.Add(Mesh::Cylinder(0.07f * size, 0.3f * size, 6), {x + side * 0.2f * size, h, z}, skin, {0, 0, 90})
            .Add(Mesh::Cylinder(0.07f * size, 0.35f * size, 6), {x + side * 0.33f * size, h + 0.17f * size, z}, skin)
            .Add(Mesh::Sphere(0.07f * size, 6, 3), {x + side * 0.33f * size, h + 0.35f * size, z}, skin);
    }
}

void Bush(Street& st, float x, float z, float size, const Color& leaves) {
    // The last argument flattens the ball. Its half height is 0.28 * size about a centre at 0.2 *
    // size, so the bottom sinks below y = 0 and the bush meets the ground without a visible curve
    // underneath.
    st.lit.Add(Mesh::Sphere(0.35f * size, 8, 5), {x, 0.2f * size, z}, leaves, {}, {1.3f, 0.8f, 1.0f})
        .Add(Mesh::Sphere(0.25f * size, 8, 4), {x + 0.25f * size, 0.15f * size, z - 0.05f}, Shade(leaves, 1.1f));
}

void Rock(Street& st, float x, float z, float size, const Color& stone) {
    // The random yaw makes rocks of equal size look different, since the coarse, stretched ball
    // shows its facets. It costs one draw per rock.
    st.lit.Add(Mesh::Sphere(0.3f * size, 6, 4), {x, 0.08f * size, z}, stone, {0, st.dice.Range(0, 90), 0},
               {1.3f, 0.7f, 1.0f});
}

void Mound(Street& st, float x, float z, glm::vec3 size, const Color& color) {
    // The ball has diameter 1, so size gives the full width, height and depth. Its centre is at y
    // = 0, so half the height shows: a size.y of 1 makes a hill 0.5 high.
    st.lit.Add(Mesh::Sphere(0.5f, 10, 6), {x, 0.0f, z}, color, {0, st.dice.Range(-20, 20), 0}, size);
}

void Fence(Street& st, float x0, float x1, float z, const Color& color, float height) {
    st.lit.Add(Mesh::Box({x1 - x0, 0.05f, 0.04f}), {(x0 + x1) * 0.5f, height * 0.75f, z}, color)
        .Add(Mesh::Box({x1 - x0, 0.05f, 0.04f}), {(x0 + x1) * 0.5f, height * 0.35f, z}, color);
    // The small tolerance keeps the last post when adding 0.4 repeatedly overshoots x1 by a
    // rounding error. A length of 2 gets six posts. If the length is not a multiple of 0.4, the
    // rails run on past the last post.
    for (float x = x0; x <= x1 + 1e-3f; x += 0.4f)
        st.lit.Add(Mesh::Box({0.07f, height + 0.06f, 0.05f}), {x, height * 0.5f + 0.03f, z}, color);
}

// ---- buildings -------------------------------------------------------------------------------

void ShopBlock(Street& st, float x0, float w, float h, const Color& wall, bool sign, bool clutter) {
    // x0 is the left edge and x the centre; the front wall stands directly on the pavement line,
    // with no garden.
    const float x = x0 + w * 0.5f, z = PAVEMENT, d = 3.6f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    // The ground floor: a darker plinth band, the shop window and the door.
    st.Face(x, 0.62f, z - 0.002f, w, 1.05f, Shade(wall, 0.82f));
    // Moving the door 0.004 out puts its layers in front of the plinth band at 0.002. Its frame
    // spans x0 + w - 0.85 to x0 + w - 0.25, and the shop window ends at x0 + w - 1.15, leaving 0.3
    // between them.
    Door(st, x0 + w - 0.55f, z - 0.004f);
    st.Face(x - 0.35f, 0.62f, z - 0.01f, w - 1.6f, 0.7f, st.style.trim);
    // The glass is w - 1.72 wide, so a block must be wider than that to have a shop window at all.
    // At w = 3 the glass is 1.28 wide.
    st.Face(x - 0.35f, 0.62f, z - 0.014f, w - 1.72f, 0.6f, st.style.window);
    // The side's signSpot is at y 1.42 just in front of this wall, close to the awning's hinge at
    // 1.32, so a block with a sign goes without an awning. It then also skips this dice draw.
    if (!sign) Awning(st, x0 + 0.12f, x0 + w - 0.12f, 1.32f, z, st.dice.Pick(st.style.awningColors));
    // The floors above.
    const int columns = std::max(1, static_cast<int>(w / 0.95f));
    // Dividing the width by the rounded-down count spreads the columns evenly: w = 3 gives 3
    // columns 1.0 apart. For h = 4 the rows below are at 1.85 and 2.8, because 3.75 is over the
    // limit of 3.65. Blocks up to about 2.2 high get no upper windows.
    const float pitch = w / static_cast<float>(columns);
    for (float y = 1.85f; y < h - 0.35f; y += 0.95f)
        for (int c = 0; c < columns; ++c) Window(st, x0 + pitch * (static_cast<float>(c) + 0.5f), y, z, 0.46f, 0.56f);
    FlatRoof(st, x, w, z, d, h, st.dice.Pick(st.style.roofColors));
    if (clutter) RoofClutter(st, x, w, z, d, h + 0.1f);
}

void Tower(Street& st, float x0, float w, float h, const Color& wall, bool lit) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.3f, d = 3.4f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    Door(st, x, z - 0.002f, 0.8f, 0.9f);
    const int columns = std::max(1, static_cast<int>(w / 0.7f));
    const float pitch = w / static_cast<float>(columns);
    for (float y = 1.6f; y < h - 0.3f; y += 0.75f)
        for (int c = 0; c < columns; ++c) {
            // The order of the test matters: an unlit tower makes no draw here, while a lit one
            // makes one per pane and another for the colour of a glowing pane.
            const bool on = lit && st.dice.Chance(0.55f);
            const float wx = x0 + pitch * (static_cast<float>(c) + 0.5f);
            // Panes are 0.18 narrower than their column, so strips of wall remain between them as
            // mullions.
            if (on) st.GlowFace(wx, y, z - 0.006f, pitch - 0.18f, 0.5f, st.dice.Pick(st.style.glowColors));
            else st.Face(wx, y, z - 0.006f, pitch - 0.18f, 0.5f, st.style.window);
        }
    FlatRoof(st, x, w, z, d, h, st.dice.Pick(st.style.roofColors));
    // The mast starts at h + 0.1, the top of the slab laid by FlatRoof.
    if (st.dice.Chance(0.5f)) st.lit.Add(Mesh::Cylinder(0.03f, 1.2f, 4), {x + w * 0.25f, h + 0.7f, z + d * 0.5f}, DARK);
}

void House(Street& st, float x0, float w, float h, const Color& wall, const Color& roof, bool snowRoof) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.9f, d = 2.6f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    // Wider houses get a higher ridge: 1.1 for a width of 3. The chimney's height uses the same
    // value, so it moves with the roof.
    const float rise = 0.8f + w * 0.1f;
    if (snowRoof) {
        GableRoof(st, x, w, z, d, h, rise, Shade(st.style.trunk, 0.8f));
        // The white roof lies 0.06 above the wooden one and is slightly larger, so it covers the
        // slopes while a thin wooden edge shows under the eaves. With snow, the roof colour passed
        // in is used only for the porch.
        GableRoof(st, x, w + 0.05f, z, d + 0.02f, h + 0.06f, rise, Color::White());
    } else {
        GableRoof(st, x, w, z, d, h, rise, roof);
    }
    // The chimney stands behind the ridge with its foot sunk into the slope. At w = 3 it runs from
    // h + 0.425 to h + 1.225, which clears the ridge at h + 1.1.
    st.lit.Add(Mesh::Box({0.3f, 0.8f, 0.3f}), {x + w * 0.3f, h + rise * 0.75f, z + d * 0.7f}, Shade(wall, 0.7f));
    if (snowRoof)
        st.lit.Add(Mesh::Box({0.34f, 0.06f, 0.34f}), {x + w * 0.3f, h + rise * 0.75f + 0.42f, z + d * 0.7f},
                   Color::White());
    Door(st, x, z - 0.002f, 0.45f, 0.85f);
    const bool lit = snowRoof;
    for (float side : {-1.0f, 1.0f}) {
        Window(st, x + side * w * 0.3f, 0.75f, z, 0.5f, 0.45f, lit);
        // The upper row hangs from the wall top at h - 0.45; on a lower house it would run into
        // the row centred at 0.75.
        if (h > 1.7f) Window(st, x + side * w * 0.3f, h - 0.45f, z, 0.45f, 0.4f, lit);
    }
    // A porch roof over the door and a path to it.
    st.lit.Add(Mesh::Box({0.8f, 0.05f, 0.4f}), {x, 1.08f, z - 0.2f}, roof, {-12, 0, 0});
    // The path is 0.9 long, the same as the house's setback from PAVEMENT; change both together.
    st.lit.Add(Mesh::Box({0.5f, 0.02f, 0.9f}), {x, 0.11f, PAVEMENT + 0.45f}, Shade(st.style.pavement, 0.92f));
}

void Adobe(Street& st, float x0, float w, float h, const Color& wall) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.5f, d = 2.8f;
    st.lit.Add(Mesh::RoundedBox({w, h, d}, 0.12f, 1), {x, h * 0.5f, z + d * 0.5f}, wall);
    st.lit.Add(Mesh::Box({w - 0.3f, 0.03f, d - 0.3f}), {x, h + 0.005f, z + d * 0.5f}, Shade(wall, 0.85f));
    // The 90 degree turn lays the beams along z. They are 0.3 long and centred 0.05 in front of
    // the wall, so 0.2 sticks out and the rest is buried.
    for (float bx = x0 + 0.35f; bx < x0 + w - 0.2f; bx += 0.55f)
        st.lit.Add(Mesh::Cylinder(0.05f, 0.3f, 5), {bx, h - 0.22f, z - 0.05f}, st.style.trunk, {90, 0, 0});
    Door(st, x - w * 0.2f, z - 0.01f, 0.45f, 0.85f);
    st.Face(x + w * 0.22f, 0.85f, z - 0.01f, 0.36f, 0.36f, st.style.window);
    if (st.dice.Chance(0.6f)) {
        const float h2 = h * 0.55f, w2 = w * 0.5f;
        const float x2 = x + w * 0.18f;
        st.lit.Add(Mesh::RoundedBox({w2, h2, d * 0.55f}, 0.1f, 1), {x2, h + h2 * 0.5f, z + d * 0.6f},
                   Shade(wall, 1.05f));
        // The z repeats the upper storey's placing: its centre at 0.6 d less half its depth, 0.275
        // d, gives its front face. The window must follow if either number changes.
        st.Face(x2, h + h2 * 0.5f, z + d * 0.6f - d * 0.275f - 0.01f, 0.3f, 0.3f, st.style.window);
    }
    st.lit.Add(Mesh::Cylinder(0.16f, 0.28f, 8), {x0 + 0.25f, 0.24f, z - 0.3f}, st.dice.Pick(st.style.awningColors));
}

void BeachHut(Street& st, float x0, float w, float h, const Color& wall) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.6f, d = 1.4f, lift = 0.25f;
    for (float dx : {-w * 0.4f, w * 0.4f})
        st.lit.Add(Mesh::Box({0.08f, lift, 0.08f}), {x + dx, lift * 0.5f, z + 0.1f}, st.style.trunk);
    // The deck reaches 0.25 in front of the wall and 0.05 behind the hut.
    st.lit.Add(Mesh::Box({w + 0.1f, 0.06f, d + 0.3f}), {x, lift, z + d * 0.5f - 0.1f}, st.style.trunk);
    st.lit.Add(Mesh::Box({w, h, d}), {x, lift + h * 0.5f, z + d * 0.5f}, wall);
    for (float sx = x0 + 0.15f; sx < x0 + w - 0.05f; sx += 0.3f)
        st.Face(sx, lift + h * 0.5f, z - 0.003f, 0.12f, h, st.style.trim);
    // Door() would start at ground level, so the raised hut draws its own panel from lift. It lies
    // at 0.006, in front of the stripes at 0.003.
    st.Face(x, lift + 0.45f, z - 0.006f, 0.45f, 0.75f, st.style.door);
    GableRoof(st, x, w, z, d, lift + h, 0.5f, st.dice.Pick(st.style.roofColors));
}

void Warehouse(Street& st, float x0, float w, float h, const Color& wall) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.2f, d = 4.2f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    for (float sx = x0 + 0.2f; sx < x0 + w; sx += 0.4f) st.Face(sx, h * 0.5f, z - 0.003f, 0.06f, h, Shade(wall, 0.85f));
    GableRoof(st, x, w, z, d, h, 0.6f, st.dice.Pick(st.style.roofColors));
    // The roller door takes 45 percent of the width up to a limit of 2.0, reached at about w =
    // 4.45. At w = 4 it is 1.8 wide, which leaves room for the small door on the right.
    const float doorWidth = std::min(2.0f, w * 0.45f);
    st.Face(x - w * 0.15f, 0.85f, z - 0.006f, doorWidth + 0.12f, 1.6f, st.style.trim);
    st.Face(x - w * 0.15f, 0.8f, z - 0.01f, doorWidth, 1.5f, st.style.door);
    for (float y = 0.2f; y < 1.5f; y += 0.18f)
        st.Face(x - w * 0.15f, y, z - 0.014f, doorWidth, 0.03f, Shade(st.style.door, 0.8f));
    Door(st, x + w * 0.3f, z - 0.004f, 0.45f, 0.85f);
    for (float wx = x0 + 0.6f; wx < x0 + w - 0.4f; wx += 0.9f) Window(st, wx, h - 0.45f, z, 0.5f, 0.3f);
}

void Containers(Street& st, float x0, float w) {
    constexpr float L = 2.2f, H = 0.9f, D = 0.95f;
    // A stack is placed only if its far end stays inside the plot. For w = 5 the centres are x0 +
    // 1.2 and x0 + 3.55, and a third would not fit.
    for (float cx = x0 + L * 0.5f + 0.1f; cx + L * 0.5f < x0 + w; cx += L + 0.15f)
        for (int row = 0; row < 2; ++row) {
            // Next() stays below 1, so the product is below 2.99 and the cast yields 0, 1 or 2:
            // one to three containers.
            const int high = 1 + static_cast<int>(st.dice.Next() * 2.99f);
            const float z = PAVEMENT + 0.8f + static_cast<float>(row) * (D + 0.15f);
            for (int level = 0; level < high; ++level) {
                const Color color = st.dice.Pick(st.style.awningColors);
                const float y = H * (static_cast<float>(level) + 0.5f);
                st.lit.Add(Mesh::Box({L, H - 0.02f, D}), {cx, y, z + D * 0.5f}, color);
                // Ribs go on the row nearest the road only, which saves geometry on the row
                // standing behind it.
                if (row == 0)
                    for (float rx = -L * 0.5f + 0.15f; rx < L * 0.5f; rx += 0.22f)
                        st.Face(cx + rx, y, z - 0.003f, 0.05f, H - 0.12f, Shade(color, 0.8f));
            }
        }
}

void Crane(Street& st, float x, const Color& paint) {
    const float z = PAVEMENT + 1.2f, h = 4.6f;
    for (float dx : {-0.9f, 0.9f})
        for (float dz : {0.0f, 2.4f}) st.lit.Add(Mesh::Box({0.18f, h, 0.18f}), {x + dx, h * 0.5f, z + dz}, paint);
    for (float dz : {0.0f, 2.4f}) st.lit.Add(Mesh::Box({2.0f, 0.2f, 0.2f}), {x, h * 0.62f, z + dz}, paint);
    // The boom runs from z - 1.75 to z + 5.75, so its short end passes 0.55 over the pavement line
    // and its long end stays within STREET_DEPTH. The cable's top meets the boom's underside at h
    // + 0.15, and the hook bar overlaps the cable's lower end.
    st.lit.Add(Mesh::Box({2.2f, 0.35f, 0.3f}), {x, h, z}, paint)
        .Add(Mesh::Box({2.2f, 0.35f, 0.3f}), {x, h, z + 2.4f}, paint)
        .Add(Mesh::Box({0.45f, 0.3f, 7.5f}), {x, h + 0.3f, z + 2.0f}, paint)
        .Add(Mesh::Box({0.9f, 0.6f, 0.8f}), {x, h - 0.15f, z + 1.2f}, Mix(paint, st.style.trim, 0.4f))
        .Add(Mesh::Box({0.03f, 1.4f, 0.03f}), {x, h - 0.55f, z - 0.9f}, DARK)
        .Add(Mesh::Box({0.5f, 0.12f, 0.3f}), {x, h - 1.3f, z - 0.9f}, DARK);
}

void Module(Street& st, float x0, float w, float h, const Color& hull) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.6f, r = std::min(h * 0.45f, 0.95f);
    // The end balls are squashed to 0.6 r along x and centred on the tube's ends, so the capsule
    // spans exactly x0 to x0 + w. For w = 4 and h = 2, r is 0.9, the tube 2.92 long, and 1.46 +
    // 0.54 gives the half width of 2. w has to exceed 1.2 r.
    st.lit.Add(Mesh::Cylinder(r, w - 2.0f * r * 0.6f, 12), {x, r + 0.1f, z + r}, hull, {0, 0, 90});
    for (float side : {-1.0f, 1.0f})
        st.lit.Add(Mesh::Sphere(r, 12, 6), {x + side * (w * 0.5f - r * 0.6f), r + 0.1f, z + r}, hull, {},
                   {0.6f, 1.0f, 1.0f});
    for (float bx = x0 + r; bx < x0 + w - r * 0.8f; bx += 0.8f) {
        st.lit.Add(Mesh::Cylinder(0.16f, 0.04f, 8), {bx, r + 0.25f, z + 0.02f}, st.style.trim, {90, 0, 0});
        // The glowing disc is narrower than the trim disc but reaches 0.025 further towards the
        // road, so the trim shows as a ring round it.
        st.glow.Add(Mesh::Cylinder(0.11f, 0.05f, 8), {bx, r + 0.25f, z + 0.0f}, st.dice.Pick(st.style.glowColors),
                    {90, 0, 0});
    }
    st.glow.Add(Mesh::Box({w - 2.0f * r * 0.6f, 0.05f, 0.02f}), {x, 0.4f, z + r * 0.15f}, st.style.glow);
    for (float dx : {-w * 0.3f, w * 0.3f}) st.lit.Add(Mesh::Box({0.12f, 0.25f, 0.5f}), {x + dx, 0.15f, z + r}, DARK);
}

void Dome(Street& st, float x, float z, float r, const Color& glass) {
    st.lit.Add(Mesh::Cylinder(r + 0.08f, 0.2f, 16), {x, 0.1f, z}, st.style.trim)
        .Add(Mesh::Sphere(r, 14, 8), {x, 0.15f, z}, glass);
    // The glowing band is 0.02 wider than the base ring, so its edge stays visible all round.
    st.glow.Add(Mesh::Cylinder(r + 0.1f, 0.04f, 16), {x, 0.22f, z}, st.style.glow);
}

void Rocket(Street& st, float x, float z) {
    // The second glow colour is used when the list has one; otherwise style.glow stands in, so
    // short lists are never read past their end.
    const Color body = st.style.trim, accent = st.style.glowColors.size() > 1 ? st.style.glowColors[1] : st.style.glow;
    st.lit.Add(Mesh::Cylinder(1.1f, 0.2f, 12), {x, 0.1f, z}, DARK)
        .Add(Mesh::Cylinder(0.38f, 3.0f, 12), {x, 1.8f, z}, body)
        .Add(Mesh::Cone(0.38f, 1.0f, 12), {x, 3.8f, z}, accent)
        .Add(Mesh::Cylinder(0.39f, 0.25f, 12), {x, 2.7f, z}, accent);
    for (int i = 0; i < 4; ++i) {
        // Fins on the diagonals leave the road side free for the round window. They are centred
        // 0.5 from the axis and reach in to 0.3, inside the body's radius of 0.38, so they join it
        // without a gap.
        const float yaw = 45.0f + 90.0f * static_cast<float>(i);
        const glm::vec3 out{std::cos(glm::radians(yaw)), 0.0f, -std::sin(glm::radians(yaw))};
        st.lit.Add(ModelBuilder::Frustum({0.4f, 0.9f, 0.06f}, {0.1f, 0.06f}, {-0.15f, 0.0f}),
                   glm::vec3(x, 0.75f, z) + out * 0.5f, accent, {0, yaw, 0});
    }
    st.glow.Add(Mesh::Cylinder(0.12f, 0.04f, 8), {x, 2.0f, z - 0.38f}, st.style.glow, {90, 0, 0});
    // The gantry beside it.
    st.lit.Add(Mesh::Box({0.25f, 3.6f, 0.25f}), {x + 0.95f, 1.8f, z}, METAL)
        .Add(Mesh::Box({0.6f, 0.08f, 0.12f}), {x + 0.65f, 2.9f, z}, METAL);
}

void Dish(Street& st, float x, float z) {
    // Dish and rod share the -50 degree tilt, and the rod's offset of 0.1 up and 0.12 towards the
    // road lies along that tilted axis. A new angle needs a new offset too.
    st.lit.Add(Mesh::Cylinder(0.05f, 0.9f, 6), {x, 0.55f, z}, METAL)
        .Add(Mesh::Cone(0.5f, 0.25f, 12), {x, 1.1f, z}, st.style.trim, {-50, 0, 0})
        .Add(Mesh::Cylinder(0.02f, 0.45f, 4), {x, 1.2f, z - 0.12f}, METAL, {-50, 0, 0});
}

void SolarPanel(Street& st, float x, float z) {
    st.lit.Add(Mesh::Box({0.08f, 0.5f, 0.08f}), {x, 0.35f, z}, METAL)
        .Add(Mesh::Box({1.2f, 0.04f, 0.7f}), {x, 0.62f, z}, {0.18f, 0.26f, 0.55f, 1.0f}, {-30, 0, 0});
}

void Crater(Street& st, float x, float z, float r) {
    // The inner disc ends 0.012 above the outer one; at equal heights the dark floor and the light
    // rim would flicker.
    st.lit.Add(Mesh::Cylinder(r, 0.1f, 14), {x, 0.0f, z}, Shade(st.style.terrain, 1.12f))
        .Add(Mesh::Cylinder(r * 0.75f, 0.1f, 14), {x, 0.012f, z}, Shade(st.style.terrain, 0.8f));
}

void Crystal(Street& st, float x, float z, float size, const Color& color) {
    for (int i = 0; i < 3; ++i) {
        const float t = static_cast<float>(i);
        // The outer two shards lean away from each other while the middle one (t = 1) stands
        // upright and a little further back. At size 1 the heights are 0.7, 0.55 and 0.4.
        // Comparing t exactly works because it comes from a small whole number.
        st.glow.Add(Mesh::Cone(0.12f * size, (0.7f - 0.15f * t) * size, 5),
                    {x + (t - 1.0f) * 0.12f * size, 0.3f * size, z + (t == 1.0f ? 0.08f : 0.0f)},
                    Shade(color, 1.0f - 0.1f * t), {(t - 1.0f) * 18.0f, 0, (t - 1.0f) * -20.0f});
    }
}

void Kiosk(Street& st, float x0, float w, float h, const Color& wall, const Color& roof) {
    const float x = x0 + w * 0.5f, z = PAVEMENT + 0.5f, d = 2.2f;
    st.lit.Add(Mesh::Box({w, h, d}), {x, h * 0.5f, z + d * 0.5f}, wall);
    GableRoof(st, x, w, z, d, h, 0.6f, roof);
    // Door and window are placed by fractions of w but the door's width is fixed, so they stay
    // apart only when w is above roughly 1.35.
    Door(st, x + w * 0.28f, z - 0.004f, 0.45f, 0.85f);
    st.Face(x - w * 0.15f, 0.75f, z - 0.006f, w * 0.45f, 0.55f, st.style.trim);
    st.Face(x - w * 0.15f, 0.75f, z - 0.01f, w * 0.45f - 0.1f, 0.45f, st.style.window);
}

void Gazebo(Street& st, float x, float z, const Color& roof) {
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * static_cast<float>(i));
        st.lit.Add(Mesh::Cylinder(0.05f, 1.2f, 5), {x + std::cos(a) * 0.9f, 0.7f, z + std::sin(a) * 0.9f},
                   st.style.trim);
    }
    // The parts stack without gaps: floor to 0.1, posts from 0.1 to 1.3, roof from 1.3 to 2.0.
    st.lit.Add(Mesh::Cylinder(1.05f, 0.1f, 6), {x, 0.05f, z}, st.style.pavement)
        .Add(Mesh::Cone(1.25f, 0.7f, 6), {x, 1.65f, z}, roof)
        .Add(Mesh::Sphere(0.08f, 6, 4), {x, 2.05f, z}, st.style.trim);
}

void Pond(Street& st, float x, float z, float r, const Color& water) {
    // Both discs are stretched 1.5 times along x, so r is the half depth and 1.5 r the half width.
    // The water ends 0.01 above the rim disc; any lower and the rim's solid top would cover it.
    st.lit
        .Add(Mesh::Cylinder(r + 0.15f, 0.12f, 16), {x, 0.06f, z}, Shade(st.style.pavement, 0.9f), {},
             {1.5f, 1.0f, 1.0f})
        .Add(Mesh::Cylinder(r, 0.13f, 16), {x, 0.065f, z}, water, {}, {1.5f, 1.0f, 1.0f});
    // The pads lie just above the water's surface at 0.13. leafColors must not be empty, since its
    // first entry is read.
    for (float dx : {-0.5f, 0.4f})
        st.lit.Add(Mesh::Cylinder(0.16f, 0.02f, 8), {x + dx * r, 0.135f, z + 0.2f * r},
                   Shade(st.style.leafColors.front(), 1.1f));
}

void FlowerBed(Street& st, float x, float z, float w) {
    st.lit.Add(Mesh::RoundedBox({w, 0.18f, 0.6f}, 0.06f, 1), {x, 0.09f, z}, Shade(st.style.trunk, 0.8f));
    // Flowers use the planter colours from the fourth on, or the awning colours when there are
    // three or fewer. The list is a temporary built for each flower, and Pick returns a reference
    // into it, so the result must be used within this statement. A bed 1 wide gets 4 flowers.
    for (float fx = -w * 0.5f + 0.15f; fx < w * 0.5f - 0.1f; fx += 0.22f)
        st.lit.Add(
            Mesh::Sphere(0.09f, 6, 3), {x + fx, 0.22f, z + st.dice.Range(-0.15f, 0.15f)},
            st.dice.Pick(st.style.planterColors.size() > 3
                             ? std::vector<Color>(st.style.planterColors.begin() + 3, st.style.planterColors.end())
                             : st.style.awningColors));
}

void Snowman(Street& st, float x, float z) {
    // The balls overlap, so the figure has no gaps, and the nose is turned to point at the road.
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
        for (float dz : {0.0f, 0.8f})
            st.lit.Add(Mesh::Box({0.08f, 1.4f, 0.08f}), {x + dx, 0.7f, z + dz}, st.style.trim);
    // Deck, cabin and roof stack at 1.44 and 2.24. The cabin's front wall is at z itself, which is
    // why the window below is placed just in front of z.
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
    // The bench keeps its default turn, so its back is towards the glass and it faces the road,
    // under the roof and in front of the posts.
    Bench(st, x, z + 0.05f);
}

}  // namespace Town
