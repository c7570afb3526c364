#include "scenes/mesh_snapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <glm/geometric.hpp>


namespace {

constexpr float PI = 3.14159265358979f;

struct ScreenVertex {
    glm::vec2 at;      // samples, y down
    float depth;       // along the view, larger is farther
    glm::vec3 colour;  // lit
};

constexpr float EMPTY = std::numeric_limits<float>::max();

float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

std::uint32_t Pack(const glm::vec3& c) {
    const auto channel = [](float v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return channel(c.x) | channel(c.y) << 8 | channel(c.z) << 16;
}

}  // namespace

engine::Sprite MeshSnapshot::Render(const engine::Mesh& mesh, int width, int height, const SnapshotView& view) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const int ss = std::clamp(view.supersample, 1, 8);
    const int sw = width * ss, sh = height * ss;
    if (mesh.positions.empty()) return engine::Sprite(width, height);

    // The camera: looking along `forward`, `right` and `up` span the picture.
    const float yaw = view.yawDegrees * PI / 180.0f, pitch = view.pitchDegrees * PI / 180.0f;
    const glm::vec3 forward{std::sin(yaw) * std::cos(pitch), -std::sin(pitch), std::cos(yaw) * std::cos(pitch)};
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
    const glm::vec3 up = glm::cross(forward, right);
    const glm::vec3 light = glm::normalize(view.towardsLight);

    // The ground under the model: its footprint on the lowest point.
    glm::vec3 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : mesh.positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    const glm::vec3 footprint[4] = {{low.x, low.y, low.z}, {high.x, low.y, low.z}, {high.x, low.y, high.z},
                                    {low.x, low.y, high.z}};

    // Fit everything that shows into the picture, centred.
    glm::vec2 min(std::numeric_limits<float>::max()), max(std::numeric_limits<float>::lowest());
    const auto include = [&](const glm::vec3& p) {
        const glm::vec2 s{glm::dot(p, right), glm::dot(p, up)};
        min = glm::min(min, s);
        max = glm::max(max, s);
    };
    for (const glm::vec3& p : mesh.positions) include(p);
    const bool shadow = view.groundShadow.a > 0.0f;
    if (shadow)
        for (const glm::vec3& p : footprint) include(p);
    const glm::vec2 extent = glm::max(max - min, glm::vec2(1e-4f));
    const float room = 1.0f - 2.0f * std::clamp(view.margin, 0.0f, 0.45f);
    const float scale = std::min(static_cast<float>(sw) * room / extent.x, static_cast<float>(sh) * room / extent.y);
    const glm::vec2 middle = (min + max) * 0.5f;
    const auto project = [&](const glm::vec3& p) {
        return glm::vec2(static_cast<float>(sw) * 0.5f + (glm::dot(p, right) - middle.x) * scale,
                         static_cast<float>(sh) * 0.5f - (glm::dot(p, up) - middle.y) * scale);
    };

    // Light every vertex once.
    const bool coloured = mesh.colors.size() == mesh.positions.size();
    const bool withNormals = mesh.normals.size() == mesh.positions.size();
    std::vector<ScreenVertex> vertices(mesh.positions.size());
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        const glm::vec3& p = mesh.positions[i];
        const engine::Color c = coloured ? mesh.colors[i] : engine::Color::White();
        const float lit = withNormals ? view.ambient + view.diffuse * std::max(0.0f, glm::dot(mesh.normals[i], light))
                                      : view.ambient + view.diffuse;
        vertices[i] = {project(p), glm::dot(p, forward), glm::vec3(c.r, c.g, c.b) * lit};
    }

    // The samples' buffers stay with the thread, so the next photograph it takes reuses them.
    thread_local std::vector<float> depth;
    thread_local std::vector<std::uint32_t> colour;
    depth.assign(static_cast<std::size_t>(sw) * sh, EMPTY);
    colour.resize(depth.size());
    // Faces turned away from the camera are hidden anyway; the others go nearest first, so that
    // most hidden samples fail the depth test before they are shaded.
    std::vector<std::pair<float, std::size_t>> order;
    order.reserve(mesh.indices.size() / 3);
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const glm::vec3 &pa = mesh.positions[mesh.indices[t]], &pb = mesh.positions[mesh.indices[t + 1]],
                        &pc = mesh.positions[mesh.indices[t + 2]];
        if (glm::dot(glm::cross(pb - pa, pc - pa), forward) >= 0.0f) continue;
        order.emplace_back(std::min({vertices[mesh.indices[t]].depth, vertices[mesh.indices[t + 1]].depth,
                                     vertices[mesh.indices[t + 2]].depth}),
                           t);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [nearest, t] : order) {
        const ScreenVertex &a = vertices[mesh.indices[t]], &b = vertices[mesh.indices[t + 1]], &c = vertices[mesh.indices[t + 2]];
        const float area = Edge(a.at, b.at, c.at);
        if (std::abs(area) < 1e-8f) continue;
        const float inverseArea = 1.0f / area;
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.at.y, b.at.y, c.at.y}))));
        const int y1 = std::min(sh - 1, static_cast<int>(std::ceil(std::max({a.at.y, b.at.y, c.at.y}))));
        // Each weight is linear along a row: weight = slope * x + offset. A row's span is where all
        // three are at least 0.
        const glm::vec2 from[3] = {b.at, c.at, a.at}, to[3] = {c.at, a.at, b.at};
        for (int y = y0; y <= y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            float slope[3], offset[3];
            float spanStart = 0.0f, spanEnd = static_cast<float>(sw);
            for (int k = 0; k < 3; ++k) {
                slope[k] = -(to[k].y - from[k].y) * inverseArea;
                offset[k] = ((to[k].x - from[k].x) * (py - from[k].y) + (to[k].y - from[k].y) * from[k].x) * inverseArea;
                if (slope[k] > 0.0f) spanStart = std::max(spanStart, -offset[k] / slope[k]);
                else if (slope[k] < 0.0f) spanEnd = std::min(spanEnd, -offset[k] / slope[k]);
                else if (offset[k] < 0.0f) spanEnd = -1.0f;
            }
            const int x0 = std::max(0, static_cast<int>(std::ceil(spanStart - 0.5f)));
            const int x1 = std::min(sw - 1, static_cast<int>(std::floor(spanEnd - 0.5f)));
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f;
                const float wa = std::max(slope[0] * px + offset[0], 0.0f);
                const float wb = std::max(slope[1] * px + offset[1], 0.0f);
                const float wc = std::max(1.0f - wa - wb, 0.0f);
                const float z = wa * a.depth + wb * b.depth + wc * c.depth;
                const std::size_t i = static_cast<std::size_t>(y) * sw + x;
                if (z >= depth[i]) continue;
                depth[i] = z;
                colour[i] = Pack(a.colour * wa + b.colour * wb + c.colour * wc);
            }
        }
    }

    // The model's samples averaged over the ground's shadow: a soft ellipse a little inside the
    // footprint's corners on the picture.
    glm::vec2 shadowLow(std::numeric_limits<float>::max()), shadowHigh(std::numeric_limits<float>::lowest());
    for (const glm::vec3& p : footprint) {
        shadowLow = glm::min(shadowLow, project(p) / static_cast<float>(ss));
        shadowHigh = glm::max(shadowHigh, project(p) / static_cast<float>(ss));
    }
    const float soft = std::max(view.shadowSoftness * static_cast<float>(width), 0.5f);
    const glm::vec2 shadowCentre = (shadowLow + shadowHigh) * 0.5f + glm::vec2(0.0f, soft * 0.3f);
    const glm::vec2 shadowRadii = glm::max((shadowHigh - shadowLow) * 0.42f, glm::vec2(1.0f));
    const float shadowSmaller = std::min(shadowRadii.x, shadowRadii.y);
    const engine::Color ground = view.groundShadow;

    engine::Sprite picture(width, height);
    const float share = 1.0f / static_cast<float>(ss * ss);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            float under = 0.0f;  // the shadow's opacity here
            if (shadow) {
                const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float d = (glm::length((p - shadowCentre) / shadowRadii) - 1.0f) * shadowSmaller;
                const float t = std::clamp(0.5f - d / (2.0f * soft), 0.0f, 1.0f);
                under = ground.a * t * t * (3.0f - 2.0f * t);
            }
            glm::vec3 sum(0.0f);
            int covered = 0;
            for (int j = 0; j < ss; ++j) {
                const std::size_t row = static_cast<std::size_t>(y * ss + j) * sw + static_cast<std::size_t>(x * ss);
                for (int i = 0; i < ss; ++i) {
                    if (depth[row + i] == EMPTY) continue;
                    const std::uint32_t c = colour[row + i];
                    sum += glm::vec3(static_cast<float>(c & 0xFF), static_cast<float>(c >> 8 & 0xFF), static_cast<float>(c >> 16 & 0xFF));
                    ++covered;
                }
            }
            if (covered == 0 && under <= 0.0f) continue;
            // The premultiplied model over the shadow, handed out straight.
            const float alpha = static_cast<float>(covered) * share;
            const float shadowPart = under * (1.0f - alpha);
            const float total = alpha + shadowPart;
            const glm::vec3 model = sum * (share / 255.0f);
            const glm::vec3 mixed = (model + glm::vec3(ground.r, ground.g, ground.b) * shadowPart) / total;
            std::uint8_t* out = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(std::clamp(mixed[c], 0.0f, 1.0f) * 255.0f + 0.5f);
            out[3] = static_cast<std::uint8_t>(std::clamp(total, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return picture;
}
