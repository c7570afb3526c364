#include "engine/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>
#include <stdexcept>

namespace engine {
namespace {

constexpr float TWO_PI = 2.0f * std::numbers::pi_v<float>;

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Adds a grid of (columns + 1) x (rows + 1) vertices from at(i, j) and two triangles per cell.
// at() must run so that cross(d/di, d/dj) points out of the surface. Triangles that collapse
// (two corners in one place: poles, tips, cap centres) are left out.
template <class At>
void AddGrid(Mesh& mesh, int columns, int rows, At at) {
    const auto base = static_cast<std::uint32_t>(mesh.positions.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i) {
            Vertex vertex = at(i, j);
            mesh.positions.push_back(vertex.position);
            mesh.normals.push_back(vertex.normal);
            mesh.uvs.push_back(vertex.uv);
        }
    auto index = [&](int i, int j) { return base + static_cast<std::uint32_t>(j * (columns + 1) + i); };
    auto addTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& p = mesh.positions;
        if (p[a] == p[b] || p[b] == p[c] || p[a] == p[c]) return;
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            addTriangle(index(i, j), index(i + 1, j), index(i + 1, j + 1));
            addTriangle(index(i, j), index(i + 1, j + 1), index(i, j + 1));
        }
}

// The angle of column i of n around a ring; the last column closes the ring exactly.
float RingAngle(int i, int n) { return i == n ? 0.0f : TWO_PI * static_cast<float>(i) / static_cast<float>(n); }

float Fraction(int i, int n) { return static_cast<float>(i) / static_cast<float>(n); }

// A flat disc at height y facing +y (up) or -y.
void AddDisc(Mesh& mesh, float radius, float y, bool up, int segments) {
    AddGrid(mesh, segments, 1, [&](int i, int j) {
        float angle = RingAngle(i, segments);
        // Outwards from the centre faces up; inwards from the rim faces down.
        float reach = radius * static_cast<float>(up ? j : 1 - j);
        glm::vec3 position(reach * std::cos(angle), y, reach * std::sin(angle));
        return Vertex{position, glm::vec3(0.0f, up ? 1.0f : -1.0f, 0.0f),
                      glm::vec2(0.5f + position.x / (2.0f * radius), 0.5f + position.z / (2.0f * radius))};
    });
}

// A side of a box: cross(u, v) == normal, so u runs to the left of someone looking at the side
// from outside with v up (the texture's u therefore runs against it).
struct Face {
    glm::vec3 normal, u, v;
};
constexpr std::array<Face, 6> BOX_FACES{{
    {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
}};

// Half the size along the axis of a unit axis vector.
float AlongAxis(const glm::vec3& half, const glm::vec3& axis) { return std::abs(glm::dot(half, axis)); }

void RequireAtLeast(int value, int minimum, const char* message) {
    if (value < minimum) throw std::invalid_argument(message);
}

}  // namespace

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = {};
        return;
    }
    glm::vec3 min = positions.front(), max = positions.front();
    for (const glm::vec3& p : positions) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    bounds = Bounds::FromMinMax(min, max);
}

Mesh Mesh::Box(const glm::vec3& size) {
    Mesh mesh;
    glm::vec3 half = size * 0.5f;
    for (const Face& face : BOX_FACES)
        AddGrid(mesh, 1, 1, [&](int i, int j) {
            glm::vec3 onCube =
                face.normal + face.u * static_cast<float>(2 * i - 1) + face.v * static_cast<float>(2 * j - 1);
            return Vertex{half * onCube, face.normal, glm::vec2(1 - i, j)};
        });
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::RoundedBox(const glm::vec3& size, float radius, int segments) {
    RequireAtLeast(segments, 1, "engine: a rounded box needs at least 1 segment per rounding");
    glm::vec3 half = size * 0.5f;
    radius = std::min(radius, std::min({half.x, half.y, half.z}));
    if (radius <= 0.0f) return Box(size);
    // Points on the faces of the outer box are pushed onto the rounded surface: each lies at
    // `radius` from the nearest point of the inner box. The grid lines are spaced so that each
    // rounding gets `segments` steps and each flat part one.
    glm::vec3 inner = half - radius;
    const int steps = 2 * segments + 1;
    auto line = [&](int k, float outer, float flat) {
        if (k <= segments) return -outer + (outer - flat) * Fraction(k, segments);
        return flat + (outer - flat) * Fraction(k - segments - 1, segments);
    };
    Mesh mesh;
    for (const Face& face : BOX_FACES)
        AddGrid(mesh, steps, steps, [&](int i, int j) {
            glm::vec3 onBox = face.normal * AlongAxis(half, face.normal) +
                              face.u * line(i, AlongAxis(half, face.u), AlongAxis(inner, face.u)) +
                              face.v * line(j, AlongAxis(half, face.v), AlongAxis(inner, face.v));
            glm::vec3 core = glm::clamp(onBox, -inner, inner);
            glm::vec3 normal = glm::normalize(onBox - core);
            return Vertex{core + normal * radius, normal, glm::vec2(1.0f - Fraction(i, steps), Fraction(j, steps))};
        });
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Cylinder(float radius, float height, int segments) {
    RequireAtLeast(segments, 3, "engine: a cylinder needs at least 3 segments");
    Mesh mesh;
    float top = height * 0.5f;
    AddGrid(mesh, segments, 1, [&](int i, int j) {
        float angle = RingAngle(i, segments);
        glm::vec3 normal(std::cos(angle), 0.0f, std::sin(angle));
        return Vertex{glm::vec3(radius * normal.x, top - height * static_cast<float>(j), radius * normal.z), normal,
                      glm::vec2(Fraction(i, segments), static_cast<float>(1 - j))};
    });
    AddDisc(mesh, radius, top, true, segments);
    AddDisc(mesh, radius, -top, false, segments);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Cone(float radius, float height, int segments) {
    RequireAtLeast(segments, 3, "engine: a cone needs at least 3 segments");
    Mesh mesh;
    float top = height * 0.5f;
    // The side runs from the tip (j = 0) down to the rim; its normal leans up by the slope.
    AddGrid(mesh, segments, 1, [&](int i, int j) {
        float angle = RingAngle(i, segments);
        float reach = radius * static_cast<float>(j);
        glm::vec3 normal = glm::normalize(glm::vec3(height * std::cos(angle), radius, height * std::sin(angle)));
        return Vertex{glm::vec3(reach * std::cos(angle), top - height * static_cast<float>(j), reach * std::sin(angle)),
                      normal, glm::vec2(Fraction(i, segments), static_cast<float>(1 - j))};
    });
    AddDisc(mesh, radius, -top, false, segments);
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Sphere(float radius, int segments, int rings) {
    RequireAtLeast(segments, 3, "engine: a sphere needs at least 3 segments");
    RequireAtLeast(rings, 2, "engine: a sphere needs at least 2 rings");
    Mesh mesh;
    AddGrid(mesh, segments, rings, [&](int i, int j) {
        float around = RingAngle(i, segments);
        float down = std::numbers::pi_v<float> * Fraction(j, rings);  // 0 at the top pole
        // The poles are exact, so their collapsed triangles are recognised.
        float ring = (j == 0 || j == rings) ? 0.0f : std::sin(down);
        float y = j == 0 ? 1.0f : j == rings ? -1.0f : std::cos(down);
        glm::vec3 normal(ring * std::cos(around), y, ring * std::sin(around));
        return Vertex{normal * radius, normal, glm::vec2(Fraction(i, segments), 1.0f - Fraction(j, rings))};
    });
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Plane(const glm::vec2& size, int xSegments, int zSegments) {
    RequireAtLeast(std::min(xSegments, zSegments), 1, "engine: a plane needs at least 1 segment each way");
    Mesh mesh;
    AddGrid(mesh, xSegments, zSegments, [&](int i, int j) {
        float u = Fraction(i, xSegments), v = 1.0f - Fraction(j, zSegments);
        return Vertex{glm::vec3((u - 0.5f) * size.x, 0.0f, (v - 0.5f) * size.y), glm::vec3(0, 1, 0), glm::vec2(u, v)};
    });
    mesh.RecalculateBounds();
    return mesh;
}

Mesh Mesh::Quad(const glm::vec2& size) {
    Mesh mesh;
    AddGrid(mesh, 1, 1, [&](int i, int j) {
        float u = static_cast<float>(i), v = static_cast<float>(1 - j);
        return Vertex{glm::vec3((u - 0.5f) * size.x, (v - 0.5f) * size.y, 0.0f), glm::vec3(0, 0, -1), glm::vec2(u, v)};
    });
    mesh.RecalculateBounds();
    return mesh;
}

}  // namespace engine
