#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/base/color.h"
#include "engine/ui/sprite.h"

// A shape for the painter: a signed distance in the painter's units (negative inside, positive
// outside, about the distance to the edge) and a box outside of which the shape is surely empty.
// The distance changes no faster than the point moves, as a true distance does: the painter
// decides whole tiles from one sample on that promise.
// Shapes combine with | (union), & (intersection) and - (cut away), and can be moved, turned,
// grown and hollowed. y grows downwards, as the picture's rows do; angles are in degrees, 0 at
// three o'clock, growing counter-clockwise as seen on the picture.
class Shape {
public:
    using Distance = std::function<float(glm::vec2)>;

    Shape(Distance distance, glm::vec2 min, glm::vec2 max) : distance_(std::move(distance)), min_(min), max_(max) {}

    float operator()(glm::vec2 point) const { return distance_(point); }
    glm::vec2 Min() const { return min_; }
    glm::vec2 Max() const { return max_; }

    static Shape Circle(glm::vec2 centre, float radius);
    // Close to exact for ellipses that are not too flat, which is all anti-aliasing needs.
    static Shape Ellipse(glm::vec2 centre, glm::vec2 radii);
    // A band `thickness` wide centred on the circle of `radius`.
    static Shape Ring(glm::vec2 centre, float radius, float thickness);
    static Shape Rect(glm::vec2 min, glm::vec2 max, float cornerRadius = 0.0f);
    // A thick line with round ends.
    static Shape Capsule(glm::vec2 from, glm::vec2 to, float radius);
    // Thick segments through the points, with round joins and ends.
    static Shape Polyline(std::vector<glm::vec2> points, float radius);
    // Any simple polygon, in either winding.
    static Shape Polygon(std::vector<glm::vec2> points);
    static Shape Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return Polygon({a, b, c}); }
    // A band `thickness` wide along the circle from `fromDegrees` counter-clockwise to `toDegrees`,
    // with round ends.
    static Shape Arc(glm::vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees);
    // The slice of the disc from `fromDegrees` counter-clockwise to `toDegrees`.
    static Shape Pie(glm::vec2 centre, float radius, float fromDegrees, float toDegrees);
    // A star of `points` tips; the first tip points at `degrees`.
    static Shape Star(glm::vec2 centre, float outerRadius, float innerRadius, int points, float degrees = 90.0f);

    // Pushed outwards by `amount` (inwards when negative); corners round off as they grow.
    Shape Grown(float amount) const;
    // The band `width` wide centred on the edge.
    Shape Outline(float width) const;
    Shape Moved(glm::vec2 offset) const;
    // Turned counter-clockwise (on the picture) about `pivot`.
    Shape Rotated(glm::vec2 pivot, float degrees) const;
    Shape Scaled(glm::vec2 pivot, float factor) const;

    friend Shape operator|(const Shape& a, const Shape& b);
    friend Shape operator&(const Shape& a, const Shape& b);
    friend Shape operator-(const Shape& a, const Shape& b);

private:
    Distance distance_;
    glm::vec2 min_, max_;
};

// What a shape is filled with: one colour, a vertical gradient, or a radial one. Colours have
// straight alpha.
struct Paint {
    enum class Kind { Solid, Vertical, Radial };
    Kind kind = Kind::Solid;
    engine::Color from, to;      // top / inner, bottom / outer
    glm::vec2 a{0.0f}, b{0.0f};  // vertical: a.y top, b.y bottom; radial: a centre, b.x radius, b.y inner radius

    Paint(const engine::Color& color) : from(color), to(color) {}  // a colour is a paint
    static Paint Vertical(const engine::Color& top, const engine::Color& bottom, float topY, float bottomY);
    // `inner` out to `innerRadius` from the centre, blending into `outer` at `radius`.
    static Paint Radial(const engine::Color& inner, const engine::Color& outer, glm::vec2 centre, float radius,
                        float innerRadius = 0.0f);
    engine::Color At(glm::vec2 point) const;

private:
    Paint() = default;
};

// Letters of a TrueType face as shapes, for titles and badges: each letter's distance field comes
// from the font, so letters can be outlined, shadowed and combined like any other shape.
class GlyphFont {
public:
    static constexpr const char* BOLD_FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    explicit GlyphFont(const std::filesystem::path& file);
    ~GlyphFont();
    GlyphFont(const GlyphFont&) = delete;
    GlyphFont& operator=(const GlyphFont&) = delete;
    bool Loaded() const { return face_ != nullptr; }

    // How one letter of a line sits: nudged, turned about its centre and scaled.
    struct Letter {
        glm::vec2 offset{0.0f};
        float degrees = 0.0f;
        float scale = 1.0f;
    };
    // A line of ASCII text, its capital letters `capHeight` units tall, centred on `centre`, with
    // `tracking` units added between letters. `letters` (optional, one per character) bends the
    // line. `pixelsPerUnit` is the painter's scale: the line's distances are sampled once at half
    // its resolution, from the font's outlines. An empty shape when the font is not loaded.
    Shape Line(std::string_view text, glm::vec2 centre, float capHeight, float pixelsPerUnit, float tracking = 0.0f,
               const std::vector<Letter>& letters = {}) const;

private:
    struct Face;
    std::unique_ptr<Face> face_;
};

// Runs job(0) .. job(count - 1) spread over the machine's cores (the calling thread works too)
// and returns once all are done; the first exception a job throws is rethrown then. Jobs paint
// into pictures of their own: they touch nothing shared, the sprite registry and the log
// included, so the caller registers what they made afterwards.
void PaintInParallel(std::size_t count, const std::function<void(std::size_t)>& job);

// An anti-aliased painter into an RGBA picture. Shapes are given in units; `pixelsPerUnit` maps
// them to pixels (a 100-unit design drawn at 144 pixels has 1.44). Everything is composited with
// "over"; the picture is kept premultiplied while painting and handed out with straight alpha.
class SpritePainter {
public:
    SpritePainter(int width, int height, float pixelsPerUnit = 1.0f);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float PixelsPerUnit() const { return scale_; }

    void Fill(const Shape& shape, const Paint& paint);
    // A line `width` units wide centred on the shape's edge.
    void Stroke(const Shape& shape, float width, const Paint& paint);
    // The shape moved by `offset` and blurred over `softness` units, for drop shadows and glows
    // (a gradient paint lies where the blurred shape lands).
    void Shadow(const Shape& shape, glm::vec2 offset, float softness, const Paint& paint);
    // Clears what lies under the shape (by its coverage).
    void Cut(const Shape& shape);
    // Another picture over this one, its top-left corner at `topLeft` units, scaled by `scale`
    // (sampled bilinearly), faded by `opacity`.
    void Draw(const engine::Sprite& sprite, glm::vec2 topLeft, float scale = 1.0f, float opacity = 1.0f);
    // The picture with straight alpha; `border` (left, bottom, right, top, pixels) for slicing.
    engine::Sprite ToSprite(glm::vec4 border = glm::vec4(0.0f)) const;
    std::shared_ptr<const engine::Sprite> Share(glm::vec4 border = glm::vec4(0.0f)) const {
        return std::make_shared<const engine::Sprite>(ToSprite(border));
    }

private:
    static constexpr int TILE = 8;
    // Composites `paint` (nullptr clears instead) over the box grown by `empty` units with the
    // coverage `ramp(distance(pixelCentre))`: none at `empty` units and beyond, full at `full` and
    // below. Tiles wholly on one side are decided by one distance.
    template <class Distance, class Ramp>
    void Composite(glm::vec2 min, glm::vec2 max, float empty, float full, const Paint* paint, Distance distance,
                   Ramp ramp);

    int width_, height_;
    float scale_;
    std::vector<glm::vec4> pixels_;
};
