/*
 * Turns a mesh into a picture in one pass on the CPU. Render sets up the camera, fits a projection
 * to the mesh and its ground footprint, and projects and lights the vertices. FillMesh then sorts
 * the visible triangles, and FillTriangle writes them into a grid of samples finer than the
 * picture. Resolve averages each pixel's block of samples and lays the result over the ground
 * shadow. The depth and colour buffers are shared by the last two stages, so they must be reset
 * before filling and read after it.
 */
#include "scenes/mesh_snapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>

namespace {

constexpr float PI = 3.14159265358979f;

// A vertex ready for filling. The colour may exceed 1 here, as it is clamped when a sample is
// packed.
struct ScreenVertex {
    glm::vec2 at;      // samples, y down
    float depth;       // along the view, larger is farther
    glm::vec3 colour;  // lit
};

// Marks a sample that no surface has reached. Being the largest float, it loses the depth test to
// any ordinary depth, and Resolve uses it to tell background from model.
constexpr float EMPTY = std::numeric_limits<float>::max();

// Twice the signed area of the triangle a, b, p: zero when p lies on the line through a and b,
// with opposite signs on its two sides.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

std::uint32_t Pack(const glm::vec3& c) {
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(c.x) | channel(c.y) << 8 | channel(c.z) << 16;
}

// The camera: looking along `forward`, `right` and `up` span the picture.
struct Camera {
    glm::vec3 forward, right, up;

    explicit Camera(const SnapshotView& view) {
        // With both angles at 0 this gives forward (0, 0, 1), right (1, 0, 0) and up (0, 1, 0).
        // The pitch has to stay away from straight up or down, where forward is parallel to the
        // world's up and right has no direction.
        const float yaw = view.yawDegrees * PI / 180.0f, pitch = view.pitchDegrees * PI / 180.0f;
        forward = {std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
        right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
        up = glm::cross(forward, right);
    }
};

// The ground under the model: its footprint on the lowest point.
std::array<glm::vec3, 4> Footprint(const engine::Mesh& mesh) {
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {glm::vec3{low.x, low.y, low.z}, glm::vec3{high.x, low.y, low.z}, glm::vec3{high.x, low.y, high.z},
            glm::vec3{low.x, low.y, high.z}};
}

// Where a point lands on the samples: everything that shows (the model, and the ground under it
// when it casts a shadow) fitted into the picture, centred.
class Projection {
public:
    Projection(const engine::Mesh& mesh, const std::array<glm::vec3, 4>& footprint, bool shadow, const Camera& camera,
               float margin, int samplesWide, int samplesHigh)
        : right_(camera.right),
          up_(camera.up),
          width_(static_cast<float>(samplesWide)),
          height_(static_cast<float>(samplesHigh)) {
        glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
        const auto include = [&](const glm::vec3& p) {
            const glm::vec2 s{glm::dot(p, right_), glm::dot(p, up_)};
            min = glm::min(min, s);
            max = glm::max(max, s);
        };
        for (const glm::vec3& p : mesh.positions) include(p);
        if (shadow)
            for (const glm::vec3& p : footprint) include(p);
        // A mesh seen as a line or a point has no extent along an axis; the small minimum keeps
        // the division below finite.
        const glm::vec2 extent = glm::max(max - min, glm::vec2(1e-4f));
        // The margin counts on both sides: 0.06 leaves 0.88 of the picture, so 300 samples give
        // the model 264. The clamp keeps at least a tenth of the picture for it.
        const float room = 1.0f - 2.0f * std::clamp(margin, 0.0f, 0.45f);
        // The smaller of the two scales is used for both axes, so the model fits in each and keeps
        // its proportions.
        scale_ = std::min(width_ * room / extent.x, height_ * room / extent.y);
        middle_ = (min + max) * 0.5f;
    }

    glm::vec2 operator()(const glm::vec3& p) const {
        // The middle of the fitted box lands on the middle of the samples. Height is subtracted
        // because rows count downwards.
        return glm::vec2(width_ * 0.5f + (glm::dot(p, right_) - middle_.x) * scale_,
                         height_ * 0.5f - (glm::dot(p, up_) - middle_.y) * scale_);
    }

private:
    glm::vec3 right_, up_;
    float width_, height_;
    float scale_ = 1.0f;
    glm::vec2 middle_{0.0f};
};

// Every vertex projected and lit once.
std::vector<ScreenVertex> LightVertices(const engine::Mesh& mesh, const SnapshotView& view, const Camera& camera,
                                        const Projection& project) {
    const glm::vec3 light = glm::normalize(view.towardsLight);
    // Colours and normals count only when there is one per vertex. Otherwise the mesh is drawn
    // white, or lit as if it faced the light fully.
    const bool coloured = mesh.colors.size() == mesh.positions.size();
    const bool withNormals = mesh.normals.size() == mesh.positions.size();
    std::vector<ScreenVertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const engine::Color c = coloured ? mesh.colors[i] : engine::Color::White();
        const float lit = withNormals ? view.ambient + view.diffuse * std::max(0.0f, glm::dot(mesh.normals[i], light))
                                      : view.ambient + view.diffuse;
        vertices[i] = {project(p), glm::dot(p, camera.forward), glm::vec3(c.r, c.g, c.b) * lit};
    }
    return vertices;
}

// The samples: the depth of the nearest surface and its colour (packed), `width` to a row.
struct Samples {
    int width, height;
    // Both buffers belong to Render and are indexed y * width + x. A colour means something only
    // where the depth is not EMPTY, since the two are written together.
    std::vector<float>& depth;
    std::vector<std::uint32_t>& colour;
};

// One triangle into the samples, where it is nearer than what they hold.
void FillTriangle(Samples& samples, const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) {
    // The sign of the area follows the winding on the picture. Dividing by it makes the weights
    // positive inside for either winding; a triangle seen edge-on has nothing to fill and is left
    // out.
    const float area = Edge(a.at, b.at, c.at);
    if (std::abs(area) < 1e-8f) return;
    const float inverseArea = 1.0f / area;
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
    const int y1 = std::min(samples.height - 1, static_cast<int>(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))));
    // Each weight is linear along a row: weight = slope * x + offset. A row's span is where all
    // three are at least 0.
    const glm::vec2 from[3] = {b.at, c.at, a.at}, to[3] = {c.at, a.at, b.at};
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        float slope[3], offset[3];
        float left = 0.0f, right = static_cast<float>(samples.width);
        for (int k = 0; k < 3; ++k) {
            // Weight k belongs to the corner opposite edge k, so the weights come out in the order
            // a, b, c. A rising weight limits the span on the left and a falling one on the right.
            // A constant negative weight means the row misses the triangle, and right = -1 empties
            // the span.
            slope[k] = -(to[k].y - from[k].y) * inverseArea;
            offset[k] = ((to[k].x - from[k].x) * (py - from[k].y) + (to[k].y - from[k].y) * from[k].x) * inverseArea;
            if (slope[k] > 0.0f) left = std::max(left, -offset[k] / slope[k]);
            else if (slope[k] < 0.0f) right = std::min(right, -offset[k] / slope[k]);
            else if (offset[k] < 0.0f) right = -1.0f;
        }
        // A sample is taken at its centre, x + 0.5. A span from 2.3 to 5.4 thus covers samples 2
        // to 4, whose centres run from 2.5 to 4.5.
        const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(samples.width - 1, static_cast<int>(std::floor(right - 0.5f)));
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            // Rounding can push a weight slightly below zero at the span's ends, hence the clamps.
            // The third weight follows from the three adding up to 1.
            const float wa = std::max(slope[0] * px + offset[0], 0.0f);
            const float wb = std::max(slope[1] * px + offset[1], 0.0f);
            const float wc = std::max(1.0f - wa - wb, 0.0f);
            const float z = wa * a.depth + wb * b.depth + wc * c.depth;
            const std::size_t i = static_cast<std::size_t>(y) * samples.width + x;
            // At equal depth the surface drawn first stays.
            if (z >= samples.depth[i]) continue;
            samples.depth[i] = z;
            samples.colour[i] = Pack(a.colour * wa + b.colour * wb + c.colour * wc);
        }
    }
}

// Faces turned away from the camera are hidden anyway; the others go nearest first, so that
// most hidden samples fail the depth test before they are shaded.
void FillMesh(Samples& samples, const engine::Mesh& mesh, const std::vector<ScreenVertex>& vertices,
              const Camera& camera) {
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(mesh.indices.size() / 3);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 &pa = mesh.positions[mesh.indices[t]], &pb = mesh.positions[mesh.indices[t + 1]],
                        &pc = mesh.positions[mesh.indices[t + 2]];
        // The cross product points out of the front of a face, so a face whose product runs along
        // the view, or square to it, is dropped. Meshes must keep that winding or their fronts
        // vanish.
        if (glm::dot(glm::cross(pb - pa, pc - pa), camera.forward) >= 0.0f) continue;
        order.emplace_back(std::min({vertices[mesh.indices[t]].depth, vertices[mesh.indices[t + 1]].depth,
                                     vertices[mesh.indices[t + 2]].depth}),
                           t);
    }
    // The triangle's position breaks ties between equal depths, which keeps the drawing order the
    // same from run to run.
    std::sort(order.begin(), order.end());
    for (const auto& [nearest, t] : order)
        FillTriangle(samples, vertices[mesh.indices[t]], vertices[mesh.indices[t + 1]], vertices[mesh.indices[t + 2]]);
}

// The model's shadow on the ground: a soft ellipse a little inside the footprint's corners on the
// picture.
class GroundShadow {
public:
    GroundShadow(const std::array<glm::vec3, 4>& footprint, const Projection& project, int supersample, int width,
                 const SnapshotView& view)
        : colour_(view.groundShadow) {
        glm::vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
        for (const glm::vec3& p : footprint) {
            // The projection answers in samples, while the shadow is laid down per pixel, hence
            // the division.
            low = glm::min(low, project(p) / static_cast<float>(supersample));
            high = glm::max(high, project(p) / static_cast<float>(supersample));
        }
        // At a width of 100 and a softness of 0.05 the edge fades over 5 pixels to either side,
        // and the centre moves 1.5 pixels down. The minimums here and for the radii keep Opacity
        // from dividing by zero.
        soft_ = std::max(view.shadowSoftness * static_cast<float>(width), 0.5f);
        centre_ = (low + high) * 0.5f + glm::vec2(0.0f, soft_ * 0.3f);
        radii_ = glm::max((high - low) * 0.42f, glm::vec2(1.0f));
        smaller_ = std::min(radii_.x, radii_.y);
    }

    const engine::Color& Colour() const { return colour_; }
    // Its opacity at a pixel's centre; none when the view casts no shadow.
    float Opacity(glm::vec2 p) const {
        if (!(colour_.a > 0.0f)) return 0.0f;
        // Roughly the distance in pixels from the ellipse's rim, negative inside. The opacity is
        // full at -soft_, half on the rim and zero at +soft_, with a smooth curve between.
        const float d = (glm::length((p - centre_) / radii_) - 1.0f) * smaller_;
        const float t = std::clamp(0.5f - d / (2.0f * soft_), 0.0f, 1.0f);
        return colour_.a * t * t * (3.0f - 2.0f * t);
    }

private:
    engine::Color colour_;
    float soft_;
    glm::vec2 centre_, radii_;
    float smaller_;
};

// Each pixel: its samples averaged, the premultiplied model over the shadow, handed out straight.
engine::Sprite Resolve(const Samples& samples, int width, int height, int supersample, const GroundShadow& shadow) {
    const int ss = supersample;
    const engine::Color ground = shadow.Colour();
    engine::Sprite picture(width, height);
    const float share = 1.0f / static_cast<float>(ss * ss);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float under = shadow.Opacity({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
            glm::vec3 sum(0.0f);
            int covered = 0;
            for (int j = 0; j < ss; ++j) {
                const std::size_t row =
                    static_cast<std::size_t>(y * ss + j) * samples.width + static_cast<std::size_t>(x * ss);
                for (int i = 0; i < ss; ++i) {
                    if (samples.depth[row + i] == EMPTY) continue;
                    const std::uint32_t c = samples.colour[row + i];
                    sum += glm::vec3(static_cast<float>(c & 0xFF), static_cast<float>(c >> 8 & 0xFF),
                                     static_cast<float>(c >> 16 & 0xFF));
                    ++covered;
                }
            }
            // Nothing to draw here, and going on would divide by a total of zero.
            if (covered == 0 && under <= 0.0f) continue;
            const float alpha = static_cast<float>(covered) * share;
            // The shadow shows through the uncovered part alone. With 6 of 9 samples covered and a
            // shadow of 0.3, it adds 0.1 to an alpha of 0.667.
            const float shadowPart = under * (1.0f - alpha);
            const float total = alpha + shadowPart;
            const glm::vec3 model = sum * (share / 255.0f);
            // The sum over the covered samples is already weighted by coverage, so dividing by the
            // total opacity gives the straight colour the sprite stores.
            const glm::vec3 mixed = (model + glm::vec3(ground.r, ground.g, ground.b) * shadowPart) / total;
            std::uint8_t* out = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = static_cast<std::uint8_t>(std::clamp(mixed[c], 0.0f, 1.0f) * 255.0f + 0.5f);
            out[3] = static_cast<std::uint8_t>(std::clamp(total, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return picture;
}

}  // namespace

engine::Sprite MeshSnapshot::Render(const engine::Mesh& mesh, int width, int height, const SnapshotView& view) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int ss = std::clamp(view.supersample, 1, 8);
    const int sw = width * ss, sh = height * ss;
    // Without vertices the footprint and the projection would keep their inverted starting limits,
    // so an empty mesh ends here.
    if (mesh.positions.empty()) return engine::Sprite(width, height);

    const Camera camera(view);
    const std::array<glm::vec3, 4> footprint = Footprint(mesh);
    const bool shadow = view.groundShadow.a > 0.0f;
    const Projection project(mesh, footprint, shadow, camera, view.margin, sw, sh);
    const std::vector<ScreenVertex> vertices = LightVertices(mesh, view, camera, project);

    // The samples' buffers stay with the thread, so the next photograph it takes reuses them.
    thread_local std::vector<float> depth;
    thread_local std::vector<std::uint32_t> colour;
    depth.assign(static_cast<std::size_t>(sw) * sh, EMPTY);
    // Old colours may remain in the buffer. They are not read, because every depth has just been
    // reset to EMPTY.
    colour.resize(depth.size());
    Samples samples{sw, sh, depth, colour};
    FillMesh(samples, mesh, vertices, camera);

    return Resolve(samples, width, height, ss, GroundShadow(footprint, project, ss, width, view));
}
