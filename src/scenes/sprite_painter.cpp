/*
 * Paints anti-aliased pictures on the CPU from shapes held as signed distance functions, negative
 * inside, each with a bounding box. Fill, Stroke, Shadow and Cut hand Composite a distance and a
 * ramp; it turns them into coverage and blends a Paint over a canvas of premultiplied float
 * colours, so later calls lie over earlier ones. GlyphFont::Line flattens letters into segments,
 * samples their union on a grid and returns that as one more Shape. Positions are in units with y
 * down, times the painter's scale in pixels, and ToSprite makes straight-alpha bytes at the end.
 * PaintInParallel shares independent jobs among threads; the painter itself takes no lock, so no
 * two jobs may paint on the same one at once.
 */
#include "scenes/sprite_painter.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>

#include <glm/geometric.hpp>
#include <stb_truetype.h>

#ifdef __linux__
#include <sched.h>
#endif

#include "engine/platform/threads.h"

namespace {

constexpr float PI = 3.14159265358979f;
// Starts minimum searches and inside-out boxes, and is the distance given where there is nothing
// to measure. Real coordinates must stay below it.
constexpr float FAR = 1.0e6f;

float Radians(float degrees) { return degrees * PI / 180.0f; }

// The angle of `v` on the picture (y down), counter-clockwise from three o'clock, in 0..360.
float AngleOf(glm::vec2 v) {
    // Negating y turns the picture's downward axis into the upward one atan2 expects. Straight up,
    // (0, -1), gives 90; straight down gives -90, which the next line wraps to 270.
    float degrees = std::atan2(-v.y, v.x) * 180.0f / PI;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

// The point at `degrees` on the circle, on the picture.
glm::vec2 OnCircle(glm::vec2 centre, float radius, float degrees) {
    const float a = Radians(degrees);
    // The sine is negated for the same reason as in AngleOf, so the two undo each other: 90
    // degrees lands `radius` above the centre. Arc and Pie rely on that agreement between their
    // end points and their angle test.
    return centre + glm::vec2(std::cos(a), -std::sin(a)) * radius;
}

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float length2 = glm::dot(ba, ba);
    // h is how far along the segment the nearest point lies, held to 0..1 so that past either end
    // the distance is to that end. A segment of no length gives 0 and measures to `a`, which
    // avoids a division by zero and makes a capsule with equal ends a disc.
    const float h = length2 > 0.0f ? std::clamp(glm::dot(pa, ba) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(pa - ba * h);
}

// Turns `v` counter-clockwise on the picture.
glm::vec2 Turn(glm::vec2 v, float cosA, float sinA) { return {v.x * cosA + v.y * sinA, -v.x * sinA + v.y * cosA}; }

void BoundsOf(const std::vector<glm::vec2>& points, float grow, glm::vec2& min, glm::vec2& max) {
    // The box starts inside out so the first point sets both corners. With no points it stays
    // inside out, min above max.
    min = glm::vec2(FAR);
    max = glm::vec2(-FAR);
    for (glm::vec2 p : points) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    min -= glm::vec2(grow);
    max += glm::vec2(grow);
}

// Takes a distance in pixels and ramps linearly over the one pixel around the edge: -0.5 or less
// is fully covered, 0 is half, 0.25 is a quarter, and 0.5 or more is nothing.
float Coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

}  // namespace

// ---- shapes ---------------------------------------------------------------------------------

Shape Shape::Circle(glm::vec2 centre, float radius) {
    return Shape([=](glm::vec2 p) { return glm::length(p - centre) - radius; }, centre - glm::vec2(radius),
                 centre + glm::vec2(radius));
}

// Not an exact distance but a bound. Scaling by the smaller radius keeps the value from changing
// faster than the point moves, which Composite's tile test depends on. With radii (4, 2), a point
// 6 along x gives (1.5 - 1) * 2 = 1, though the edge is 2 away.
Shape Shape::Ellipse(glm::vec2 centre, glm::vec2 radii) {
    const float smaller = std::min(radii.x, radii.y);
    return Shape([=](glm::vec2 p) { return (glm::length((p - centre) / radii) - 1.0f) * smaller; }, centre - radii,
                 centre + radii);
}

Shape Shape::Ring(glm::vec2 centre, float radius, float thickness) {
    // The band lies half inside and half outside `radius`: radius 5 with thickness 2 covers 4 to
    // 6, and the bounds reach out to 6.
    const float half = thickness * 0.5f;
    return Shape([=](glm::vec2 p) { return std::abs(glm::length(p - centre) - radius) - half; },
                 centre - glm::vec2(radius + half), centre + glm::vec2(radius + half));
}

Shape Shape::Rect(glm::vec2 min, glm::vec2 max, float cornerRadius) {
    const glm::vec2 centre = (min + max) * 0.5f;
    const glm::vec2 half = (max - min) * 0.5f;
    // A corner radius past half the shorter side would make the corner circles overlap, so it
    // stops there and the short ends become half circles. `min` must not exceed `max`, or the
    // upper limit given to the clamp falls below zero.
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    return Shape(
        [=](glm::vec2 p) {
            // q measures from the corner circle's centre, folded into one quadrant by abs. The
            // first term below counts outside the inner box, the second inside it. For a 10 by 6
            // box with radius 1, a point 7 right of the centre has q = (3, -2) and gives 3 + 0 - 1
            // = 2; the centre has q = (-4, -2) and gives 0 - 2 - 1 = -3.
            const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
            return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        min, max);
}

Shape Shape::Capsule(glm::vec2 from, glm::vec2 to, float radius) {
    return Shape([=](glm::vec2 p) { return SegmentDistance(p, from, to) - radius; },
                 glm::min(from, to) - glm::vec2(radius), glm::max(from, to) + glm::vec2(radius));
}

Shape Shape::Polyline(std::vector<glm::vec2> points, float radius) {
    glm::vec2 min, max;
    // Must come before the closure below takes `points` by move, which would leave nothing to
    // measure.
    BoundsOf(points, radius, min, max);
    return Shape(
        [points = std::move(points), radius](glm::vec2 p) {
            // The nearest segment wins, so joints and ends come out round. A single point has no
            // segment and is handled apart as a dot; an empty list keeps FAR and draws nothing.
            float best = FAR;
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                best = std::min(best, SegmentDistance(p, points[i], points[i + 1]));
            if (points.size() == 1) best = glm::length(p - points[0]);
            return best - radius;
        },
        min, max);
}

Shape Shape::Polygon(std::vector<glm::vec2> points) {
    glm::vec2 min, max;
    BoundsOf(points, 0.0f, min, max);
    // Each edge from corner i back to corner i - 1, with its squared length's inverse.
    struct Edge {
        glm::vec2 from, along;
        float inverseLength2;
    };
    std::vector<Edge> edges;
    // j trails i by one and starts at the last corner, so the first edge closes the outline and
    // the caller need not repeat a corner. With no points, j wraps round but the loop never runs,
    // so it is not used.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i, ++i) {
        const glm::vec2 e = points[j] - points[i];
        const float length2 = glm::dot(e, e);
        // The inverse is worked out once here because the closure runs for every sample. Two equal
        // corners store 0, which makes the clamp below measure to the corner itself.
        edges.push_back({points[i], e, length2 > 0.0f ? 1.0f / length2 : 0.0f});
    }
    return Shape(
        [edges = std::move(edges)](glm::vec2 p) {
            float d = FAR;
            float sign = 1.0f;
            for (const Edge& edge : edges) {
                const glm::vec2 w = p - edge.from;
                const glm::vec2 b =
                    w - edge.along * std::clamp(glm::dot(w, edge.along) * edge.inverseLength2, 0.0f, 1.0f);
                // Kept squared inside the loop, so one square root at the end is enough.
                d = std::min(d, glm::dot(b, b));
                const bool c1 = p.y >= edge.from.y;
                const bool c2 = p.y < edge.from.y + edge.along.y;
                const bool c3 = edge.along.x * w.y > edge.along.y * w.x;
                // Flips the sign for each edge crossed by a level ray from p, whichever way the
                // edge runs, so the winding order of the corners does not matter and regions
                // crossed twice count as outside. One end of the edge is tested with >= and the
                // other with <, so a corner shared by two edges at the ray's height is not counted
                // twice.
                if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
            }
            return sign * std::sqrt(d);
        },
        min, max);
}

Shape Shape::Arc(glm::vec2 centre, float radius, float thickness, float fromDegrees, float toDegrees) {
    const float half = thickness * 0.5f;
    float span = toDegrees - fromDegrees;
    while (span < 0.0f) span += 360.0f;
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again to land in
    // 0..360: -90 becomes 270. AngleOf uses the same range, so one added turn is enough in the
    // closure.
    const float start = std::fmod(std::fmod(fromDegrees, 360.0f) + 360.0f, 360.0f);
    const glm::vec2 capA = OnCircle(centre, radius, fromDegrees);
    const glm::vec2 capB = OnCircle(centre, radius, fromDegrees + span);
    return Shape(
        [=](glm::vec2 p) {
            const glm::vec2 v = p - centre;
            // Degrees travelled counter-clockwise from the start. From 350 to 10 the span is -340
            // + 360 = 20, and a point at 5 degrees is 5 - 350 + 360 = 15 along, so it lies within
            // the arc.
            float along = AngleOf(v) - start;
            if (along < 0.0f) along += 360.0f;
            if (along <= span) return std::abs(glm::length(v) - radius) - half;
            // Past the ends the nearest part is one of the two end points, and taking off `half`
            // gives each a round cap. The caps therefore reach beyond the angles asked for.
            return std::min(glm::length(p - capA), glm::length(p - capB)) - half;
        },
        centre - glm::vec2(radius + half), centre + glm::vec2(radius + half));
}

Shape Shape::Pie(glm::vec2 centre, float radius, float fromDegrees, float toDegrees) {
    float span = toDegrees - fromDegrees;
    while (span < 0.0f) span += 360.0f;
    const float start = std::fmod(std::fmod(fromDegrees, 360.0f) + 360.0f, 360.0f);
    const glm::vec2 endA = OnCircle(centre, radius, fromDegrees);
    const glm::vec2 endB = OnCircle(centre, radius, fromDegrees + span);
    return Shape(
        [=](glm::vec2 p) {
            const glm::vec2 v = p - centre;
            // Distance to the two straight sides. Beyond the wedge's angles it is the whole
            // answer, since the nearest part of the slice is then on a side.
            const float sides = std::min(SegmentDistance(p, centre, endA), SegmentDistance(p, centre, endB));
            float along = AngleOf(v) - start;
            if (along < 0.0f) along += 360.0f;
            if (along > span) return sides;
            const float length = glm::length(v);
            // Within the angles, a point past the rim is measured to the rim. Inside, the nearer
            // of rim and sides counts, negated: with radius 10, a point 7 from the centre and 2
            // from a side gives -min(3, 2) = -2.
            return length > radius ? length - radius : -std::min(radius - length, sides);
        },
        centre - glm::vec2(radius), centre + glm::vec2(radius));
}

Shape Shape::Star(glm::vec2 centre, float outerRadius, float innerRadius, int points, float degrees) {
    std::vector<glm::vec2> corners;
    // Tips and notches alternate, 180 / points degrees apart, starting with a tip at `degrees`.
    // Five points give ten corners 36 degrees apart, and 90 puts the first tip straight up.
    for (int i = 0; i < points * 2; ++i)
        corners.push_back(OnCircle(centre, i % 2 == 0 ? outerRadius : innerRadius,
                                   degrees + 180.0f * static_cast<float>(i) / static_cast<float>(points)));
    return Polygon(std::move(corners));
}

Shape Shape::Grown(float amount) const {
    // A positive amount moves the edge outward and a negative one inward. When shrinking, the
    // bounds stay as they were: too large a box costs time only, while too small a one would cut
    // the shape off.
    return Shape([d = distance_, amount](glm::vec2 p) { return d(p) - amount; },
                 min_ - glm::vec2(std::max(amount, 0.0f)), max_ + glm::vec2(std::max(amount, 0.0f)));
}

Shape Shape::Outline(float width) const {
    const float half = width * 0.5f;
    // The absolute value makes both sides of the old edge positive, so what remains is a band
    // `width` wide centred on that edge, and the old inside becomes hollow.
    return Shape([d = distance_, half](glm::vec2 p) { return std::abs(d(p)) - half; }, min_ - glm::vec2(half),
                 max_ + glm::vec2(half));
}

Shape Shape::Moved(glm::vec2 offset) const {
    // The shape's own function stays in its old place, so the point is moved back by `offset`
    // before it is asked.
    return Shape([d = distance_, offset](glm::vec2 p) { return d(p - offset); }, min_ + offset, max_ + offset);
}

Shape Shape::Rotated(glm::vec2 pivot, float degrees) const {
    const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
    glm::vec2 min(FAR), max(-FAR);
    // All four corners are turned, because after a turn any of them can be the outermost. The new
    // box encloses the turned old one and so can be loose: a 2 by 2 box turned by 45 degrees needs
    // about 2.83 each way.
    for (glm::vec2 corner : {min_, max_, glm::vec2(min_.x, max_.y), glm::vec2(max_.x, min_.y)}) {
        const glm::vec2 turned = pivot + Turn(corner - pivot, c, s);
        min = glm::min(min, turned);
        max = glm::max(max, turned);
    }
    // Sampling turns the point back the other way.
    return Shape([d = distance_, pivot, c, s](glm::vec2 p) { return d(pivot + Turn(p - pivot, c, -s)); }, min, max);
}

Shape Shape::Scaled(glm::vec2 pivot, float factor) const {
    // The point is shrunk towards the pivot to ask the original, and the answer is scaled back
    // into picture units. With factor 2 and a circle of radius 2 at the pivot, a point 6 away is
    // asked at 3, gives 1 and returns 2, which is 6 - 4. The factor must be above zero: it divides
    // here, and a negative one would swap the bounds.
    return Shape([d = distance_, pivot, factor](glm::vec2 p) { return d(pivot + (p - pivot) / factor) * factor; },
                 pivot + (min_ - pivot) * factor, pivot + (max_ - pivot) * factor);
}

Shape operator|(const Shape& a, const Shape& b) {
    return Shape([a = a.distance_, b = b.distance_](glm::vec2 p) { return std::min(a(p), b(p)); },
                 glm::min(a.min_, b.min_), glm::max(a.max_, b.max_));
}

Shape operator&(const Shape& a, const Shape& b) {
    // A point is inside only if both distances are negative, so the larger decides. Shapes well
    // apart give bounds with min above max, for which Composite's loops do not run.
    return Shape([a = a.distance_, b = b.distance_](glm::vec2 p) { return std::max(a(p), b(p)); },
                 glm::max(a.min_, b.min_), glm::min(a.max_, b.max_));
}

Shape operator-(const Shape& a, const Shape& b) {
    // Negating b's distance turns its inside out, so the result is what is in a and not in b.
    // Cutting cannot enlarge a, so a's bounds still hold.
    return Shape([a = a.distance_, b = b.distance_](glm::vec2 p) { return std::max(a(p), -b(p)); }, a.min_, a.max_);
}

// ---- paints ---------------------------------------------------------------------------------

Paint Paint::Vertical(const engine::Color& top, const engine::Color& bottom, float topY, float bottomY) {
    Paint paint;
    paint.kind = Kind::Vertical;
    paint.from = top;
    paint.to = bottom;
    paint.a = {0.0f, topY};
    paint.b = {0.0f, bottomY};
    return paint;
}

Paint Paint::Radial(const engine::Color& inner, const engine::Color& outer, glm::vec2 centre, float radius,
                    float innerRadius) {
    Paint paint;
    paint.kind = Kind::Radial;
    paint.from = inner;
    paint.to = outer;
    paint.a = centre;
    // b holds two radii here, not a point: x is where `to` is reached and y is where `from` ends.
    // For Vertical, a and b hold the two heights in their y parts.
    paint.b = {radius, std::clamp(innerRadius, 0.0f, radius)};
    return paint;
}

engine::Color Paint::At(glm::vec2 point) const {
    float t = 0.0f;
    switch (kind) {
        case Kind::Solid: return from;
        case Kind::Vertical: t = b.y != a.y ? (point.y - a.y) / (b.y - a.y) : 0.0f; break;
        // With radius 10 and inner radius 4, a point 7 from the centre is (7 - 4) / (10 - 4) = 0.5
        // of the way. Equal radii would divide by zero, so they give `from` throughout. The clamp
        // after the switch holds the end colours beyond the range.
        case Kind::Radial: t = b.x > b.y ? (glm::length(point - a) - b.y) / (b.x - b.y) : 0.0f; break;
    }
    return engine::Color::LerpUnclamped(from, to, std::clamp(t, 0.0f, 1.0f));
}

// ---- letters --------------------------------------------------------------------------------

struct GlyphFont::Face {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

GlyphFont::GlyphFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    // Opening at the end lets tellg give the size. Any failure, here or below, returns with face_
    // unset instead of throwing, and Line then gives an empty shape.
    if (!in) return;
    auto face = std::make_unique<Face>();
    face->data.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(face->data.data()), static_cast<std::streamsize>(face->data.size()));
    if (!in || face->data.empty() ||
        !stbtt_InitFont(&face->info, face->data.data(), stbtt_GetFontOffsetForIndex(face->data.data(), 0)))
        return;
    face_ = std::move(face);
}

// Defined after Face, so the type is complete where the owned one is destroyed.
GlyphFont::~GlyphFont() = default;

namespace {

// A distance field sampled on a grid, read back bilinearly. Beyond the grid the distance keeps
// growing, so outlines and shadows of what lies near its edge end cleanly.
struct Field {
    int width = 0, height = 0;
    glm::vec2 origin{0.0f};  // the first sample, units
    float cell = 1.0f;       // units between samples
    std::vector<float> distance;

    // Needs at least two samples each way, which SampleUnion provides, because it always reads a
    // neighbour to the right and below.
    float Sample(glm::vec2 p) const {
        const glm::vec2 g = (p - origin) * (1.0f / cell);
        const float gx = std::clamp(g.x, 0.0f, static_cast<float>(width - 1));
        const float gy = std::clamp(g.y, 0.0f, static_cast<float>(height - 1));
        // Stopping at width - 2 keeps that neighbour in the grid. On the last column x0 steps back
        // by one and fx becomes 1, which reads the last sample exactly.
        const int x0 = std::min(static_cast<int>(gx), width - 2), y0 = std::min(static_cast<int>(gy), height - 2);
        const float fx = gx - static_cast<float>(x0), fy = gy - static_cast<float>(y0);
        const float* row = &distance[static_cast<std::size_t>(y0) * width + x0];
        const float top = row[0] + (row[1] - row[0]) * fx;
        const float bottom = row[width] + (row[width + 1] - row[width]) * fx;
        const float inside = top + (bottom - top) * fy;
        // Off the grid, the value at the nearest border point is increased by the way from there
        // to p, turned from cells back into units.
        return gx == g.x && gy == g.y ? inside : inside + glm::length(g - glm::vec2(gx, gy)) * cell;
    }
};

// One letter's outline as straight segments on the picture, for exact distances.
struct LetterOutline {
    std::vector<glm::vec2> from, along;
    std::vector<float> inverseLength2;
    glm::vec2 min{FAR}, max{-FAR};
    float turn = 0.0f;  // twice the signed area: its sign tells which side of the segments is inside

    void Add(glm::vec2 a, glm::vec2 b) {
        const glm::vec2 e = b - a;
        const float length2 = glm::dot(e, e);
        // A segment with no length has no direction and no inverse, so it is dropped. This also
        // absorbs the closing step of a contour that already ends where it began.
        if (length2 <= 0.0f) return;
        from.push_back(a);
        along.push_back(e);
        inverseLength2.push_back(1.0f / length2);
        min = glm::min(min, glm::min(a, b));
        max = glm::max(max, glm::max(a, b));
        // The sum means an area only if every contour is closed, which Flatten sees to. The square
        // (0,0), (4,0), (4,4), (0,4) adds 0 + 16 + 16 + 0 = 32, twice its area.
        turn += a.x * b.y - b.x * a.y;
    }

    float SquaredDistance(std::size_t i, glm::vec2 p) const {
        const glm::vec2 w = p - from[i];
        const float t = std::clamp(glm::dot(w, along[i]) * inverseLength2[i], 0.0f, 1.0f);
        const glm::vec2 d = w - along[i] * t;
        return glm::dot(d, d);
    }

    // How far p is off the segment's line, signed, squared by the segment's length.
    float Side(std::size_t i, glm::vec2 p) const {
        const glm::vec2 w = p - from[i];
        return along[i].x * w.y - along[i].y * w.x;
    }

    // The signed distance over the segments listed: the nearest one tells the side (TrueType
    // keeps the inside on one side of every contour, holes included). When two segments meet
    // nearest at a shared corner, the one whose line lies farther from p tells it right.
    float Distance(glm::vec2 p, const std::uint32_t* candidates, std::size_t count) const {
        // `best` is squared. At least one candidate is required, since the first is read before
        // the loop.
        float best = FAR;
        std::size_t nearest = candidates[0];
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = candidates[k];
            const float d = SquaredDistance(i, p);
            // Two segments sharing a corner can differ by rounding alone, so nearly equal
            // distances count as a tie, with a small fixed part for when `best` is close to zero.
            const float tie = best * 1e-4f + 1e-12f;
            if (d < best - tie) {
                best = d;
                nearest = i;
            } else if (d <= best + tie) {
                const float sideNow = Side(i, p), sideBest = Side(nearest, p);
                // Side squared over the length squared is the squared distance to the endless line
                // through the segment, which makes the two comparable whatever their lengths.
                // `best` keeps the smaller distance even if the other segment decides the side.
                if (sideNow * sideNow * inverseLength2[i] > sideBest * sideBest * inverseLength2[nearest]) nearest = i;
                best = std::min(best, d);
            }
        }
        // Multiplying by `turn` makes the test independent of the contours' direction, which a
        // mirrored y reverses. In the square above, (2, 1) has Side 4 * 1 = 4 to the top edge and
        // turn is 32, so the point is inside at -1.
        return Side(nearest, p) * turn > 0.0f ? -std::sqrt(best) : std::sqrt(best);
    }
};

// Where each letter's pen stands on the baseline, from the line's start, and the line's width.
std::vector<float> PenPositions(const stbtt_fontinfo& info, std::string_view text, float unitsPerFont, float tracking,
                                float& lineWidth) {
    std::vector<float> pens;
    float pen = 0.0f;
    // Each byte is taken as one codepoint from 0 to 255. The cast keeps bytes above 127 from
    // turning negative.
    for (std::size_t i = 0; i < text.size(); ++i) {
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&info, static_cast<unsigned char>(text[i]), &advance, &bearing);
        pens.push_back(pen);
        pen += static_cast<float>(advance) * unitsPerFont + tracking;
        if (i + 1 < text.size())
            pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<unsigned char>(text[i]),
                                                                    static_cast<unsigned char>(text[i + 1]))) *
                   unitsPerFont;
    }
    // Tracking was added after the last letter as well; taking it off again keeps the line centred
    // on its letters.
    lineWidth = pen - tracking;
    return pens;
}

// Where a point of the font's letter lands on the picture: scaled from font units, the letter
// nudged, turned about its centre and scaled as its Letter says.
struct LetterPlacement {
    glm::vec2 placed, pivot;
    float unitsPerFont, scale, cosA, sinA;

    glm::vec2 At(float x, float y) const {
        // Font y points up and picture y down, hence the minus. The pivot itself maps exactly to
        // `placed`, whatever the scale and turn.
        const glm::vec2 local{x * unitsPerFont, -y * unitsPerFont};
        return placed + Turn((local - pivot) * scale, cosA, sinA);
    }
};

// The letter's contours, flattened and placed: lines as they are, curves as short straight steps,
// well under a pixel off the true curve.
LetterOutline Flatten(const stbtt_vertex* vertices, int count, const LetterPlacement& place) {
    LetterOutline outline;
    glm::vec2 first{0.0f}, last{0.0f};
    glm::vec2 lastFont{0.0f};
    bool open = false;
    for (int v = 0; v < count; ++v) {
        const stbtt_vertex& vertex = vertices[v];
        const glm::vec2 to{static_cast<float>(vertex.x), static_cast<float>(vertex.y)};
        if (vertex.type == STBTT_vmove) {
            // A move starts a new contour, so the one before it is closed first; the last contour
            // is closed after the loop.
            if (open) outline.Add(last, first);
            first = last = place.At(to.x, to.y);
            open = true;
        } else if (vertex.type == STBTT_vline) {
            const glm::vec2 next = place.At(to.x, to.y);
            outline.Add(last, next);
            last = next;
        } else {
            const glm::vec2 c0{static_cast<float>(vertex.cx), static_cast<float>(vertex.cy)};
            const glm::vec2 c1{static_cast<float>(vertex.cx1), static_cast<float>(vertex.cy1)};
            const int steps = vertex.type == STBTT_vcubic ? 8 : 6;
            for (int k = 1; k <= steps; ++k) {
                const float t = static_cast<float>(k) / static_cast<float>(steps), u = 1.0f - t;
                // Curves are evaluated in font units and each point is then placed, so the
                // previous end must also be kept unplaced, in lastFont. `last` holds the same
                // point on the picture.
                const glm::vec2 q = vertex.type == STBTT_vcubic ? u * u * u * lastFont + 3.0f * u * u * t * c0 +
                                                                      3.0f * u * t * t * c1 + t * t * t * to
                                                                : u * u * lastFont + 2.0f * u * t * c0 + t * t * to;
                const glm::vec2 next = place.At(q.x, q.y);
                outline.Add(last, next);
                last = next;
            }
        }
        lastFont = to;
    }
    if (open) outline.Add(last, first);
    return outline;
}

// The letters' union as a distance field over their bounds (`min` .. `max`) grown by `reach`,
// one sample per `cell`; distances past `reach` are left at `reach`. Block by block: only the
// segments that can be nearest to some sample of the block (within the block's span of the
// nearest to its middle) are tried for each sample.
std::shared_ptr<Field> SampleUnion(const std::vector<LetterOutline>& outlines, glm::vec2 min, glm::vec2 max, float cell,
                                   float reach) {
    auto field = std::make_shared<Field>();
    field->cell = cell;
    field->origin = min - glm::vec2(reach);
    const glm::vec2 span = max - min + glm::vec2(2.0f * reach);
    // One sample more than the cells needed, so the last lies on or past the far edge: a span of
    // 10 with cells of 0.5 gives 20 + 1 = 21. The minimum of 2 is what Field::Sample needs.
    field->width = std::max(2, static_cast<int>(std::ceil(span.x / field->cell)) + 1);
    field->height = std::max(2, static_cast<int>(std::ceil(span.y / field->cell)) + 1);
    // Starting at `reach` lets each letter lower the samples by a minimum, which forms the union
    // and leaves blocks no letter comes near as they are.
    field->distance.assign(static_cast<std::size_t>(field->width) * field->height, reach);
    constexpr int BLOCK = 4;
    const float blockReach = static_cast<float>(BLOCK) * 0.7072f * field->cell;
    std::vector<std::uint32_t> candidates;
    std::vector<float> distances;
    for (int by = 0; by < field->height; by += BLOCK)
        for (int bx = 0; bx < field->width; bx += BLOCK) {
            const int bx1 = std::min(bx + BLOCK, field->width), by1 = std::min(by + BLOCK, field->height);
            const glm::vec2 middle =
                field->origin +
                glm::vec2(static_cast<float>(bx + bx1 - 1), static_cast<float>(by + by1 - 1)) * 0.5f * field->cell;
            for (const LetterOutline& outline : outlines) {
                const glm::vec2 outside =
                    glm::max(glm::max(outline.min - middle, middle - outline.max), glm::vec2(0.0f));
                // A cheap test against the letter's box, made before any segment is measured: if
                // even the block's closest corner would be `reach` or more away, the letter cannot
                // change it.
                if (glm::length(outside) - blockReach >= reach) continue;
                distances.resize(outline.from.size());
                float nearest = FAR;
                for (std::size_t i = 0; i < outline.from.size(); ++i) {
                    distances[i] = std::sqrt(outline.SquaredDistance(i, middle));
                    nearest = std::min(nearest, distances[i]);
                }
                if (nearest - blockReach >= reach) continue;
                candidates.clear();
                // From the middle to a sample is at most blockReach. The segment nearest to the
                // middle is thus within nearest + blockReach of the sample, and any that beats it
                // there is within nearest + 2 * blockReach of the middle. The nearest one always
                // passes, so the list given to Distance is never empty.
                for (std::size_t i = 0; i < outline.from.size(); ++i)
                    if (distances[i] <= nearest + 2.0f * blockReach)
                        candidates.push_back(static_cast<std::uint32_t>(i));
                for (int y = by; y < by1; ++y)
                    for (int x = bx; x < bx1; ++x) {
                        const glm::vec2 p =
                            field->origin + glm::vec2(static_cast<float>(x), static_cast<float>(y)) * field->cell;
                        float& d = field->distance[static_cast<std::size_t>(y) * field->width + x];
                        d = std::min(d, std::max(outline.Distance(p, candidates.data(), candidates.size()), -reach));
                    }
            }
        }
    return field;
}

}  // namespace

Shape GlyphFont::Line(std::string_view text, glm::vec2 centre, float capHeight, float pixelsPerUnit, float tracking,
                      const std::vector<Letter>& letters) const {
    if (!face_ || text.empty()) return Shape([](glm::vec2) { return FAR; }, centre, centre);
    const stbtt_fontinfo& info = face_->info;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    // Sized by the height of a capital H, so capHeight 10 with an H of 1400 font units gives 10 /
    // 1400 units each. The lower limit of 1 avoids a division by zero if the H has no height.
    const float unitsPerFont = capHeight / static_cast<float>(std::max(1, y1 - y0));

    // Pen positions first, so the line can be centred.
    float lineWidth = 0.0f;
    const std::vector<float> pens = PenPositions(info, text, unitsPerFont, tracking, lineWidth);
    // The baseline is half a capital below the centre: with capHeight 10 and centre y 50 it lies
    // at 55 and capitals reach up to 45.
    const glm::vec2 start{centre.x - lineWidth * 0.5f, centre.y + capHeight * 0.5f};  // pen on the baseline

    // Every letter's outline, flattened, placed and turned on the picture.
    std::vector<LetterOutline> outlines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int codepoint = static_cast<unsigned char>(text[i]);
        stbtt_vertex* vertices = nullptr;
        const int count = stbtt_GetCodepointShape(&info, codepoint, &vertices);
        if (count <= 0) continue;  // a space
        stbtt_GetCodepointBox(&info, codepoint, &x0, &y0, &x1, &y1);
        // Letters turn and scale about the middle of their own box sideways but half a capital's
        // height upwards, so low and tall letters share one axis along the line.
        const glm::vec2 pivot{static_cast<float>(x0 + x1) * 0.5f * unitsPerFont, -capHeight * 0.5f};
        // A list shorter than the text is fine: the letters beyond it get the default Letter.
        const Letter letter = i < letters.size() ? letters[i] : Letter{};
        const LetterPlacement place{start + glm::vec2(pens[i], 0.0f) + pivot + letter.offset,
                                    pivot,
                                    unitsPerFont,
                                    letter.scale,
                                    std::cos(Radians(letter.degrees)),
                                    std::sin(Radians(letter.degrees))};
        LetterOutline outline = Flatten(vertices, count, place);
        // The vertices belong to the caller and must be given back, but only after Flatten has
        // read them. The outline holds its own points.
        stbtt_FreeShape(&info, vertices);
        if (!outline.from.empty()) outlines.push_back(std::move(outline));
    }
    if (outlines.empty()) return Shape([](glm::vec2) { return FAR; }, centre, centre);

    // The letters' union, sampled once at half the picture's resolution: every layer of a title
    // reads that grid, and distances past `reach` (outlines and shadows reach no farther) are
    // never needed exactly.
    const float reach = capHeight * 0.3f;
    glm::vec2 min(FAR), max(-FAR);
    for (const LetterOutline& outline : outlines) {
        min = glm::min(min, outline.min);
        max = glm::max(max, outline.max);
    }
    // Two pixels per cell. The closure holds the grid by shared pointer, so copies of the shape
    // read the same samples and keep them alive.
    std::shared_ptr<const Field> field = SampleUnion(outlines, min, max, 2.0f / std::max(pixelsPerUnit, 1e-3f), reach);
    return Shape([field](glm::vec2 p) { return field->Sample(p); }, min, max);
}

// ---- painting in parallel -----------------------------------------------------------------

namespace {

// The cores this process may run on (fewer than the machine's when it is pinned to some); one
// where the build has no threads, so everything paints in line.
std::size_t UsableCores() {
    if constexpr (!engine::HAS_THREADS) return 1;
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. On
    // Linux this is reached only if asking for the affinity fails.
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void PaintInParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
    // Worked out at the first call and kept, so later changes to the process's affinity are not
    // noticed.
    static const std::size_t cores = UsableCores();
    // No more workers than jobs: 3 jobs on 16 cores use 3, the caller and two threads. With one
    // core no thread is started and the jobs run in order on the caller.
    const std::size_t workers = std::min(count, std::min<std::size_t>(cores, 8));
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        // The atomic counter gives each index to exactly one worker, and a free worker takes the
        // next, so slow jobs do not hold up the rest. Jobs can run at the same time and finish in
        // any order, so they must not write to shared data unguarded.
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (...) {
                // An exception leaving a thread would end the program, so it is caught here. Only
                // the first is kept, and the remaining jobs still run.
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < workers; ++i) threads.emplace_back(work);
    work();
    // `work` refers to locals of this function, so every thread must end before it returns.
    // Joining also makes it sound to read `failure` below without the lock.
    for (std::thread& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

// ---- the painter ----------------------------------------------------------------------------

SpritePainter::SpritePainter(int width, int height, float pixelsPerUnit)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(pixelsPerUnit),
      pixels_(static_cast<std::size_t>(width_) * height_, glm::vec4(0.0f)) {}

// Distances of `empty` or more leave pixels alone, those of `full` or less cover them entirely,
// and `ramp` gives the coverage between. A null paint erases instead of colouring. `distance` must
// not change faster than the point moves, apart from the slack below, or tiles would be misjudged.
template <class Distance, class Ramp>
void SpritePainter::Composite(glm::vec2 min, glm::vec2 max, float empty, float full, const Paint* paint,
                              Distance distance, Ramp ramp) {
    // The bounds grow by `empty` because coverage begins that far outside the edge, and are then
    // cut to the canvas. Shapes wholly off it leave an empty range and the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor((min.x - empty) * scale_)));
    const int y0 = std::max(0, static_cast<int>(std::floor((min.y - empty) * scale_)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil((max.x + empty) * scale_)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil((max.y + empty) * scale_)));
    const float inverse = 1.0f / scale_;
    // Shapes are never farther from their edge than their distance says, so one sample in the
    // middle of a tile tells whether the whole tile is clear of the edge. A little slack covers
    // the letters' interpolated fields.
    const float tileReach = static_cast<float>(TILE) * 0.7072f * inverse * 1.25f;
    // Solid and vertical paints keep one colour along a row.
    const bool perPixel = paint && paint->kind == Paint::Kind::Radial;
    // Alpha is clamped so the weight 1 - a in the blend stays within 0..1.
    const auto premultiplied = [](const engine::Color& c) {
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        return glm::vec4(c.r * a, c.g * a, c.b * a, a);
    };
    const float quadReach = 0.7072f * inverse * 1.25f;  // a 2 x 2 block from its middle
    const auto blend = [&](glm::vec4& pixel, glm::vec2 p, float coverage, const glm::vec4& rowColor) {
        if (!paint) {
            pixel *= 1.0f - coverage;
            return;
        }
        // The usual "over" blend for premultiplied colour, with coverage scaling colour and alpha
        // alike. Opaque red at half coverage on a clear pixel leaves (0.5, 0, 0, 0.5).
        const glm::vec4 source = (perPixel ? premultiplied(paint->At(p)) : rowColor) * coverage;
        pixel = source + pixel * (1.0f - source.w);
    };
    for (int ty = y0; ty < y1; ty += TILE)
        for (int tx = x0; tx < x1; tx += TILE) {
            const int tx1 = std::min(tx + TILE, x1), ty1 = std::min(ty + TILE, y1);
            const glm::vec2 middle{static_cast<float>(tx + TILE / 2) * inverse,
                                   static_cast<float>(ty + TILE / 2) * inverse};
            const float d = distance(middle);
            // With a tileReach of 7 and `empty` at 0.5, a d of 8 means no pixel of the tile is
            // nearer than 1, so the tile is skipped. The test below does the same for the inside,
            // and only tiles on the edge go on to finer steps.
            if (d - tileReach >= empty) continue;
            if (d + tileReach <= full) {
                // Wholly inside: the paint alone.
                for (int y = ty; y < ty1; ++y) {
                    glm::vec4* row = &pixels_[static_cast<std::size_t>(y) * width_];
                    const float py = (static_cast<float>(y) + 0.5f) * inverse;
                    if (!paint) {
                        std::fill(row + tx, row + tx1, glm::vec4(0.0f));
                    } else if (perPixel) {
                        for (int x = tx; x < tx1; ++x)
                            blend(row[x], {(static_cast<float>(x) + 0.5f) * inverse, py}, 1.0f, {});
                    } else {
                        const glm::vec4 rowColor = premultiplied(paint->At({0.0f, py}));
                        // An opaque colour hides what is below it, so the row can be overwritten
                        // without reading it; the result equals the blend.
                        if (rowColor.w >= 1.0f) {
                            std::fill(row + tx, row + tx1, rowColor);
                        } else {
                            for (int x = tx; x < tx1; ++x) row[x] = rowColor + row[x] * (1.0f - rowColor.w);
                        }
                    }
                }
                continue;
            }
            // On the edge: two by two, then pixel by pixel where the edge passes.
            for (int qy = ty; qy < ty1; qy += 2)
                for (int qx = tx; qx < tx1; qx += 2) {
                    const int qx1 = std::min(qx + 2, tx1), qy1 = std::min(qy + 2, ty1);
                    // Sampled at the corner shared by the four pixels. A block cut short at the
                    // tile's end keeps the same sample, since its remaining pixels still lie
                    // within quadReach.
                    const float dq =
                        distance({static_cast<float>(qx + 1) * inverse, static_cast<float>(qy + 1) * inverse});
                    if (dq - quadReach >= empty) continue;
                    const bool inside = dq + quadReach <= full;
                    for (int y = qy; y < qy1; ++y) {
                        glm::vec4* row = &pixels_[static_cast<std::size_t>(y) * width_];
                        const float py = (static_cast<float>(y) + 0.5f) * inverse;
                        const glm::vec4 rowColor =
                            paint && !perPixel ? premultiplied(paint->At({0.0f, py})) : glm::vec4(0.0f);
                        for (int x = qx; x < qx1; ++x) {
                            const glm::vec2 p{(static_cast<float>(x) + 0.5f) * inverse, py};
                            const float coverage = inside ? 1.0f : std::min(ramp(distance(p)), 1.0f);
                            if (coverage > 0.0f) blend(row[x], p, coverage, rowColor);
                        }
                    }
                }
        }
}

// Coverage runs out half a pixel either side of the edge, so `empty` and `full` are that distance
// in units. At scale 2 they are 0.25 and -0.25, and a pixel 0.1 outside gets 0.5 - 0.2 = 0.3.
void SpritePainter::Fill(const Shape& shape, const Paint& paint) {
    const float scale = scale_, half = 0.5f / scale_;
    Composite(
        shape.Min(), shape.Max(), half, -half, &paint, [&shape](glm::vec2 p) { return shape(p); },
        [scale](float d) { return Coverage(d * scale); });
}

void SpritePainter::Stroke(const Shape& shape, float width, const Paint& paint) {
    const float scale = scale_, half = 0.5f / scale_, halfWidth = width * 0.5f;
    Composite(
        shape.Min() - glm::vec2(halfWidth), shape.Max() + glm::vec2(halfWidth), half, -half, &paint,
        [&shape, halfWidth](glm::vec2 p) { return std::abs(shape(p)) - halfWidth; },
        [scale](float d) { return Coverage(d * scale); });
}

void SpritePainter::Shadow(const Shape& shape, glm::vec2 offset, float softness, const Paint& paint) {
    // At least a pixel of blur, so even a hard shadow has a smooth edge.
    const float soft = std::max(softness, 0.5f / scale_);
    Composite(
        shape.Min() + offset, shape.Max() + offset, soft, -soft, &paint,
        [&shape, offset](glm::vec2 p) { return shape(p - offset); },
        [soft](float d) {
            // A smooth step in place of Fill's straight ramp, level at both ends so the blur has
            // no visible rim. With soft 2, d = 1 gives t = 0.25 and coverage 0.0625 * 2.5, about
            // 0.16; d = 0 gives 0.5.
            const float t = std::clamp(0.5f - d / (2.0f * soft), 0.0f, 1.0f);
            return t * t * (3.0f - 2.0f * t);
        });
}

// The null paint makes Composite scale pixels down by the coverage, so the shape becomes a clear
// hole with a smooth edge. It affects only what is already painted.
void SpritePainter::Cut(const Shape& shape) {
    const float scale = scale_, half = 0.5f / scale_;
    Composite(
        shape.Min(), shape.Max(), half, -half, nullptr, [&shape](glm::vec2 p) { return shape(p); },
        [scale](float d) { return Coverage(d * scale); });
}

// `topLeft` is in units like the shapes, but `scale` is canvas pixels per texel of the sprite, so
// the drawn size does not depend on the painter's own scale.
void SpritePainter::Draw(const engine::Sprite& sprite, glm::vec2 topLeft, float scale, float opacity) {
    if (sprite.width <= 0 || sprite.height <= 0 || scale <= 0.0f) return;
    // The picture premultiplied, with a clear frame one texel wide so its edge stays smooth.
    const int sw = sprite.width + 2, sh = sprite.height + 2;
    std::vector<glm::vec4> source(static_cast<std::size_t>(sw) * sh, glm::vec4(0.0f));
    for (int y = 0; y < sprite.height; ++y)
        for (int x = 0; x < sprite.width; ++x) {
            const std::uint8_t* s = &sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
            // Opacity goes into alpha before the colour is multiplied by it, so both fade
            // together. Mixing texels premultiplied keeps the colour of clear ones from tinting
            // the edges.
            const float a = s[3] / 255.0f * opacity;
            source[static_cast<std::size_t>(y + 1) * sw + x + 1] =
                glm::vec4(s[0] / 255.0f * a, s[1] / 255.0f * a, s[2] / 255.0f * a, a);
        }
    const float step = 1.0f / scale;  // source texels per destination pixel
    const glm::vec2 origin = topLeft * scale_;
    const int x0 = std::max(0, static_cast<int>(std::floor(origin.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(origin.y)));
    const int x1 = std::min(width_, static_cast<int>(std::ceil(origin.x + sprite.width * scale)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(origin.y + sprite.height * scale)));
    // Where each destination column samples, in the framed source: a texel and a weight.
    std::vector<int> columns;
    std::vector<float> columnWeights;
    for (int x = x0; x < x1; ++x) {
        // Half a texel goes off to reach texel centres and one is added for the frame, hence +
        // 0.5. At scale 2 the first pixel gives 0.5 * 0.5 + 0.5 = 0.75: a quarter clear frame,
        // three quarters first texel. The upper limit stays just short of the last column so that
        // ix + 1 is still in the source.
        const float sx = std::clamp((static_cast<float>(x) + 0.5f - origin.x) * step + 0.5f, 0.0f,
                                    static_cast<float>(sw - 1) - 1e-3f);
        // Columns map the same way for every row, so they are worked out once.
        columns.push_back(static_cast<int>(sx));
        columnWeights.push_back(sx - std::floor(sx));
    }
    for (int y = y0; y < y1; ++y) {
        const float sy = std::clamp((static_cast<float>(y) + 0.5f - origin.y) * step + 0.5f, 0.0f,
                                    static_cast<float>(sh - 1) - 1e-3f);
        const int iy = static_cast<int>(sy);
        const float fy = sy - static_cast<float>(iy);
        const glm::vec4* top = &source[static_cast<std::size_t>(iy) * sw];
        const glm::vec4* bottom = top + sw;
        glm::vec4* row = &pixels_[static_cast<std::size_t>(y) * width_];
        for (int x = x0; x < x1; ++x) {
            const int ix = columns[static_cast<std::size_t>(x - x0)];
            const float fx = columnWeights[static_cast<std::size_t>(x - x0)];
            const glm::vec4 upper = top[ix] + (top[ix + 1] - top[ix]) * fx;
            const glm::vec4 lower = bottom[ix] + (bottom[ix + 1] - bottom[ix]) * fx;
            const glm::vec4 texel = upper + (lower - upper) * fy;
            if (texel.w <= 0.0f) continue;
            row[x] = texel + row[x] * (1.0f - texel.w);
        }
    }
}

engine::Sprite SpritePainter::ToSprite(glm::vec4 border) const {
    engine::Sprite sprite(width_, height_);
    sprite.border = border;
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const glm::vec4& p = pixels_[i];
        const float a = std::clamp(p.w, 0.0f, 1.0f);
        // A clear pixel has no colour to recover and would divide by zero below.
        if (a <= 0.0f) continue;
        // Bytes hold straight colour, so the alpha is divided out again: a stored 0.25 with alpha
        // 0.5 is a channel of 0.5, written as 0.5 * 255 + 0.5 = 128.
        const float unpremultiply = a >= 1.0f ? 1.0f : 1.0f / a;
        const auto channel = [](float v) {
            // The clamp must precede the cast, since colours can lie above 1 and a float that does
            // not fit a byte converts to no defined value. Adding 0.5 rounds to nearest.
            return static_cast<std::uint8_t>(std::min(std::max(v, 0.0f), 1.0f) * 255.0f + 0.5f);
        };
        sprite.rgba[i * 4] = channel(p.x * unpremultiply);
        sprite.rgba[i * 4 + 1] = channel(p.y * unpremultiply);
        sprite.rgba[i * 4 + 2] = channel(p.z * unpremultiply);
        sprite.rgba[i * 4 + 3] = channel(a);
    }
    return sprite;
}
