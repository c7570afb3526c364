/*
 * Paints the interface's pictures from code and registers them as sprites under names such as
 * ui/coin. UiSprites::Read turns the style file into colours, sizes and a title font; Register
 * then goes through the table in Entries, paints the shared badges first and the pictures after
 * them, and hands the results to engine::Sprites. A picture is built from Shapes, joined with |,
 * cut with - and clipped with &, and filled from back to front: shadow, outline, dark lip, face,
 * shine. Most coordinates are on a grid 100 units wide with y running down, which the painter
 * scales to pixels.
 */
#include "scenes/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/ui/sprite.h"
#include "scenes/sprite_painter.h"

namespace {

using engine::Color;
using glm::vec2;
using Ramp = UiSpriteStyle::Ramp;

// The messages in Size and Size2 spell these two limits out, so change them together.
constexpr int MIN_SIZE = 16;
constexpr int MAX_SIZE = 1024;

// Multiplies the alpha instead of setting it, so a colour that is already half clear gets clearer
// still: 0.5 with 0.3 gives 0.15.
Color WithAlpha(Color color, float alpha) {
    color.a *= alpha;
    return color;
}

const Color WHITE = Color::White();

// The 100-unit design grid placed on the painter: centre and size in painter units.
struct Grid {
    // The defaults leave coordinates as they are. With centre (200, 100) and size 50, g(50, 10) is
    // (200, 80) and g.L(44) is 22. Points must go through the call and lengths through L; a bare
    // number would stay put when a picture is drawn small.
    vec2 centre{50.0f};
    float size = 100.0f;
    vec2 operator()(float x, float y) const { return centre + (vec2(x, y) - vec2(50.0f)) * (size / 100.0f); }
    float L(float length) const { return length * size / 100.0f; }
};

// ---- the pieces icons share -------------------------------------------------------------------

// A glossy round button: soft shadow, dark outline, a lip under the face, a gradient face and a
// shine over its top.
void Badge(SpritePainter& p, const UiSpriteStyle& s, const Ramp& ramp, Grid g = {}) {
    // The order of the fills makes the layers. Down the middle the outline spans 4 to 96, the dark
    // lip 9.5 to 94.5 and the face 6.5 to 89.5, so 5 units of lip show at the foot and none at the
    // top.
    p.Shadow(Shape::Circle(g(50, 52), g.L(44)), {0.0f, g.L(2.5f)}, g.L(3.0f), s.shadow);
    p.Fill(Shape::Circle(g(50, 50), g.L(46)), s.outline);
    p.Fill(Shape::Circle(g(50, 52), g.L(42.5f)), ramp.dark);
    const Shape face = Shape::Circle(g(50, 48), g.L(41.5f));
    // The gradient's ends pass through the grid as well, so it keeps to the face at whatever place
    // and size the badge is drawn.
    p.Fill(face, Paint::Vertical(ramp.light, ramp.base, g(50, 10).y, g(50, 80).y));
    p.Fill(Shape::Ellipse(g(50, 25), {g.L(29), g.L(13)}) & face, WithAlpha(WHITE, 0.3f));
}

// A white glyph printed on a badge: a darker copy under it gives it depth.
void Glyph(SpritePainter& p, const UiSpriteStyle& s, const Ramp& ramp, const Shape& glyph, Grid g = {}) {
    // The glyph comes in already placed; g only scales the drop of 3 units, so it must be the grid
    // the glyph was built on. Holes in the glyph show this darker copy and the badge through them.
    p.Fill(glyph.Moved({0.0f, g.L(3.0f)}), WithAlpha(ramp.dark, 0.85f));
    p.Fill(glyph, s.glyph);
}

// A glyph that stands alone (on someone else's button): outlined, with a soft shadow.
void StandaloneGlyph(SpritePainter& p, const UiSpriteStyle& s, const Shape& glyph, const Paint& paint, Grid g = {}) {
    // The outline is the glyph grown by 4 and filled under it, so a hole cut in the glyph shows
    // the outline's colour.
    p.Shadow(glyph.Grown(g.L(4)), {0.0f, g.L(3.5f)}, g.L(2.5f), s.shadow);
    p.Fill(glyph.Grown(g.L(4)), s.outline);
    p.Fill(glyph, paint);
}

// "Off": struck through with a red bar.
void StrikeThrough(SpritePainter& p, const UiSpriteStyle& s, Grid g = {}) {
    // Drawn over the finished glyph, with its own outline to part it from the glyph's colour.
    const Shape bar = Shape::Capsule(g(27, 27), g(73, 73), g.L(5.5f));
    p.Fill(bar.Grown(g.L(3)), s.outline);
    p.Fill(bar, s.slash);
}

// ---- glyphs -----------------------------------------------------------------------------------

Shape BagGlyph(Grid g) {
    // Growing by 5 rounds the corners and moves the top edge from 44 up to 39, so the handle's
    // feet, which start at 42, run into the bag without a seam.
    const Shape body = Shape::Polygon({g(30, 44), g(70, 44), g(73, 76), g(27, 76)}).Grown(g.L(5));
    const Shape handle = Shape::Arc(g(50, 42), g.L(13), g.L(6), 0.0f, 180.0f) |
                         Shape::Capsule(g(37, 42), g(37, 47), g.L(3)) | Shape::Capsule(g(63, 42), g(63, 47), g.L(3));
    return body | handle;
}

// Angles run anticlockwise from three o'clock. The arc from 118 to 410 degrees covers 292 and
// leaves a gap between 50 (410 - 360) and 118, into which the head points.
Shape ReplayGlyph(Grid g) {
    // A clockwise circle with its head at the top, pointing right.
    const vec2 c = g(50, 52);
    const float r = g.L(22);
    const Shape arc = Shape::Arc(c, r, g.L(10), 118.0f, 410.0f);
    // The same 118 degrees at which the arc starts; the head comes loose from the arc if only one
    // of them is changed.
    const float a = 118.0f * 3.14159265f / 180.0f;
    // y runs down the picture, hence the minus on the sine.
    const vec2 radial{std::cos(a), -std::sin(a)};
    const vec2 along{std::sin(a), std::cos(a)};  // clockwise on the picture
    const vec2 base = c + radial * r;
    // The tip lies 14 ahead of the arc's end and the back corners 2 behind it, so head and arc
    // overlap. The back is 28 across against the line's 10.
    const Shape head = Shape::Triangle(base + along * g.L(14), base + radial * g.L(14) - along * g.L(2),
                                       base - radial * g.L(14) - along * g.L(2))
                           .Grown(g.L(1.5f));
    return arc | head;
}

// The second chevron is the first moved 24 to the right, and the pair spans 29 to 71, centred on
// 50.
Shape ChevronsGlyph(Grid g) {
    return Shape::Polyline({g(29, 30), g(47, 50), g(29, 70)}, g.L(7)) |
           Shape::Polyline({g(53, 30), g(71, 50), g(53, 70)}, g.L(7));
}

// The play sign is cut out of the body, not painted on it, so it appears in the colour of the
// outline underneath. It is cut before the lens is joined on.
Shape CameraGlyph(Grid g) {
    const Shape body = Shape::Rect(g(14, 32), g(62, 70), g.L(9));
    const Shape lens = Shape::Polygon({g(62, 45), g(84, 34), g(84, 68), g(62, 57)}).Grown(g.L(2.5f));
    const Shape play = Shape::Triangle(g(31, 40), g(31, 62), g(49, 51)).Grown(g.L(1.5f));
    return (body - play) | lens;
}

// One tooth at the top is turned in steps of 45 degrees. It reaches from 17 down to 34 while the
// wheel's edge is at 25, so it stands out by 8 and is rooted 9 deep.
Shape GearGlyph(Grid g) {
    Shape gear = Shape::Circle(g(50, 50), g.L(25));
    for (int i = 0; i < 8; ++i)
        gear = gear | Shape::Rect(g(43, 17), g(57, 34), g.L(3)).Rotated(g(50, 50), 45.0f * static_cast<float>(i));
    return gear - Shape::Circle(g(50, 50), g.L(10));
}

// The waves are arcs round the grid's centre, spread evenly above and below three o'clock.
Shape SpeakerGlyph(Grid g, bool waves) {
    Shape speaker = Shape::Rect(g(20, 40), g(34, 60), g.L(3)) |
                    Shape::Polygon({g(31, 41), g(48, 28), g(48, 72), g(31, 59)}).Grown(g.L(2));
    if (waves)
        speaker = speaker | Shape::Arc(g(50, 50), g.L(12), g.L(6), -45.0f, 45.0f) |
                  Shape::Arc(g(50, 50), g.L(25), g.L(6), -50.0f, 50.0f);
    return speaker;
}

// The two zigzags mirror each other about x = 50: 29 pairs with 71 and 23 with 77. The screen is a
// hole, so the badge shows through it.
Shape PhoneGlyph(Grid g) {
    const Shape phone = Shape::Rect(g(37, 24), g(63, 76), g.L(7)) - Shape::Rect(g(42, 31), g(58, 64), g.L(2));
    const Shape left = Shape::Polyline({g(29, 36), g(23, 43), g(29, 50), g(23, 57), g(29, 64)}, g.L(2.8f));
    const Shape right = Shape::Polyline({g(71, 36), g(77, 43), g(71, 50), g(77, 57), g(71, 64)}, g.L(2.8f));
    return phone | left | right;
}

// The right note is the left one moved 30 across and 6 up, stem included; the beam slopes to cover
// the tops of both stems.
Shape NotesGlyph(Grid g) {
    const Shape heads = Shape::Ellipse(g(35, 68), {g.L(10), g.L(7.5f)}).Rotated(g(35, 68), 20.0f) |
                        Shape::Ellipse(g(65, 62), {g.L(10), g.L(7.5f)}).Rotated(g(65, 62), 20.0f);
    const Shape stems = Shape::Rect(g(41, 30), g(46, 68), g.L(1)) | Shape::Rect(g(71, 24), g(76, 62), g.L(1));
    const Shape beam = Shape::Polygon({g(41, 27), g(76, 19), g(76, 31), g(41, 39)});
    return heads | stems | beam;
}

// Three steps on a common foot at 78, the middle one highest, with gaps of 2 that keep them apart
// as separate blocks.
Shape PodiumGlyph(Grid g) {
    return Shape::Rect(g(20, 52), g(39, 78), g.L(3)) | Shape::Rect(g(41, 40), g(59, 78), g.L(3)) |
           Shape::Rect(g(61, 60), g(80, 78), g.L(3)) | Shape::Star(g(50, 26), g.L(11), g.L(5), 5).Grown(g.L(1));
}

// A light bulb: the glass, its neck and the screw cap, a filament cut out of the glass, and short
// rays over it.
Shape BulbGlyph(Grid g) {
    // The filament is taken out of the glass alone, before the cap and the rays are joined on.
    const Shape glass = Shape::Circle(g(50, 42), g.L(17)) |
                        Shape::Polygon({g(39, 50), g(61, 50), g(57, 63), g(43, 63)}).Grown(g.L(1.5f));
    const Shape filament = Shape::Polyline({g(44, 47), g(47, 41), g(50, 47), g(53, 41), g(56, 47)}, g.L(1.8f)) |
                           Shape::Capsule(g(46, 48), g(46, 60), g.L(1.6f)) |
                           Shape::Capsule(g(54, 48), g(54, 60), g.L(1.6f));
    const Shape cap = Shape::Rect(g(42, 66), g(58, 71), g.L(2)) | Shape::Rect(g(44, 73), g(56, 78), g.L(2.5f));
    Shape rays = Shape::Capsule(g(50, 13), g(50, 17), g.L(2.5f));
    // With the one above, five rays, all turned about the centre of the glass. Their inner ends
    // lie 22.5 from it, which leaves 5.5 between them and the glass of radius 17.
    for (const float turn : {-50.0f, 50.0f, -95.0f, 95.0f})
        rays = rays | Shape::Capsule(g(50, 13), g(50, 17), g.L(2.5f)).Rotated(g(50, 42), turn);
    return (glass - filament) | cap | rays;
}

Shape TickGlyph(Grid g) { return Shape::Polyline({g(29, 52), g(44, 66), g(71, 37)}, g.L(7)); }

// A shield with a tick cut out of it: the player's choice about personalised ads.
Shape ShieldGlyph(Grid g) {
    // The tick is a hole, so it takes on the badge's colour and the darker copy that Glyph puts
    // underneath.
    const Shape shield =
        Shape::Polygon({g(50, 18), g(73, 27), g(71, 52), g(50, 80), g(29, 52), g(27, 27)}).Grown(g.L(2.5f));
    return shield - Shape::Polyline({g(38, 49), g(47, 58), g(63, 40)}, g.L(4.5f));
}

Shape CrossGlyph(Grid g) {
    return Shape::Capsule(g(34, 34), g(66, 66), g.L(7)) | Shape::Capsule(g(66, 34), g(34, 66), g.L(7));
}

// The shaft runs on to 56 while the head starts at 50, so they join without a seam.
Shape ArrowGlyph(Grid g) {
    return Shape::Rect(g(16, 41), g(56, 59), g.L(4)) | Shape::Triangle(g(50, 24), g(80, 50), g(50, 76)).Grown(g.L(3));
}

Shape TrophyGlyph(Grid g) {
    // A cup with two handles on a stem and a plinth, a star cut out of the bowl.
    const Shape bowl = Shape::Rect(g(31, 24), g(69, 36), g.L(2)) | Shape::Pie(g(50, 35), g.L(19), 180.0f, 360.0f);
    // Mirror images: an angle a on the left is 180 - a on the right, so 90 to 285 becomes -105 to
    // 90.
    const Shape handles =
        Shape::Arc(g(32, 38), g.L(9), g.L(5), 90.0f, 285.0f) | Shape::Arc(g(68, 38), g.L(9), g.L(5), -105.0f, 90.0f);
    const Shape stem = Shape::Polygon({g(46, 52), g(54, 52), g(56, 64), g(44, 64)});
    const Shape base = Shape::Rect(g(37, 62), g(63, 69), g.L(2)) | Shape::Rect(g(32, 68), g(68, 77), g.L(3));
    return (bowl - Shape::Star(g(50, 37), g.L(8.5f), g.L(3.8f), 5)) | handles | stem | base;
}

// A die's face: a rounded square, turned a little as if just thrown, and its five pips.
constexpr float DIE_TURN = 12.0f;

// The face and the pips are separate shapes because they get different colours. Both turn by
// DIE_TURN about the same centre, or the pips would slide off their places.
Shape DieGlyph(Grid g) { return Shape::Rect(g(22, 22), g(78, 78), g.L(13)).Rotated(g(50, 50), DIE_TURN); }

Shape DiePips(Grid g) {
    Shape pips = Shape::Circle(g(50, 50), g.L(6));
    for (const vec2 corner : {vec2(34, 34), vec2(66, 34), vec2(34, 66), vec2(66, 66)})
        pips = pips | Shape::Circle(g(corner.x, corner.y), g.L(6));
    return pips.Rotated(g(50, 50), DIE_TURN);
}

// Light rays fanning out from `centre` out to `radius`, each `degrees` wide, evenly spaced from
// three o'clock on. The distance is exact: r sin(the angle past the ray's edge).
Shape Rays(vec2 centre, float radius, int count, float degrees) {
    // The spacing between rays in radians; half, below, is half a ray's width, hence the 360 in
    // place of 180.
    const float period = 2.0f * 3.14159265f / static_cast<float>(count);
    const float half = degrees * 3.14159265f / 360.0f;
    // The values are captured by copy, as the function inside the shape is called after Rays has
    // returned. The two corners passed with it bound the shape.
    const Shape rays(
        [=](vec2 p) {
            const vec2 v = p - centre;
            const float r = std::sqrt(v.x * v.x + v.y * v.y);
            const float angle = std::atan2(v.y, v.x);
            // Folds the angle onto the nearest ray. With 16 rays the spacing is 22.5 degrees: a
            // point at 50 is nearest to the ray at 45, so the offset is 5, and with rays 12 wide
            // it lies 1 inside the edge.
            const float offset = std::abs(angle - period * std::round(angle / period));
            // Negative inside a ray, positive outside. The clamp stops at a right angle, beyond
            // which the nearest point of the ray is the centre itself, at distance r; the sine
            // alone would fall again there.
            return r * std::sin(std::clamp(offset - half, -1.5707963f, 1.5707963f));
        },
        centre - vec2(radius), centre + vec2(radius));
    // The rays alone run on without end; the circle cuts them off at the radius.
    return rays & Shape::Circle(centre, radius);
}

// ---- whole pictures ---------------------------------------------------------------------------

void StarIcon(SpritePainter& p, const UiSpriteStyle& s) {
    // The dark copy is moved down by 2.5 and the outline grows by 3.5, so the lip shows at the
    // foot and stays inside the outline.
    const Shape star = Shape::Star({50, 53}, 40, 19, 5).Grown(3.5f);
    p.Shadow(star.Grown(3), {0, 3}, 3, s.shadow);
    p.Fill(star.Grown(3.5f), s.outline);
    p.Fill(star.Moved({0, 2.5f}), s.gold.dark);
    p.Fill(star, Paint::Vertical(s.gold.light, s.gold.base, 15, 80));
    // A smaller star cut off at y = 52, so the shine covers the upper part only.
    p.Fill(Shape::Star({50, 53}, 22, 10, 5).Grown(2) & Shape::Rect({0, 0}, {100, 52}), WithAlpha(WHITE, 0.35f));
}

void PointerIcon(SpritePainter& p, const UiSpriteStyle& s) {
    // The fingertip touches (24, 10) of an 80 x 100 grid, the picture's (0.3, 0.9) from the bottom.
    const Shape finger = Shape::Capsule({24, 19}, {24, 50}, 9);
    // The parts overlap and are joined into one hand first, so the outline and the gradient run
    // round and over the whole with no lines between them. The creases put the folds back in.
    const Shape palm = Shape::Rect({15, 43}, {66, 86}, 15);
    const Shape knuckles =
        Shape::Circle({40, 47}, 8.5f) | Shape::Circle({54, 49}, 8.5f) | Shape::Circle({65, 54}, 7.5f);
    const Shape thumb = Shape::Capsule({23, 71}, {9, 59}, 7.5f);
    const Shape hand = finger | palm | knuckles | thumb;
    const Shape cuff = Shape::Rect({17, 83}, {64, 97}, 4);
    // Hand and cuff share one shadow and one outline; outlined apart, the cuff would get a dark
    // line across the wrist.
    p.Shadow((hand | cuff).Grown(3.5f), {2.5f, 3.5f}, 3.0f, s.shadow);
    p.Fill((hand | cuff).Grown(3.5f), s.outline);
    p.Fill(hand, Paint::Vertical(s.skin, s.skinShade, 20, 95));
    // Creases between the folded fingers and round the thumb, a nail on the fingertip.
    p.Fill(Shape::Capsule({33, 45}, {33, 57}, 1.4f) | Shape::Capsule({47, 47}, {47, 58}, 1.4f) |
               Shape::Capsule({60, 51}, {60, 60}, 1.4f),
           s.skinShade);
    // The stroke draws the crease all round the thumb. The thumb is then filled again, shrunk by
    // 1.1, half the stroke's width, which covers the palm's colour within it and leaves the
    // crease.
    p.Stroke(thumb, 2.2f, WithAlpha(s.skinShade, 0.9f));
    p.Fill(thumb.Grown(-1.1f), Paint::Vertical(s.skin, s.skinShade, 50, 95));
    p.Fill(Shape::Rect({19.5f, 12}, {28.5f, 24}, 4.5f), WithAlpha(WHITE, 0.55f));
    p.Fill(cuff, s.cuff);
    p.Fill(Shape::Rect({17, 83}, {64, 88}, 3) & cuff, WithAlpha(WHITE, 0.3f));
}

void TitleIcon(SpritePainter& p, const UiSpriteStyle& s) {
    // Without a font the picture stays blank; it is still registered, so its name can be found.
    if (!s.font || !s.font->Loaded()) return;
    const GlyphFont& font = *s.font;
    // Up to two lines, split at the first space; the first line a little bigger.
    const std::size_t space = s.titleText.find(' ');
    // With no space in the text, find gives npos and substr takes it whole. Later spaces stay in
    // the second line: "A B C" becomes "A" and "B C".
    std::vector<std::string> lines{s.titleText.substr(0, space)};
    if (space != std::string::npos) lines.push_back(s.titleText.substr(space + 1));
    struct Placed {
        Shape shape;
        float top, bottom;
        // Points into the style passed to TitleIcon, so a Placed is good for the length of this
        // call.
        const Ramp* ramp;
    };
    std::vector<Placed> placed;
    // In units of the 512 x 256 title grid. One line sits in the middle at 128. Two lines take 36
    // to 132 and 146 to 226, leaving 14 between them. At most two lines are made, so the index
    // stays in range.
    const float capHeights[2] = {lines.size() == 1 ? 110.0f : 96.0f, 80.0f};
    const float centres[2] = {lines.size() == 1 ? 128.0f : 84.0f, 186.0f};
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const float cap = capHeights[line];
        // Letters bob and lean in turn, as if bumped by a car.
        std::vector<GlyphFont::Letter> letters;
        for (std::size_t i = 0; i < lines[line].size(); ++i) {
            // Adding the line number makes the second line start with the opposite lean to the
            // first.
            const float sign = (i + line) % 2 == 0 ? 1.0f : -1.0f;
            letters.push_back({{0.0f, sign * 4.0f}, sign * -5.0f, 1.0f});
        }
        Shape shape = font.Line(lines[line], {256, centres[line]}, cap, p.PixelsPerUnit(), 4.0f, letters);
        // Long words shrink to fit the picture.
        const float width = shape.Max().x - shape.Min().x;
        if (width > 470.0f) {
            shape =
                font.Line(lines[line], {256, centres[line]}, cap * 470.0f / width, p.PixelsPerUnit(), 4.0f, letters);
        }
        placed.push_back(
            {shape, centres[line] - cap * 0.5f, centres[line] + cap * 0.5f, line == 0 ? &s.titleWord : &s.titleAccent});
    }
    // All shadows first, then all outlines, then the faces. The outlines grow by 11 each across a
    // gap of about 14, so they overlap, and painting line by line would put the second line's
    // outline over the first line's letters.
    for (const Placed& line : placed) p.Shadow(line.shape.Grown(12), {0, 9}, 6, s.shadow);
    for (const Placed& line : placed) p.Fill(line.shape.Grown(11), s.outline);
    for (const Placed& line : placed) {
        p.Fill(line.shape.Moved({0, 6}), line.ramp->dark);
        p.Fill(line.shape, Paint::Vertical(line.ramp->light, line.ramp->base, line.top, line.bottom));
        // A shine across the upper part of the letters.
        p.Fill(
            line.shape.Grown(-4) & Shape::Rect({0, line.top - 20}, {512, line.top + (line.bottom - line.top) * 0.3f}),
            WithAlpha(WHITE, 0.45f));
    }
}

// A sliced glossy button on a 100 x 100 grid: the corners and the lip stay in the border.
void SlicedButton(SpritePainter& p, const UiSpriteStyle& s, const Ramp& ramp) {
    // The corners of outline and face end 30 units in from the left, right and top: 3 + 27 and 6.5
    // + 23.5. The border of 31 that Register sets counts on this, so a larger radius here needs a
    // larger border there.
    p.Shadow(Shape::Rect({4, 10}, {96, 96}, 26), {0, 2}, 3, s.shadow);
    p.Fill(Shape::Rect({3, 3}, {97, 96}, 27), s.outline);
    p.Fill(Shape::Rect({6.5f, 12}, {93.5f, 92.5f}, 23.5f), ramp.dark);
    const Shape face = Shape::Rect({6.5f, 6.5f}, {93.5f, 84}, 23.5f);
    p.Fill(face, Paint::Vertical(ramp.light, ramp.base, 6, 70));
    p.Fill(Shape::Rect({16, 11}, {84, 30}, 9.5f), WithAlpha(WHITE, 0.28f));
}

void RoundButton(SpritePainter& p, const UiSpriteStyle& s) {
    // The grey ramp moved up one step: white on top, its light as the base, its base as the lip.
    const Ramp white{WHITE, s.grey.light, s.grey.base};
    Badge(p, s, white);
}

void Panel(SpritePainter& p, const UiSpriteStyle& s) {
    // Edge and face share their top and sides, and the face stops 4 units sooner, so the edge
    // shows along the foot. The corners end at 6 + 24 = 30, inside the same border as the buttons.
    p.Shadow(Shape::Rect({6, 8}, {94, 92}, 24), {0, 3}, 4, s.shadow);
    p.Fill(Shape::Rect({6, 6}, {94, 92}, 24), s.panelEdge);
    p.Fill(Shape::Rect({6, 6}, {94, 88}, 24), s.panel);
}

// The store's plain shapes are white, tinted where they are shown; a neutral grey rim (the lip
// of the buttons) keeps their edge visible in any tint.
const Color RIM{0.86f, 0.86f, 0.86f, 1.0f};
const Color FACE_FOOT{0.95f, 0.95f, 0.95f, 1.0f};  // the face's bottom, a little darker than its top

// The shadow brush draws the disc itself: with no offset and a blur of 0.6 it gives a soft edge.
// The radius of 48.5 leaves 1.5 units of room for it.
void Disc(SpritePainter& p, const UiSpriteStyle&) { p.Shadow(Shape::Circle({50, 50}, 48.5f), {0, 0}, 0.6f, WHITE); }

void Shine(SpritePainter& p, const UiSpriteStyle&) {
    // 16 rays, full strength out to a third of the way, fading to nothing at the rim.
    p.Shadow(Rays({50, 50}, 48, 16, 12.0f), {0, 0}, 2.0f,
             Paint::Radial(WHITE, WithAlpha(WHITE, 0.0f), {50, 50}, 48, 16));
}

// A rounded square with a rim thicker at its foot, for the store's tiles: their outline and, a
// size smaller, their face.
void Tile(SpritePainter& p, const UiSpriteStyle&) {
    // The rim shows 3 units at the top, 3.5 at the sides and 7 at the foot. The face's radius is
    // smaller by the same 3.5, so the curves stay parallel.
    p.Fill(Shape::Rect({3, 3}, {97, 97}, 22), RIM);
    p.Fill(Shape::Rect({6.5f, 6}, {93.5f, 90}, 18.5f), Paint::Vertical(WHITE, FACE_FOOT, 6, 90));
}

// A tab: rounded at the top, nearly square at its foot, which runs to the picture's bottom edge
// so that the tab sits flush on the panel under it.
constexpr float TAB_FOOT_RADIUS = 5.0f;

void Tab(SpritePainter& p, const UiSpriteStyle&) {
    // The first rectangle gives the round top; the second, from half way down, covers its lower
    // corners with nearly square ones. The inset leaves the foot at 100, so rim and face both run
    // to the bottom edge.
    const auto shape = [](float inset) {
        return Shape::Rect({3 + inset, 3 + inset}, {97 - inset, 100}, 24 - inset) |
               Shape::Rect({3 + inset, 50}, {97 - inset, 100}, TAB_FOOT_RADIUS);
    };
    p.Fill(shape(0), RIM);
    p.Fill(shape(3.5f), Paint::Vertical(WHITE, FACE_FOOT, 6, 100));
}

void Dot(SpritePainter& p, const UiSpriteStyle&) { p.Fill(Shape::Circle({50, 50}, 46), WHITE); }

// Nearly a capsule: its ends a little flatter than half circles, so a few rows stay straight to
// stretch the height by.
float PillRadius(float height) { return height * 0.5f - 4.0f; }

void Pill(SpritePainter& p, const UiSpriteStyle& s) {
    // The pill is not drawn on the 100 grid: its units come from the painter's own size, and
    // Register gives it a grid equal to that size, so one unit is one pixel.
    const float w = static_cast<float>(p.Width()) / p.PixelsPerUnit(),
                h = static_cast<float>(p.Height()) / p.PixelsPerUnit();
    p.Fill(Shape::Rect({1, 1}, {w - 1, h - 1}, PillRadius(h)), s.pill);
    // Inset by 1.5 more than the fill, with a radius smaller by 1.5, so the faint line runs
    // parallel to the edge.
    p.Stroke(Shape::Rect({2.5f, 2.5f}, {w - 2.5f, h - 2.5f}, PillRadius(h) - 1.5f), 1.5f, WithAlpha(WHITE, 0.12f));
}

// ---- reading the style ------------------------------------------------------------------------

int Size(const engine::ContentNode& node, const char* key) {
    // Both limits are allowed values. The check runs while the style is read, before a painter of
    // that size is made.
    const int value = node.Get<int>(key);
    if (value < MIN_SIZE || value > MAX_SIZE) node.Fail(key, "must be within 16 .. 1024 pixels");
    return value;
}

glm::ivec2 Size2(const engine::ContentNode& node, const char* key) {
    const std::vector<engine::ContentNode> items = node.Items(key);
    // What follows reads items[0] and items[1] straight away, so it relies on Fail not returning.
    if (items.size() != 2) node.Fail(key, "must be [width, height]");
    glm::ivec2 size{items[0].As<int>(), items[1].As<int>()};
    for (int i = 0; i < 2; ++i)
        if (size[i] < MIN_SIZE || size[i] > MAX_SIZE)
            items[static_cast<std::size_t>(i)].Fail("must be within 16 .. 1024 pixels");
    return size;
}

Ramp ReadRamp(const engine::ContentNode& node) {
    // The values go in by position, so this order must match the order of the members in Ramp.
    return {node.Get<Color>("light"), node.Get<Color>("base"), node.Get<Color>("dark")};
}

// ---- the list ---------------------------------------------------------------------------------

// Icon: iconSize square; Button: buttonSize square, sliced; Tab: the same, sliced with a short
// foot; Backdrop: backdropSize square, for big pictures behind others.
enum class Frame { Icon, Button, Tab, Backdrop, Pill, Pointer, Title };

using Draw = std::function<void(SpritePainter&, const UiSpriteStyle&)>;
using RampOf = Ramp UiSpriteStyle::*;

// One picture in the table: its registered name, the frame that decides its size and border, and
// the function that paints it. With badge left null, it starts on an empty painter.
struct Entry {
    const char* name;
    Frame frame;
    Draw draw;
    // Icons on a badge: the badge is drawn once per colour and the glyph printed on a copy.
    RampOf badge = nullptr;
};

// The ramp is used twice: as the entry's badge it tells Register which badge to copy, and inside
// the function it colours the depth under the glyph. The function does not paint the badge itself,
// so it must be given a painter that already holds it.
Entry OnBadge(const char* name, RampOf ramp, Shape (*glyph)(Grid), bool struck = false) {
    return {name, Frame::Icon,
            [ramp, glyph, struck](SpritePainter& p, const UiSpriteStyle& s) {
                Glyph(p, s, s.*ramp, glyph({}));
                if (struck) StrikeThrough(p, s);
            },
            ramp};
}

// OnBadge takes a plain function of a Grid, so this fixes the second argument of SpeakerGlyph. The
// sound-off icon uses it too, with the bar across the waves.
Shape Speaker(Grid g) { return SpeakerGlyph(g, true); }

const std::vector<Entry>& Entries() {
    // Built on the first call and shared after that. Register's parallel tasks read it at the same
    // time, so it must stay unchanged.
    static const std::vector<Entry> entries{
        {"ui/coin", Frame::Icon,
         [](SpritePainter& p, const UiSpriteStyle& s) {
             // Centre (50, 50) and size 100 make the grid's own defaults, so the coin fills the
             // icon.
             UiSprites::DrawCoin(p, s, {50, 50}, 100);
         }},
        {"ui/star", Frame::Icon, StarIcon},
        OnBadge("ui/store", &UiSpriteStyle::orange, BagGlyph),
        OnBadge("ui/replay", &UiSpriteStyle::blue, ReplayGlyph),
        OnBadge("ui/skip", &UiSpriteStyle::green, ChevronsGlyph),
        {"ui/video", Frame::Icon,
         [](SpritePainter& p, const UiSpriteStyle& s) { StandaloneGlyph(p, s, CameraGlyph({}), s.glyph); }},
        OnBadge("ui/settings", &UiSpriteStyle::grey, GearGlyph),
        OnBadge("ui/sound_on", &UiSpriteStyle::blue, Speaker),
        OnBadge("ui/sound_off", &UiSpriteStyle::grey, Speaker, true),
        OnBadge("ui/vibration_on", &UiSpriteStyle::blue, PhoneGlyph),
        OnBadge("ui/vibration_off", &UiSpriteStyle::grey, PhoneGlyph, true),
        OnBadge("ui/music_on", &UiSpriteStyle::blue, NotesGlyph),
        OnBadge("ui/music_off", &UiSpriteStyle::grey, NotesGlyph, true),
        OnBadge("ui/leaderboard", &UiSpriteStyle::purple, PodiumGlyph),
        {"ui/lock", Frame::Icon,
         [](SpritePainter& p, const UiSpriteStyle& s) {
             UiSprites::DrawLock(p, s, {50, 50}, 100);
         }},
        OnBadge("ui/check", &UiSpriteStyle::green, TickGlyph),
        OnBadge("ui/consent", &UiSpriteStyle::green, ShieldGlyph),
        OnBadge("ui/close", &UiSpriteStyle::red, CrossGlyph),
        {"ui/arrow", Frame::Icon,
         [](SpritePainter& p, const UiSpriteStyle& s) { StandaloneGlyph(p, s, ArrowGlyph({}), s.glyph); }},
        {"ui/hand_pointer", Frame::Pointer, PointerIcon},
        {"ui/title", Frame::Title, TitleIcon},
        {"ui/button_green", Frame::Button,
         [](SpritePainter& p, const UiSpriteStyle& s) { SlicedButton(p, s, s.green); }},
        {"ui/button_blue", Frame::Button, [](SpritePainter& p, const UiSpriteStyle& s) { SlicedButton(p, s, s.blue); }},
        {"ui/button_grey", Frame::Button, [](SpritePainter& p, const UiSpriteStyle& s) { SlicedButton(p, s, s.grey); }},
        {"ui/button_round", Frame::Icon, RoundButton},
        {"ui/panel", Frame::Button, Panel},
        {"ui/pill", Frame::Pill, Pill},
        {"ui/disc", Frame::Backdrop, Disc},
        {"ui/shine", Frame::Backdrop, Shine},
        {"ui/tile", Frame::Button, Tile},
        {"ui/tab", Frame::Tab, Tab},
        {"ui/dot", Frame::Icon, Dot},
        OnBadge("ui/trophy", &UiSpriteStyle::gold, TrophyGlyph),
        OnBadge("ui/hint", &UiSpriteStyle::hint, BulbGlyph),
        {"ui/random", Frame::Icon,
         [](SpritePainter& p, const UiSpriteStyle& s) {
             // The gradient runs from 22 to 78, the top and foot of the die before it is turned.
             // The pips go on last, in the outline's colour.
             StandaloneGlyph(p, s, DieGlyph({}), Paint::Vertical(s.glyph, s.grey.light, 22, 78));
             p.Fill(DiePips({}), s.outline);
         }},
    };
    return entries;
}

}  // namespace

UiSpriteStyle UiSprites::Load() { return Read(engine::ContentNode::Load(FILE)); }

// Checks what it can while reading, so that Register can work from a style whose sizes and title
// text are already within their limits.
UiSpriteStyle UiSprites::Read(const engine::ContentNode& content) {
    UiSpriteStyle style;
    const engine::ContentNode palette = content.Child("palette");
    style.outline = palette.Get<Color>("outline");
    style.shadow = palette.Get<Color>("shadow");
    style.glyph = palette.Get<Color>("glyph");
    style.gold = ReadRamp(palette.Child("gold"));
    style.green = ReadRamp(palette.Child("green"));
    style.blue = ReadRamp(palette.Child("blue"));
    style.grey = ReadRamp(palette.Child("grey"));
    style.red = ReadRamp(palette.Child("red"));
    style.orange = ReadRamp(palette.Child("orange"));
    style.purple = ReadRamp(palette.Child("purple"));
    style.hint = ReadRamp(palette.Child("hint"));
    style.coinRim = palette.Get<Color>("coinRim");
    style.panel = palette.Get<Color>("panel");
    style.panelEdge = palette.Get<Color>("panelEdge");
    style.pill = palette.Get<Color>("pill");
    style.skin = palette.Get<Color>("skin");
    style.skinShade = palette.Get<Color>("skinShade");
    style.cuff = palette.Get<Color>("cuff");
    style.slash = palette.Get<Color>("slash");
    style.titleWord = ReadRamp(palette.Child("titleWord"));
    style.titleAccent = ReadRamp(palette.Child("titleAccent"));

    const engine::ContentNode sizes = content.Child("sizes");
    style.iconSize = Size(sizes, "icon");
    style.buttonSize = Size(sizes, "button");
    style.pillSize = Size2(sizes, "pill");
    style.pointerSize = Size2(sizes, "pointer");
    style.titleSize = Size2(sizes, "title");
    style.storeIconSize = Size(sizes, "storeIcon");
    style.storePreviewSize = Size(sizes, "storePreview");
    style.backdropSize = Size(sizes, "backdrop");

    const engine::ContentNode title = content.Child("title");
    style.titleText = title.Get<std::string>("text");
    // The limit counts the space at which TitleIcon splits the lines.
    if (style.titleText.empty() || style.titleText.size() > 24) title.Fail("text", "must be 1 .. 24 characters");
    // The cast matters where char is signed: bytes above 127 would be negative there. With it a
    // two-byte letter is refused for being over 126, and the space, 32, is allowed.
    for (char c : style.titleText)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            title.Fail("text", "must be plain ASCII");
    style.titleFont = title.Get<std::string>("font");
    auto font = std::make_shared<GlyphFont>(style.titleFont);
    // The style gets the font only when it has loaded. A missing one is a warning and not a
    // failure: TitleIcon then paints nothing and DrawLetterBadge leaves out the letter.
    if (font->Loaded()) style.font = std::move(font);
    else engine::Log::Warning("ui sprites: title font " + style.titleFont + " is missing; the title stays blank");
    return style;
}

void UiSprites::Register(const UiSpriteStyle& style) {
    const std::vector<Entry>& entries = Entries();
    // Gives a frame its size in pixels and the scale from design units to pixels.
    const auto frameOf = [&style](Frame frame, glm::ivec2& size, float& scale) {
        size = glm::ivec2(style.iconSize);
        glm::vec2 grid{100.0f};  // design units across the picture
        switch (frame) {
            case Frame::Icon: break;
            case Frame::Button:
            case Frame::Tab: size = glm::ivec2(style.buttonSize); break;
            case Frame::Backdrop: size = glm::ivec2(style.backdropSize); break;
            case Frame::Pill:
                size = style.pillSize;
                // Gives a scale of exactly 1, which Pill and its border count on.
                grid = glm::vec2(style.pillSize);
                break;
            case Frame::Pointer:
                size = style.pointerSize;
                grid = {80.0f, 100.0f};
                break;
            case Frame::Title:
                size = style.titleSize;
                grid = {512.0f, 256.0f};
                break;
        }
        // The smaller of the two ratios, so the whole design grid fits: a title of 1024 x 512 gets
        // 2, one of 1024 x 400 gets 400 / 256 = 1.5625.
        scale = std::min(static_cast<float>(size.x) / grid.x, static_cast<float>(size.y) / grid.y);
    };

    // The badges first, one per colour, then every picture, each on its own painter.
    std::vector<RampOf> ramps;
    // Pointers to members can be compared for equality but not ordered, so the list is searched
    // one by one; it holds just a handful of colours.
    for (const Entry& entry : entries)
        if (entry.badge && std::find(ramps.begin(), ramps.end(), entry.badge) == ramps.end())
            ramps.push_back(entry.badge);
    // Full length from the start, so each task moves its painter into its own slot and the vector
    // does not change size while tasks run.
    std::vector<SpritePainter> badges(ramps.size(), SpritePainter(1, 1));
    // The badges must be finished when this call returns, as the second pass copies them. The
    // tasks also use locals of this function by reference.
    PaintInParallel(ramps.size(), [&](std::size_t i) {
        glm::ivec2 size;
        float scale;
        frameOf(Frame::Icon, size, scale);
        SpritePainter painter(size.x, size.y, scale);
        Badge(painter, style, style.*ramps[i]);
        badges[i] = std::move(painter);
    });
    std::vector<std::shared_ptr<const engine::Sprite>> sprites(entries.size());
    PaintInParallel(entries.size(), [&](std::size_t i) {
        const Entry& entry = entries[i];
        glm::ivec2 size;
        float scale;
        frameOf(entry.frame, size, scale);
        SpritePainter painter(size.x, size.y, scale);
        // A copy, not a move, since several icons share one colour. The badges are painted at icon
        // size and OnBadge makes only icon frames, so the copy has the size and scale worked out
        // above.
        if (entry.badge)
            painter =
                badges[static_cast<std::size_t>(std::find(ramps.begin(), ramps.end(), entry.badge) - ramps.begin())];
        entry.draw(painter, style);
        glm::vec4 border(0.0f);
        if (entry.frame == Frame::Button) {
            // left, bottom, right, top: past the rounded corners, the lip inside the bottom.
            const float edge = std::ceil(31.0f * scale);
            // Rounded up so that no part of a corner falls into the stretched middle: at a scale
            // of 1.28, 31 units are 39.68 and give 40 pixels, and 36 are 46.08 and give 47.
            border = {edge, std::ceil(36.0f * scale), edge, edge};
        } else if (entry.frame == Frame::Tab) {
            const float edge = std::ceil(31.0f * scale);
            // The foot's corners are small, so its border is 10 units in place of 36: at a scale
            // of 1.28, 12.8 gives 13 pixels.
            border = {edge, std::ceil((TAB_FOOT_RADIUS + 5.0f) * scale), edge, edge};
        } else if (entry.frame == Frame::Pill) {
            // The pill's curve starts one pixel in, hence the 1 added. A height of 64 has a radius
            // of 28 and a border of 29 at top and bottom, which leaves 6 rows to stretch.
            border = glm::vec4(std::ceil(PillRadius(static_cast<float>(size.y))) + 1.0f);
        }
        sprites[i] = painter.Share(border);
    });
    // Registered one after another, once the painting is over, so the parallel tasks do not touch
    // the engine's list of sprites.
    for (std::size_t i = 0; i < entries.size(); ++i) engine::Sprites::Register(entries[i].name, std::move(sprites[i]));
}

std::vector<std::string> UiSprites::Names() {
    std::vector<std::string> names;
    // Taken from the same table that Register uses, so the two cannot drift apart.
    for (const Entry& entry : Entries()) names.emplace_back(entry.name);
    return names;
}

// Takes a centre and a size so that a coin can also be painted into a larger picture. It adds to
// what the painter holds and clears nothing.
void UiSprites::DrawCoin(SpritePainter& p, const UiSpriteStyle& s, glm::vec2 centre, float size) {
    const Grid g{centre, size};
    p.Shadow(Shape::Circle(g(50, 53), g.L(44)), {0, g.L(2.5f)}, g.L(3), s.shadow);
    p.Fill(Shape::Circle(g(50, 50), g.L(46)), s.coinRim);
    p.Fill(Shape::Circle(g(50, 52), g.L(42.5f)), s.gold.dark);
    const Shape face = Shape::Circle(g(50, 48), g.L(41.5f));
    p.Fill(face, Paint::Vertical(s.gold.light, s.gold.base, g(50, 8).y, g(50, 86).y));
    // An engraved ring: dark above, light below, as if pressed in.
    p.Fill(Shape::Ring(g(50, 47), g.L(32), g.L(3)), WithAlpha(s.gold.dark, 0.8f));
    // The light ring sits 2 units lower, and the dark one is cut out of it. What is left is a thin
    // edge under the groove that does not lighten the groove itself.
    p.Fill(Shape::Ring(g(50, 49), g.L(32), g.L(2.5f)) - Shape::Ring(g(50, 47), g.L(32), g.L(3)),
           WithAlpha(WHITE, 0.5f));
    // The raised star in the middle: lit above, its shaded side under it, paler than the face.
    const Shape star = Shape::Star(g(50, 49), g.L(20), g.L(9), 5).Grown(g.L(1.5f));
    // Three copies of one star: a dark one 2.5 lower, a white one 1.2 higher and the face over
    // both, so just a dark rim below and a bright one above remain to be seen.
    p.Fill(star.Moved({0, g.L(2.5f)}), s.gold.dark);
    p.Fill(star.Moved({0, g.L(-1.2f)}), WithAlpha(WHITE, 0.8f));
    p.Fill(star,
           Paint::Vertical(Color::LerpUnclamped(s.gold.light, WHITE, 0.45f), s.gold.light, g(50, 30).y, g(50, 68).y));
    // Shine on the upper left of the face and a sparkle.
    p.Fill(Shape::Arc(g(50, 48), g.L(36.5f), g.L(4), 105.0f, 165.0f), WithAlpha(WHITE, 0.75f));
    p.Fill(Shape::Circle(g(27, 39), g.L(2.6f)), WithAlpha(WHITE, 0.75f));
}

void UiSprites::DrawLock(SpritePainter& p, const UiSpriteStyle& s, glm::vec2 centre, float size) {
    const Grid g{centre, size};
    // The arc's line is 8 thick at a radius of 16, so it spans 12 to 20 from the centre and ends
    // at x 30 to 38 and 62 to 70, right on top of the two straight legs. The legs start at 41, one
    // unit over the arc's ends, to close the joint.
    const Shape shackle = Shape::Arc(g(50, 42), g.L(16), g.L(8), 0.0f, 180.0f) | Shape::Rect(g(30, 41), g(38, 56)) |
                          Shape::Rect(g(62, 41), g(70, 56));
    const Shape body = Shape::Rect(g(23, 48), g(77, 86), g.L(9));
    const Shape all = shackle | body;
    p.Shadow(all.Grown(g.L(4)), {0, g.L(3)}, g.L(2.5f), s.shadow);
    p.Fill(all.Grown(g.L(4)), s.outline);
    // Painted before the body, which starts at 48 and so hides the lower ends of the legs at 56.
    p.Fill(shackle, Paint::Vertical(s.grey.light, s.grey.base, g(50, 22).y, g(50, 56).y));
    // The whole body in the dark tone; the face after it stops at 82 instead of 86, which leaves a
    // lip of 4 units.
    p.Fill(body, s.gold.dark);
    p.Fill(Shape::Rect(g(23, 48), g(77, 82), g.L(9)),
           Paint::Vertical(s.gold.light, s.gold.base, g(50, 48).y, g(50, 82).y));
    const Shape keyhole =
        Shape::Circle(g(50, 62), g.L(5.5f)) | Shape::Triangle(g(46, 64), g(54, 64), g(50, 75)).Grown(g.L(1.5f));
    p.Fill(keyhole, s.outline);
}

void UiSprites::DrawLetterBadge(SpritePainter& p, const UiSpriteStyle& s, const Ramp& ramp, char letter,
                                glm::vec2 centre, float size) {
    const Grid g{centre, size};
    Badge(p, s, ramp, g);
    // The letter is placed on the badge's own grid, 48 units high, and printed like the other
    // glyphs. With no font loaded the badge stays plain.
    if (s.font) Glyph(p, s, ramp, s.font->Line(std::string(1, letter), g(50, 50), g.L(48), p.PixelsPerUnit()), g);
}
