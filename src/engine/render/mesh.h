#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/base/color.h"

namespace engine {

// Triangle geometry for a renderer. Every vertex has a position, a normal and a texture
// coordinate; colours are optional (empty, or one per vertex). Triangles are index triples wound
// so that cross(b - a, c - a) points out of the visible side: seen from that side on screen they
// run clockwise (a GL renderer sets glFrontFace(GL_CW)).
//
// The builders make meshes centred on the origin; closed shapes (box, rounded box, cylinder,
// cone, sphere) have no holes, the plane faces +y and the quad faces -z (towards a camera that
// looks along +z). Cylinders and cones stand along y.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    Bounds bounds;

    std::size_t VertexCount() const { return positions.size(); }
    std::size_t TriangleCount() const { return indices.size() / 3; }
    void RecalculateBounds();
    // Gives every vertex the same colour.
    void SetColor(const Color& color) { colors.assign(positions.size(), color); }

    static Mesh Box(const glm::vec3& size = glm::vec3(1.0f));
    // A box whose edges and corners are rounded with `radius` (at most half the smallest side),
    // each rounding made of `segments` steps.
    static Mesh RoundedBox(const glm::vec3& size, float radius, int segments = 4);
    static Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
    // Base at -height / 2, tip at +height / 2.
    static Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 24);
    static Mesh Sphere(float radius = 0.5f, int segments = 24, int rings = 12);
    // In the xz plane; the texture's v runs towards +z.
    static Mesh Plane(const glm::vec2& size = glm::vec2(10.0f), int xSegments = 1, int zSegments = 1);
    // In the xy plane.
    static Mesh Quad(const glm::vec2& size = glm::vec2(1.0f));
};

}  // namespace engine
