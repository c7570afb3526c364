/*
 * Draws canvases through UiRenderer into a hidden 128 x 128 framebuffer and checks the pixels,
 * then checks the text layout of FontAtlas without any GL context. An overlay test adds elements
 * to the canvas, and Draw clears to black, updates the canvases, renders and keeps the picture
 * that the pixel helpers read. World-space tests do these steps themselves, because they need a
 * projection matrix or a prepared depth buffer. No engine frame runs, so canvas updates and the
 * removal of objects between cases are asked for explicitly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/event_system.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "engine/sdl/font_atlas.h"
#include "engine/sdl/gl_test_context.h"
#include "engine/sdl/ui_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_test_support.h"
#include "test_support.h"

using namespace engine;
using engine::sdl::FontAtlas;
using engine::sdl::UiRenderer;

namespace {

constexpr int SIZE = 128;

// A sprite painted by a function of its pixel (x from the left, y from the TOP, as sprites are stored).
std::shared_ptr<Sprite> Painted(int width, int height, const std::function<glm::ivec4(int x, int y)>& paint) {
    auto sprite = std::make_shared<Sprite>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Each channel must be within 0 to 255, as it is cut down to a byte below.
            glm::ivec4 c = paint(x, y);
            // Rows follow each other without padding, four bytes per pixel: in an 8 wide sprite,
            // pixel (2, 1) starts at byte (1 x 8 + 2) x 4 = 40.
            std::uint8_t* p = sprite->rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(c[i]);
        }
    return sprite;
}

// The alpha of BLACK is 255 to match what Clear leaves behind. Comparisons cover all four
// channels, so a background with another alpha would count as painted.
const glm::ivec4 RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, BLACK{0, 0, 0, 255};

// A 128 x 128 framebuffer and screen, an overlay canvas at scale 1 (canvas units are pixels).
class UiRendererTest : public GlTest {
protected:
    // The body runs after the engine member has been built, so the screen size is set with the
    // engine already in place.
    UiRendererTest() : GlTest(SIZE, SIZE) { Screen::SetSize(SIZE, SIZE); }

    void SetUp() override {
        GlTest::SetUp();
        // The skip in the base returns only from the base's SetUp, and a UiRenderer must not be
        // made without a context.
        if (IsSkipped()) return;
        renderer = std::make_unique<UiRenderer>();
        canvas = AddOverlayCanvas("Canvas");
    }

    Image* Element(const std::string& name, float x, float y, float width, float height, const Color& color,
                   Transform* parent = nullptr) {
        // Without a parent the element goes straight onto the overlay canvas. Its x and y are the
        // offset of its lower-left corner from the parent's, in canvas units.
        Image* image = AddImage(name, parent ? parent : &canvas->GetTransform(), x, y, width, height);
        image->SetColor(color);
        return image;
    }

    // Draws the overlay canvases over black and keeps the picture.
    void Draw() {
        gl_.Clear();
        // With no engine frame running, this is what brings the canvases up to date with the
        // changes made since the last draw.
        Canvas::ForceUpdateCanvases();
        renderer->DrawOverlayCanvases(SIZE, SIZE);
        pixels = gl_.ReadPixels();
    }
    // Coordinates count from the bottom-left and are not checked, so callers keep them within 0 to
    // 127.
    glm::ivec4 Pixel(int x, int y) const { return PixelAt(pixels, SIZE, x, y); }
    bool IsPainted(int x, int y) const { return Pixel(x, y) != BLACK; }
    // Painted pixels inside [x0, x1) x [y0, y1), and in the whole picture.
    int PaintedIn(int x0, int y0, int x1, int y1) const {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) count += IsPainted(x, y);
        return count;
    }
    int PaintedCount() const { return PaintedIn(0, 0, SIZE, SIZE); }
    // The painted pixels are exactly [x0, x1) x [y0, y1), all of `color`.
    void ExpectExactly(int x0, int y0, int x1, int y1, const glm::ivec4& color) const {
        // Three probes check the colour. The two counts then fix the shape: if the rectangle holds
        // its full area in painted pixels and the whole picture holds no more, nothing lies
        // outside. For 30 x 40 both counts are 1200.
        EXPECT_EQ(Pixel(x0, y0), color);
        EXPECT_EQ(Pixel(x1 - 1, y1 - 1), color);
        EXPECT_EQ(Pixel((x0 + x1) / 2, (y0 + y1) / 2), color);
        EXPECT_EQ(PaintedIn(x0, y0, x1, y1), (x1 - x0) * (y1 - y0));
        EXPECT_EQ(PaintedCount(), (x1 - x0) * (y1 - y0)) << "pixels painted outside the rectangle";
    }

    // Declared before the renderer and therefore destroyed after it. The GL context sits in the
    // base class and outlives both.
    Engine engine{TestConfig()};
    std::unique_ptr<UiRenderer> renderer;
    Canvas* canvas = nullptr;
    std::vector<std::uint8_t> pixels;
};

TEST_F(UiRendererTest, ImageCoversItsRectangleAndNothingElse) {
    Element("Red", 10, 20, 30, 40, Color(1, 0, 0));
    Draw();
    ExpectExactly(10, 20, 40, 60, RED);
    // One pixel beyond each edge in turn: left, right, bottom and top.
    EXPECT_FALSE(IsPainted(9, 30));
    EXPECT_FALSE(IsPainted(40, 30));
    EXPECT_FALSE(IsPainted(20, 19));
    EXPECT_FALSE(IsPainted(20, 60));
}

TEST_F(UiRendererTest, CanvasScaleAndParentsPlaceElements) {
    // Laid out at 64 x 64, shown at 128 x 128: two pixels per canvas unit.
    auto* scaler = canvas->GetGameObject().AddComponent<CanvasScaler>();
    // Half the screen's size on both axes, so the canvas scale becomes 128 / 64 = 2.
    scaler->SetReferenceResolution({64, 64});
    RectTransform* panel = AddRect("Panel", &canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 40});
    Element("Child", 3, 4, 10, 8, Color(0, 0, 1), &panel->GetTransform());
    Draw();
    // Offsets add up before scaling: left (5 + 3) x 2 = 16 and bottom (5 + 4) x 2 = 18. The size
    // of 10 x 8 becomes 20 x 16, which ends at 36 and 34.
    ExpectExactly(16, 18, 36, 34, BLUE);
}

TEST_F(UiRendererTest, HiddenElementsAreNotDrawn) {
    struct Case {
        const char* name;
        std::function<void(Image&)> hide;
    };
    for (const Case& c : std::vector<Case>{
             {"inactive", [](Image& image) { image.GetGameObject().SetActive(false); }},
             {"parent inactive", [](Image& image) { image.GetTransform().Parent()->GetGameObject().SetActive(false); }},
             {"image disabled", [](Image& image) { image.SetEnabled(false); }},
             {"nested canvas disabled",
              [](Image& image) {
                  // The overlay canvas above stays enabled, so it is the disabled canvas in
                  // between that must hide the image.
                  image.GetTransform().Parent()->GetGameObject().AddComponent<Canvas>()->SetEnabled(false);
              }},
             {"group at alpha 0",
              [](Image& image) {
                  image.GetTransform().Parent()->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(0);
              }},
             {"clear colour", [](Image& image) { image.SetColor(Color::Clear()); }},
             {"scaled to nothing",
              [](Image& image) {
                  image.GetTransform().SetLocalScale({0, 0, 0});
              }},
             {"being destroyed", [](Image& image) { Destroy(&image.GetGameObject()); }},
             {"root canvas disabled", [this](Image&) { canvas->SetEnabled(false); }},
         }) {
        SCOPED_TRACE(c.name);
        // Anchored to all four corners with no extra size, the holder covers the whole canvas, so
        // the image keeps its canvas coordinates while each case has a parent of its own to
        // change.
        RectTransform* holder =
            AddRect("Holder", &canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        Image* image = Element("Image", 20, 20, 40, 40, Color(1, 1, 1), &holder->GetTransform());
        // For the case that calls Destroy, no engine frame follows before the draw, so the image
        // has to disappear as soon as its destruction is requested.
        c.hide(*image);
        Draw();
        EXPECT_EQ(PaintedCount(), 0);
        // Removed at once, since no frame runs between the cases and a leftover holder would still
        // be there in the next draw.
        engine.DestroyImmediate(holder->GetGameObject());
        // Undoes the case that disables the shared canvas. Otherwise any case added after it would
        // pass without testing anything.
        canvas->SetEnabled(true);
    }
}

TEST_F(UiRendererTest, HigherCanvasesAndLaterSiblingsAreOnTop) {
    // The canvas with the higher order is on top although it was enabled first.
    Canvas* popup = AddOverlayCanvas("Popup", 1);
    Element("Dialog", 0, 0, 40, 40, Color(1, 0, 0), &popup->GetTransform());
    Canvas* hud = AddOverlayCanvas("Hud", 0);
    Element("Bar", 0, 0, 60, 60, Color(0, 1, 0), &hud->GetTransform());
    // Inside one canvas: the later sibling over the earlier one, a child over its parent.
    Image* back = Element("Back", 70, 70, 40, 40, Color(0, 1, 0));
    Element("Front", 80, 80, 40, 40, Color(0, 0, 1));
    AddImage("Badge", &back->GetTransform(), 0, 0, 5, 5)->SetColor(Color(1, 0, 0));
    Draw();
    // (20, 20) lies in both Dialog and Bar, (50, 50) in Bar alone. (75, 75) lies in Back before
    // Front begins at 80, and (90, 90) in both of them. (71, 71) is under the 5 x 5 Badge, which
    // starts at Back's corner (70, 70).
    EXPECT_EQ(Pixel(20, 20), RED);
    EXPECT_EQ(Pixel(50, 50), GREEN);
    EXPECT_EQ(Pixel(75, 75), GREEN);
    EXPECT_EQ(Pixel(90, 90), BLUE);
    EXPECT_EQ(Pixel(71, 71), RED);
}

TEST_F(UiRendererTest, GroupAlphasAndColourAlphaMultiply) {
    struct Case {
        const char* name;
        float parentAlpha, ownAlpha, colorAlpha;
        bool ignoreParent;
        // 255 times the product of the alphas that apply: 0.5 gives 127.5, and 0.5 x 0.5 gives
        // 63.75. In the last case the parent's 0.2 is left out, where multiplying it in would give
        // 51.
        int expected;  // white over black
    };
    for (const Case& c : std::vector<Case>{
             {"half group", 1.0f, 0.5f, 1.0f, false, 128},
             {"nested groups", 0.5f, 0.5f, 1.0f, false, 64},
             {"colour alpha and group", 1.0f, 0.5f, 0.5f, false, 64},
             {"group ignoring its parent", 0.2f, 1.0f, 1.0f, true, 255},
         }) {
        SCOPED_TRACE(c.name);
        RectTransform* holder =
            AddRect("Holder", &canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        holder->GetGameObject().AddComponent<CanvasGroup>()->SetAlpha(c.parentAlpha);
        Image* image = Element("Image", 10, 10, 20, 20, Color(1, 1, 1, c.colorAlpha), &holder->GetTransform());
        // A second group on the image itself, below the holder's, so that two group alphas meet on
        // one element.
        auto* group = image->GetGameObject().AddComponent<CanvasGroup>();
        group->SetAlpha(c.ownAlpha);
        group->SetIgnoreParentGroups(c.ignoreParent);
        Draw();
        glm::ivec4 pixel = Pixel(20, 20);
        // The tolerance of 2 absorbs rounding to 8-bit channels.
        EXPECT_NEAR(pixel.x, c.expected, 2);
        EXPECT_NEAR(pixel.y, c.expected, 2);
        EXPECT_NEAR(pixel.z, c.expected, 2);
        engine.DestroyImmediate(holder->GetGameObject());
    }
}

TEST_F(UiRendererTest, FilledImagesShowOnlyTheirFill) {
    using Method = Image::FillMethod;
    struct Case {
        const char* name;
        Method method;
        // What the number selects depends on the method: 0 is left and 1 right for horizontal, 0
        // bottom and 1 top for vertical. For the full circle 0 is the bottom and 2 the top, and
        // for the quarter circle 0 is the lower-left corner.
        int origin;
        bool clockwise;
        float amount;
        // Points are kept clear of the expected fill edges, where a pixel could fall on either
        // side.
        std::vector<glm::vec2> painted, empty;  // fractions of the image
        float coverage;                         // painted share of the image
    };
    // The centres of the four quadrants, which a full-circle fill in quarter steps covers wholly
    // or not at all.
    const glm::vec2 lowerLeft{0.25f, 0.25f}, lowerRight{0.75f, 0.25f}, upperLeft{0.25f, 0.75f},
        upperRight{0.75f, 0.75f};
    // Clockwise from the bottom the sweep first heads left, so a full circle fills lower left,
    // upper left, upper right, then lower right. The half circle turns about the middle of the
    // bottom edge, so half of it is the left half. The quarter circle turns about its corner,
    // starting at the left edge, so half of it is the triangle above the diagonal.
    for (const Case& c : std::vector<Case>{
             {"horizontal from the left",
              Method::Horizontal,
              0,
              true,
              0.5f,
              {lowerLeft, upperLeft},
              {lowerRight, upperRight},
              0.5f},
             {"horizontal from the right",
              Method::Horizontal,
              1,
              true,
              0.5f,
              {lowerRight, upperRight},
              {lowerLeft, upperLeft},
              0.5f},
             {"vertical from the bottom", Method::Vertical, 0, true, 0.25f, {{0.5f, 0.1f}}, {{0.5f, 0.4f}}, 0.25f},
             {"vertical from the top",
              Method::Vertical,
              1,
              true,
              0.5f,
              {upperLeft, upperRight},
              {lowerLeft, lowerRight},
              0.5f},
             {"radial 360 a quarter clockwise from the bottom",
              Method::Radial360,
              0,
              true,
              0.25f,
              {lowerLeft},
              {lowerRight, upperLeft, upperRight},
              0.25f},
             {"radial 360 a quarter counter-clockwise from the bottom",
              Method::Radial360,
              0,
              false,
              0.25f,
              {lowerRight},
              {lowerLeft, upperLeft, upperRight},
              0.25f},
             {"radial 360 three quarters clockwise from the bottom",
              Method::Radial360,
              0,
              true,
              0.75f,
              {lowerLeft, upperLeft, upperRight},
              {lowerRight},
              0.75f},
             {"radial 360 half clockwise from the top",
              Method::Radial360,
              2,
              true,
              0.5f,
              {upperRight, lowerRight},
              {upperLeft, lowerLeft},
              0.5f},
             {"radial 180 half clockwise from the bottom",
              Method::Radial180,
              0,
              true,
              0.5f,
              {lowerLeft, upperLeft},
              {lowerRight, upperRight},
              0.5f},
             {"radial 90 half clockwise from the lower-left corner",
              Method::Radial90,
              0,
              true,
              0.5f,
              {{0.2f, 0.8f}},
              {{0.8f, 0.2f}},
              0.5f},
             {"empty", Method::Radial360, 0, true, 0.0f, {}, {lowerLeft, upperRight}, 0.0f},
         }) {
        SCOPED_TRACE(c.name);
        Image* image = Element("Fill", 32, 32, 64, 64, Color(1, 1, 1));
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillClockwise(c.clockwise);
        image->SetFillAmount(c.amount);
        Draw();
        // Turns a fraction of the image into a framebuffer pixel: (0.25, 0.75) becomes (32 + 16,
        // 32 + 48) = (48, 80).
        auto at = [](glm::vec2 fraction) { return glm::ivec2(glm::vec2(32.0f) + fraction * 64.0f); };
        for (glm::vec2 point : c.painted)
            EXPECT_TRUE(IsPainted(at(point).x, at(point).y)) << point.x << ", " << point.y;
        for (glm::vec2 point : c.empty) EXPECT_FALSE(IsPainted(at(point).x, at(point).y)) << point.x << ", " << point.y;
        // The image has 64 x 64 = 4096 pixels, so 0.015 allows about 61 of them, roughly one per
        // row for a slanted edge.
        EXPECT_NEAR(PaintedIn(32, 32, 96, 96) / 4096.0f, c.coverage, 0.015f);
        // Equal counts mean that the fill geometry never reaches outside the image's rectangle.
        EXPECT_EQ(PaintedIn(32, 32, 96, 96), PaintedCount());
        engine.DestroyImmediate(image->GetGameObject());
    }
}

TEST_F(UiRendererTest, TextPaintsOnlyInsideItsAlignedLine) {
    const float fontSize = 80;
    const Font& font = Font::Default();
    ASSERT_TRUE(font.Loaded());
    // The expected boxes come from the font's own metrics, so they follow the font instead of
    // fixed pixel numbers.
    const float width = font.Measure("I", fontSize).x, line = font.LineHeight(fontSize);
    struct Case {
        TextAnchor alignment;
        float left, bottom;  // of the line's box
    };
    // The label's rectangle is (4, 4) to (124, 124).
    for (const Case& c : std::vector<Case>{
             {TextAnchor::UpperLeft, 4, 124 - line},
             {TextAnchor::MiddleCenter, 64 - width / 2, 64 - line / 2},
             {TextAnchor::LowerRight, 124 - width, 4},
         }) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        auto* label = AddRect("Label", &canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {4, 4}, {120, 120})
                          ->GetGameObject()
                          .AddComponent<Text>();
        label->SetText("I");
        label->SetFontSize(static_cast<int>(fontSize));
        label->SetColor(Color(0, 1, 0));
        label->SetAlignment(c.alignment);
        Draw();
        // The box is widened by at least a pixel on each side, because its edges are fractional
        // and smoothed glyph edges may touch the neighbouring pixel.
        int x0 = static_cast<int>(c.left) - 1, y0 = static_cast<int>(c.bottom) - 1;
        int x1 = static_cast<int>(c.left + width) + 2, y1 = static_cast<int>(c.bottom + line) + 2;
        // Clamped to the picture, since PaintedIn reads pixels without a bounds check.
        int inside = PaintedIn(std::max(x0, 0), std::max(y0, 0), std::min(x1, SIZE), std::min(y1, SIZE));
        // At size 80 the stem is about 8 x 58 = 464 pixels, so 300 leaves room for a thinner one.
        EXPECT_GT(inside, 300);  // the stem: about 0.1 em by 0.73 em
        EXPECT_EQ(inside, PaintedCount()) << "pixels painted outside the line";
        // The stem sits in the middle of its advance, in the text's colour.
        float sumX = 0;
        int count = 0, greenest = 0;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
                if (IsPainted(x, y)) {
                    // Half a pixel is added to take the pixel's centre; without it the mean would
                    // lie 0.5 too far left.
                    sumX += x + 0.5f;
                    ++count;
                    // Edge pixels are only partly covered, so just the strongest one has to reach
                    // nearly full green.
                    greenest = std::max(greenest, Pixel(x, y).y);
                    EXPECT_EQ(Pixel(x, y).x, 0);
                }
        // With nothing painted the divisor is 1, so the test fails on the comparison and does not
        // divide by zero.
        EXPECT_NEAR(sumX / std::max(count, 1), c.left + width / 2, 1.0f);
        EXPECT_GE(greenest, 250);
        engine.DestroyImmediate(label->GetGameObject());
    }

    // A label that was never given a text must be drawn without painting a pixel, even with a font
    // size set.
    auto* empty = AddRect("Empty", &canvas->GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0})
                      ->GetGameObject()
                      .AddComponent<Text>();
    empty->SetFontSize(60);
    Draw();
    EXPECT_EQ(PaintedCount(), 0);
}

TEST_F(UiRendererTest, SpritesShowTheirTexels) {
    // Red on top, green below, as the sprite stores them (first row at the top).
    Sprites::Register("halves", Painted(8, 8, [](int, int y) { return y < 4 ? RED : GREEN; }));
    Image* halves = Element("Halves", 0, 0, 64, 64, Color(1, 1, 1));
    halves->SetSpriteName("halves");
    // Straight alpha in, blended once: half-transparent red over black is half red.
    Sprites::Register("glass", Painted(4, 4, [](int, int) { return glm::ivec4(255, 0, 0, 128); }));
    Element("Glass", 64, 0, 32, 32, Color(1, 1, 1))->SetSpriteName("glass");
    // A tint multiplies the texels.
    Sprites::Register("white", Painted(4, 4, [](int, int) { return glm::ivec4(255); }));
    Element("Tinted", 96, 0, 32, 32, Color(0, 0, 1))->SetSpriteName("white");
    // An unknown sprite draws a plain rectangle.
    Element("Unknown", 64, 96, 32, 32, Color(0, 1, 0))->SetSpriteName("no such sprite");
    Draw();
    // The sprite's top four rows fill the picture from y = 32 to 64, so red near the top shows
    // that the rows are not drawn upside down.
    EXPECT_EQ(Pixel(32, 60), RED);
    EXPECT_EQ(Pixel(32, 4), GREEN);
    // 255 x 128 / 255 = 128. Multiplying by alpha twice would give about 64.
    EXPECT_NEAR(Pixel(80, 16).x, 128, 2);
    EXPECT_EQ(Pixel(80, 16).y, 0);
    EXPECT_EQ(Pixel(110, 16), BLUE);
    EXPECT_EQ(Pixel(80, 110), GREEN);
}

TEST_F(UiRendererTest, SlicedAndAspectKeepingImages) {
    // A 16 x 16 frame 4 pixels wide: red on the left, top and bottom, blue on the right, green inside.
    auto frame = Painted(16, 16, [](int x, int y) { return x >= 12 ? BLUE : x < 4 || y < 4 || y >= 12 ? RED : GREEN; });
    // In texels of the sprite, the same on all four sides.
    frame->border = glm::vec4(4);
    Sprites::Register("frame", frame);
    Image* sliced = Element("Sliced", 0, 0, 64, 64, Color(1, 1, 1));
    sliced->SetSpriteName("frame");
    sliced->SetType(Image::Type::Sliced);
    // Narrower than its borders: both shrink to half the width, the centre vanishes.
    Image* narrow = Element("Narrow", 100, 0, 4, 64, Color(1, 1, 1));
    narrow->SetSpriteName("frame");
    narrow->SetType(Image::Type::Sliced);
    // A 2:1 sprite kept at its aspect in a square: a band across the middle.
    Sprites::Register("wide", Painted(16, 8, [](int, int) { return BLUE; }));
    Image* wide = Element("Wide", 64, 64, 32, 32, Color(1, 1, 1));
    wide->SetSpriteName("wide");
    wide->SetPreserveAspect(true);
    Draw();
    // The border stays 4 units wide instead of stretching to 16.
    EXPECT_EQ(Pixel(1, 32), RED);
    EXPECT_EQ(Pixel(32, 62), RED);
    // This tells slicing from stretching: scaled four times, the red border would reach x = 16 and
    // cover this pixel.
    EXPECT_EQ(Pixel(8, 32), GREEN);
    EXPECT_EQ(Pixel(32, 32), GREEN);
    EXPECT_EQ(Pixel(62, 32), BLUE);
    // Borders of 4 + 4 do not fit into 4 units, so each gets 2: columns 100 and 101 come from the
    // red side, 102 and 103 from the blue.
    EXPECT_GT(Pixel(100, 32).x, 200);
    EXPECT_LT(Pixel(100, 32).z, 50);
    EXPECT_GT(Pixel(103, 32).z, 200);
    EXPECT_LT(Pixel(103, 32).x, 50);
    // At 2:1 a width of 32 leaves a height of 16, centred from y = 72 to 88. So (80, 80) is inside
    // the band and (80, 70) just below it.
    EXPECT_EQ(PaintedIn(64, 64, 96, 96), 32 * 16);
    EXPECT_EQ(Pixel(80, 80), BLUE);
    EXPECT_EQ(Pixel(80, 70), BLACK);
}

TEST_F(UiRendererTest, SpritesRegisteredAgainAreDrawnAnew) {
    Sprites::Register("badge", Painted(2, 2, [](int, int) { return RED; }));
    Element("Badge", 0, 0, 32, 32, Color(1, 1, 1))->SetSpriteName("badge");
    Draw();
    EXPECT_EQ(Pixel(16, 16), RED);
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
    Draw();
    // Drawing the same sprite again must reuse its texture.
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
    Sprites::Register("badge", Painted(2, 2, [](int, int) { return BLUE; }));
    Draw();
    EXPECT_EQ(Pixel(16, 16), BLUE);
    // The new sprite's texture takes the old one's place under the same name, so registering again
    // does not make the cache grow.
    EXPECT_EQ(renderer->CachedTextureCount(), 1u);
}

TEST_F(UiRendererTest, OnlySpriteChangesSplitTheDrawCalls) {
    Sprites::Register("a", Painted(2, 2, [](int, int) { return RED; }));
    Sprites::Register("b", Painted(2, 2, [](int, int) { return BLUE; }));
    Element("Plain", 0, 0, 10, 10, Color(1, 1, 1));
    Element("A1", 10, 0, 10, 10, Color(1, 1, 1))->SetSpriteName("a");
    auto* label = AddRect("Label", &canvas->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 20}, {100, 30})
                      ->GetGameObject()
                      .AddComponent<Text>();
    label->SetText("Level 12");
    Element("A2", 20, 0, 10, 10, Color(1, 1, 1))->SetSpriteName("a");
    Element("Plain2", 30, 0, 10, 10, Color(1, 1, 1));
    Draw();
    // Plain rectangles, glyphs and one sprite share a single call, although they alternate in
    // drawing order.
    EXPECT_EQ(renderer->LastDrawCalls(), 1);
    Element("B", 40, 0, 10, 10, Color(1, 1, 1))->SetSpriteName("b");
    Element("A3", 50, 0, 10, 10, Color(1, 1, 1))->SetSpriteName("a");
    Draw();
    // The sprites now come in the order a, b, a. A3 cannot join the first batch, because that
    // would draw it before B and break the stacking order.
    EXPECT_EQ(renderer->LastDrawCalls(), 3);
}

// A world-space canvas standing in a world seen straight on: world units are pixels.
TEST_F(UiRendererTest, WorldCanvasesAreDepthTestedAndLeaveTheDepthBuffer) {
    canvas->SetEnabled(false);
    auto panel = [](const char* name, float z, const Color& color) {
        auto* object = GameObject::Create(name);
        auto* rect = object->AddComponent<RectTransform>();
        auto* world = object->AddComponent<Canvas>();
        world->SetRenderMode(Canvas::RenderMode::WorldSpace);
        rect->SetSizeDelta({40, 40});
        object->GetTransform().SetLocalScale({1, 1, 1});
        // The 40 x 40 panel is centred here, so it covers 44 to 84 on both axes.
        object->GetTransform().SetPosition({64, 64, z});
        AddImage(std::string(name) + "Image", &object->GetTransform(), 0, 0, 40, 40)->SetColor(color);
    };
    // The nearer panel was enabled first, yet it is drawn over the farther one.
    panel("Near", 1, Color(1, 0, 0));
    panel("Far", -1, Color(0, 1, 0));
    // Larger z is nearer: z = 1 gets depth 0.45 and z = -1 gets 0.55, both behind the 0.2 written
    // below.
    const glm::mat4 viewProjection = glm::ortho(0.0f, 128.0f, 0.0f, 128.0f, -10.0f, 10.0f);

    // Something of the 3D scene nearer than the panels covers the left half of the picture.
    gl_.Clear();
    // The scissor limits the depth clear to x below 64; the colour stays black there.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 64, 128);
    glClearDepth(0.2);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Put back, so that the clear value of 0.2 does not carry over into later clears.
    glClearDepth(1.0);
    Canvas::ForceUpdateCanvases();
    renderer->DrawWorldCanvases(viewProjection);
    pixels = gl_.ReadPixels();
    EXPECT_EQ(Pixel(70, 70), RED);
    EXPECT_EQ(Pixel(50, 70), BLACK);
    // Of the panel's columns 44 to 84 only 64 to 84 are uncovered: 20 columns of 40 rows.
    EXPECT_EQ(PaintedCount(), 20 * 40);
    float depth = 0;
    glReadPixels(70, 70, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // Both panels cover this pixel, yet its depth is still the cleared 1, so canvases test depth
    // without writing it. Near over Far must therefore come from the drawing order.
    EXPECT_EQ(depth, 1.0f);
    // The overlay pass leaves world canvases alone.
    gl_.Clear();
    renderer->DrawOverlayCanvases(SIZE, SIZE);
    pixels = gl_.ReadPixels();
    EXPECT_EQ(PaintedCount(), 0);
}

// What the player sees of a panel standing in the lot is what the pointer hits.
TEST_F(UiRendererTest, WorldCanvasPixelsAreWhereThePointerHits) {
    canvas->SetEnabled(false);
    auto* cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject->GetTransform().SetPosition({0, 8, -6});
    cameraObject->GetTransform().SetEulerAngles({50, 10, 0});
    auto* camera = cameraObject->AddComponent<Camera>();
    auto* lot = GameObject::Create("Lot");
    lot->AddComponent<RectTransform>()->SetSizeDelta({600, 400});
    lot->AddComponent<Canvas>()->SetRenderMode(Canvas::RenderMode::WorldSpace);
    lot->GetTransform().SetPosition({0, 0, 0});
    lot->GetTransform().SetEulerAngles({90, 20, 0});
    // At 0.01 world units per canvas unit, 600 x 400 becomes a panel of 6 x 4.
    lot->GetTransform().SetLocalScale({0.01f, 0.01f, 0.01f});
    AddRect("Button", &lot->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 100}, {300, 150})
        ->GetGameObject()
        .AddComponent<Image>();
    Canvas::ForceUpdateCanvases();

    gl_.Clear();
    renderer->DrawWorldCanvases(camera->ProjectionMatrix() * camera->ViewMatrix());
    pixels = gl_.ReadPixels();
    // Without this, a picture with no button and a pointer that hits nothing would agree
    // everywhere and pass.
    ASSERT_GT(PaintedCount(), 200);
    int mismatches = 0;
    for (int y = 0; y < SIZE; y += 2)
        for (int x = 0; x < SIZE; x += 2) {
            // The ray goes through the pixel's centre, the point at which GL decides whether the
            // pixel is covered. A corner would disagree along the button's slanted edges.
            bool hit = !engine.Events().RaycastAll({x + 0.5f, y + 0.5f}).empty();
            mismatches += hit != IsPainted(x, y);
        }
    EXPECT_EQ(mismatches, 0);
}

// A plain TEST without the GL fixture, so it also runs where no context can be made.
TEST(UiRendererFontAtlas, LaysOutTextAsTheFontMeasuresIt) {
    const FontAtlas& atlas = FontAtlas::Default();
    const Font& font = Font::Default();
    ASSERT_TRUE(atlas.Loaded());
    for (char32_t code : {U'A', U'é', U'×', U'•', U'→', U'—'}) EXPECT_TRUE(atlas.Has(code)) << static_cast<int>(code);
    // The same character appears in the texts below as the bytes E6 BC A2, standing for a glyph
    // that is measured but not drawn.
    EXPECT_FALSE(atlas.Has(U'\u6F22'));

    const float size = 37;
    const Rect rect{10, 20, 300, 200};
    // Kerning pairs, characters of two and three bytes, one the bitmap lacks, '\r', a trailing break.
    const std::string text =
        "AVAV To\nW\xC3\xA9 \xC3\x97 \xE2\x86\x92\na\xE6\xBC\xA2"
        "b\r\n";
    // Only the line feed breaks a line: the carriage return stays in its line, and the final break
    // leaves an empty fourth one. The literal is split before the b because a hex escape would
    // otherwise take it in as another digit.
    const std::vector<std::string> lines = {"AVAV To", "W\xC3\xA9 \xC3\x97 \xE2\x86\x92",
                                            "a\xE6\xBC\xA2"
                                            "b\r",
                                            ""};
    std::vector<FontAtlas::Quad> quads;
    std::vector<FontAtlas::Line> upper, lower, centred;
    atlas.Layout(text, size, rect, TextAnchor::UpperRight, quads, &upper);
    atlas.Layout(text, size, rect, TextAnchor::LowerLeft, quads, &lower);
    atlas.Layout(text, size, rect, TextAnchor::MiddleCenter, quads, &centred);
    ASSERT_EQ(upper.size(), lines.size());
    ASSERT_EQ(lower.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_NEAR(upper[i].width, font.Measure(lines[i], size).x, 1e-3f);
        // Right-aligned lines end at 10 + 300 = 310, left-aligned ones start at 10 and centred
        // ones have their middle at 160.
        EXPECT_NEAR(upper[i].x + upper[i].width, rect.x + rect.width, 1e-3f);
        EXPECT_NEAR(lower[i].x, rect.x, 1e-3f);
        EXPECT_NEAR(centred[i].x + centred[i].width / 2, rect.x + rect.width / 2, 1e-3f);
        if (i > 0) {
            // y points up, so the earlier line has the larger baseline.
            EXPECT_NEAR(upper[i - 1].baseline - upper[i].baseline, font.LineHeight(size), 1e-3f);
        }
    }
    // The block is as tall as the font measures it: top-aligned and bottom-aligned lines are the
    // rectangle's height less the block's apart, centred ones halfway.
    float slack = rect.height - font.Measure(text, size).y;
    // A block of height h has its top at 220 when aligned to the top and at 20 + h when aligned to
    // the bottom, which is 200 - h apart.
    EXPECT_NEAR(upper[0].baseline - lower[0].baseline, slack, 1e-3f);
    EXPECT_NEAR(upper[0].baseline - centred[0].baseline, slack / 2, 1e-3f);

    // One quad per visible glyph: spaces and characters the bitmap lacks draw nothing.
    quads.clear();
    // Four characters, of which only a and b have something to draw.
    atlas.Layout("a b\xE6\xBC\xA2", size, rect, TextAnchor::UpperLeft, quads);
    EXPECT_EQ(quads.size(), 2u);
    quads.clear();
    atlas.Layout("", size, rect, TextAnchor::UpperLeft, quads, &upper);
    EXPECT_TRUE(quads.empty());
}

}  // namespace
