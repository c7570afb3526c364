#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scenes/sprite_painter.h"

namespace {

constexpr double PI = 3.14159265358979;

double Coverage(const engine::Sprite& sprite) {
    double sum = 0.0;
    for (std::size_t i = 3; i < sprite.rgba.size(); i += 4) sum += sprite.rgba[i] / 255.0;
    return sum;
}

int Alpha(const engine::Sprite& sprite, int x, int y) {
    return sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4 + 3];
}

glm::ivec4 Pixel(const engine::Sprite& sprite, int x, int y) {
    const std::uint8_t* p = &sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

engine::Sprite Filled(const Shape& shape, int size = 100, float pixelsPerUnit = 1.0f) {
    SpritePainter painter(size, size, pixelsPerUnit);
    painter.Fill(shape, engine::Color::White());
    return painter.ToSprite();
}

// The opaque box of a picture: min x, min y, max x, max y of pixels at least half covered.
glm::ivec4 OpaqueBox(const engine::Sprite& sprite) {
    glm::ivec4 box{sprite.width, sprite.height, -1, -1};
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x)
            if (Alpha(sprite, x, y) >= 128)
                box = {std::min(box.x, x), std::min(box.y, y), std::max(box.z, x), std::max(box.w, y)};
    return box;
}

}  // namespace

// Every shape covers its own area, wherever its edges fall between pixels; the design units
// scale with the painter (half-size units at 2 pixels each give the same picture).
TEST(SpritePainterTest, ShapesCoverTheirArea) {
    struct Case {
        std::string name;
        Shape shape;
        double area;
    };
    const std::vector<Case> cases{
        {"circle", Shape::Circle({50.3f, 49.6f}, 30), PI * 900},
        {"ellipse", Shape::Ellipse({50, 50}, {35, 20}), PI * 35 * 20},
        {"rounded rect", Shape::Rect({10.5f, 20}, {90, 70.25f}, 12), 79.5 * 50.25 - (4 - PI) * 144},
        {"capsule", Shape::Capsule({20, 50}, {80, 50}, 10), 60 * 20 + PI * 100},
        {"triangle", Shape::Triangle({10, 90}, {90, 90}, {50, 10}), 0.5 * 80 * 80},
        {"concave polygon", Shape::Polygon({{10, 10}, {60, 10}, {60, 40}, {40, 40}, {40, 90}, {10, 90}}), 3000},
        {"quarter pie", Shape::Pie({50, 50}, 40, 0, 90), PI * 1600 / 4},
        {"three-quarter pie", Shape::Pie({50, 50}, 40, 90, 360), PI * 1600 * 3 / 4},
        {"half arc with round ends", Shape::Arc({50, 50}, 30, 8, 0, 180), PI * 30 * 8 + PI * 16},
        {"ring", Shape::Ring({50, 50}, 30, 8), 2 * PI * 30 * 8},
        {"disc with a hole", Shape::Circle({50, 50}, 30) - Shape::Circle({50, 50}, 15), PI * (900 - 225)},
        {"overlapping union", Shape::Rect({20, 20}, {60, 60}) | Shape::Rect({40, 40}, {80, 80}), 2 * 1600 - 400},
        {"intersection", Shape::Rect({20, 20}, {60, 60}) & Shape::Rect({40, 40}, {80, 80}), 400},
        {"grown square", Shape::Rect({30, 30}, {70, 70}).Grown(5), 1600 + 4 * 40 * 5 + PI * 25},
        {"turned bar", Shape::Rect({30, 40}, {70, 60}).Rotated({50, 50}, 30), 800},
        {"moved and scaled", Shape::Circle({20, 20}, 10).Moved({30, 30}).Scaled({50, 50}, 2.0f), PI * 400},
        {"star", Shape::Star({50, 50}, 40, 20, 5), 5 * 40 * 20 * std::sin(PI / 5)},
        {"thick polyline", Shape::Polyline({{20, 30}, {80, 30}}, 5), 60 * 10 + PI * 25},
        {"outline", Shape::Circle({50, 50}, 30).Outline(6), 2 * PI * 30 * 6},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Coverage(Filled(c.shape)), c.area, c.area * 0.006 + 2.0) << c.name;
        const Shape half = c.shape.Scaled({0, 0}, 0.5f);
        EXPECT_NEAR(Coverage(Filled(half, 100, 2.0f)), c.area, c.area * 0.006 + 2.0) << c.name << " at 2 pixels a unit";
    }
}

// Edges are anti-aliased: only pixels on the edge are partly covered, and on the edge they are.
TEST(SpritePainterTest, EdgesAreSmoothAndOnlyTheEdgesArePartial) {
    const float radius = 30.3f;
    const engine::Sprite circle = Filled(Shape::Circle({50, 50}, radius));
    int partial = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const int a = Alpha(circle, x, y);
            const double r = std::hypot(x + 0.5 - 50, y + 0.5 - 50);
            if (a > 0 && a < 255) {
                ++partial;
                EXPECT_NEAR(r, radius, 0.75) << x << ", " << y;
            }
            if (r < radius - 0.75) {
                EXPECT_EQ(a, 255) << x << ", " << y;
            }
            if (r > radius + 0.75) {
                EXPECT_EQ(a, 0) << x << ", " << y;
            }
        }
    EXPECT_GT(partial, 100);
}

TEST(SpritePainterTest, AStrokeIsABandWithAHole) {
    SpritePainter painter(100, 100);
    painter.Stroke(Shape::Circle({50, 50}, 30), 6, engine::Color::White());
    const engine::Sprite ring = painter.ToSprite();
    EXPECT_EQ(Alpha(ring, 50, 50), 0);
    EXPECT_EQ(Alpha(ring, 79, 50), 255);
    EXPECT_EQ(Alpha(ring, 50, 20), 255);
    EXPECT_EQ(Alpha(ring, 90, 50), 0);
    EXPECT_NEAR(Coverage(ring), 2 * PI * 30 * 6, 10);
}

// Layers are composited "over" and handed out with straight alpha.
TEST(SpritePainterTest, CompositesOverAndHandsOutStraightAlpha) {
    struct Case {
        std::string name;
        std::vector<engine::Color> layers;
        glm::ivec4 expected;
    };
    const std::vector<Case> cases{
        {"half red alone keeps its colour", {{1, 0, 0, 0.5f}}, {255, 0, 0, 128}},
        {"half blue over red", {{1, 0, 0, 1}, {0, 0, 1, 0.5f}}, {128, 0, 128, 255}},
        {"half over half", {{1, 0, 0, 0.5f}, {0, 0, 1, 0.5f}}, {85, 0, 170, 191}},
        {"opaque covers", {{1, 0, 0, 0.5f}, {0, 1, 0, 1}}, {0, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SpritePainter painter(8, 8);
        for (const engine::Color& layer : c.layers) painter.Fill(Shape::Rect({0, 0}, {8, 8}), layer);
        const glm::ivec4 pixel = Pixel(painter.ToSprite(), 4, 4);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(pixel[i], c.expected[i], 1) << c.name << " channel " << i;
    }
}

TEST(SpritePainterTest, CutClearsWhatLiesUnderTheShape) {
    SpritePainter painter(100, 100);
    painter.Fill(Shape::Rect({0, 0}, {100, 100}), engine::Color{0, 0, 1, 1});
    painter.Cut(Shape::Circle({50, 50}, 20));
    const engine::Sprite sprite = painter.ToSprite();
    EXPECT_EQ(Alpha(sprite, 50, 50), 0);
    EXPECT_EQ(Pixel(sprite, 5, 5), glm::ivec4(0, 0, 255, 255));
    EXPECT_NEAR(Coverage(sprite), 10000 - PI * 400, 3);
}

TEST(SpritePainterTest, GradientsRunFromTheirFirstColourToTheirLast) {
    SpritePainter painter(10, 100);
    painter.Fill(Shape::Rect({0, 0}, {10, 100}), Paint::Vertical({1, 0, 0, 1}, {0, 0, 1, 1}, 20, 80));
    const engine::Sprite sprite = painter.ToSprite();
    EXPECT_EQ(Pixel(sprite, 5, 5), glm::ivec4(255, 0, 0, 255));   // above the ramp
    EXPECT_EQ(Pixel(sprite, 5, 95), glm::ivec4(0, 0, 255, 255));  // below it
    for (int y = 21; y < 80; ++y) EXPECT_LT(Pixel(sprite, 5, y).x, Pixel(sprite, 5, y - 1).x) << y;
    EXPECT_NEAR(Pixel(sprite, 5, 50).x, 128, 3);

    SpritePainter radial(100, 100);
    radial.Fill(Shape::Rect({0, 0}, {100, 100}), Paint::Radial({1, 1, 1, 1}, {0, 0, 0, 1}, {50, 50}, 50));
    const engine::Sprite disc = radial.ToSprite();
    EXPECT_GT(Pixel(disc, 50, 50).x, 250);
    EXPECT_NEAR(Pixel(disc, 75, 50).x, 128, 4);
    EXPECT_EQ(Pixel(disc, 0, 0).x, 0);

    // With an inner radius the inner colour holds out to it, then blends over the rest.
    SpritePainter held(100, 100);
    held.Fill(Shape::Rect({0, 0}, {100, 100}), Paint::Radial({1, 1, 1, 1}, {0, 0, 0, 1}, {50, 50}, 50, 30));
    const engine::Sprite heldDisc = held.ToSprite();
    EXPECT_EQ(Pixel(heldDisc, 50 + 28, 50).x, 255);
    EXPECT_NEAR(Pixel(heldDisc, 50 + 40, 50).x, 128, 8);
    EXPECT_LT(Pixel(heldDisc, 50 + 49, 50).x, 16);
}

// A shadow is the shape moved and blurred: it fades over about twice its softness and keeps
// the shape's coverage.
TEST(SpritePainterTest, ShadowsAreMovedAndSoft) {
    SpritePainter painter(100, 100);
    painter.Shadow(Shape::Rect({30, 30}, {70, 70}), {0, 10}, 4, engine::Color{0, 0, 0, 1});
    const engine::Sprite shadow = painter.ToSprite();
    EXPECT_NEAR(Coverage(shadow), 1600, 16);
    EXPECT_EQ(Alpha(shadow, 50, 60), 255);
    EXPECT_EQ(Alpha(shadow, 50, 31), 0);          // the shape's own top edge is above the moved shadow
    EXPECT_NEAR(Alpha(shadow, 50, 40), 128, 40);  // the moved edge, half way
    int ramp = 0;
    for (int y = 30; y < 50; ++y)
        if (Alpha(shadow, 50, y) > 0 && Alpha(shadow, 50, y) < 255) ++ramp;
    EXPECT_GE(ramp, 6);
    EXPECT_LE(ramp, 9);

    // A glow painted with a gradient fades where the gradient says, inside the blurred shape.
    SpritePainter glow(100, 100);
    glow.Shadow(Shape::Circle({50, 50}, 40), {0, 0}, 3, Paint::Radial({1, 1, 1, 1}, {1, 1, 1, 0}, {50, 50}, 40));
    const engine::Sprite faded = glow.ToSprite();
    EXPECT_GT(Alpha(faded, 50, 50), 245);
    EXPECT_NEAR(Alpha(faded, 70, 50), 128, 8);
    EXPECT_LT(Alpha(faded, 88, 50), 20);
}

// Another picture drawn over this one lands where asked, at the scale asked.
TEST(SpritePainterTest, DrawsPicturesScaledAtAPlace) {
    const engine::Sprite square = Filled(Shape::Rect({0, 0}, {20, 20}), 20);
    SpritePainter painter(100, 100);
    painter.Draw(square, {10, 30}, 2.0f);
    const engine::Sprite sprite = painter.ToSprite();
    EXPECT_EQ(OpaqueBox(sprite), glm::ivec4(10, 30, 49, 69));
    EXPECT_NEAR(Coverage(sprite), 1600, 40);
}

// Letters come from the font's outlines: holes stay open, and a letter has the height and
// place asked for, upright or turned.
TEST(SpritePainterTest, LettersAreShapesWithTheirHoles) {
    const GlyphFont font(GlyphFont::BOLD_FONT_FILE);
    ASSERT_TRUE(font.Loaded());
    const engine::Sprite o = Filled(font.Line("O", {50, 50}, 60, 1.0f));
    EXPECT_EQ(Alpha(o, 50, 50), 0);
    EXPECT_GT(Coverage(o), 1000);
    const glm::ivec4 ring = OpaqueBox(o);
    EXPECT_GT(Alpha(o, (ring.x + ring.z) / 2, ring.y + 3), 250);  // the top of the ring

    // "I" is one upright bar of the capital height, centred where asked.
    const engine::Sprite i = Filled(font.Line("I", {40, 50}, 60, 1.0f));
    const glm::ivec4 bar = OpaqueBox(i);
    EXPECT_NEAR(bar.w - bar.y + 1, 60, 1.5);
    EXPECT_NEAR((bar.x + bar.z + 1) / 2.0, 40, 1.5);
    EXPECT_NEAR(Coverage(i), (bar.z - bar.x + 1) * (bar.w - bar.y + 1), 60);
    const engine::Sprite turned = Filled(font.Line("I", {50, 50}, 60, 1.0f, 0.0f, {{{0, 0}, 90.0f, 1.0f}}));
    const glm::ivec4 lying = OpaqueBox(turned);
    EXPECT_NEAR(lying.z - lying.x + 1, 60, 1.5);
    EXPECT_NEAR(Coverage(turned), Coverage(i), 30);

    // Outlines grow round the letters and keep the holes of letters with room for them.
    SpritePainter painter(200, 100);
    painter.Fill(font.Line("BOB", {100, 50}, 60, 1.0f).Grown(3), engine::Color::White());
    const engine::Sprite word = painter.ToSprite();
    EXPECT_EQ(Alpha(word, 100, 50), 0);  // the O's hole
    EXPECT_FALSE(GlyphFont("/nowhere/font.ttf").Loaded());
}
