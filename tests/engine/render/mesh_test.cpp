/*
 * Builds each kind of mesh and checks it as a solid or a sheet without knowing how its vertices
 * are laid out. One parameterised test walks the triangles once, collecting directed edges and a
 * signed volume; from these it tells whether the winding is consistent, the surface closed and the
 * size right. The expected volumes come from exact formulas, with a tolerance for builders that
 * approximate curves by flat faces. Separate tests cover tight bounds, texture direction and
 * refused segment counts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/geometric.hpp>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/render/mesh.h"

using namespace engine;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

struct BuilderCase {
    std::string name;
    // Called inside the test body, so a builder that throws fails its own case and not the setup
    // of the suite.
    std::function<Mesh()> build;
    // Half sizes: a box of 1 by 2 by 3 has extents 0.5, 1 and 1.5.
    glm::vec3 extents;
    bool closed;
    float volume;          // closed meshes: the enclosed volume
    float tolerance;       // relative, for the volume
    glm::vec3 faceNormal;  // open meshes: the side they face
};

// Area of a regular polygon with its corners on the circle: one triangle of r * r * sin(2 * PI /
// n) / 2 per segment. For radius 1 and 4 segments that is 2, less than the circle's 3.14, which is
// why faceted cylinders and cones can be held to a tight tolerance.
float PolygonArea(float radius, int segments) {
    return 0.5f * static_cast<float>(segments) * radius * radius * std::sin(2.0f * PI / static_cast<float>(segments));
}

// Adds up the inner box, a slab of thickness r on each of its six faces, the twelve quarter
// cylinders along its edges and the eight corners, which together make one sphere. For size (2, 1,
// 3) and r = 0.25 the inner box is (1.5, 0.5, 2.5) and the sum is 1.875 + 2.875 + 0.884 + 0.065,
// about 5.70.
float RoundedBoxVolume(glm::vec3 size, float r) {
    glm::vec3 inner = size - 2.0f * r;
    return inner.x * inner.y * inner.z + 2.0f * r * (inner.x * inner.y + inner.y * inner.z + inner.x * inner.z) +
           PI * r * r * (inner.x + inner.y + inner.z) + 4.0f / 3.0f * PI * r * r * r;
}

class MeshBuilders : public ::testing::TestWithParam<BuilderCase> {};

// Vertices at one place count as one corner: builders repeat corners along seams and edges to
// give them their own normals and texture coordinates.
using Corner = std::tuple<long, long, long>;
// Rounding to a grid of 0.0001 absorbs float noise between repeated corners, and turns 0 and -0
// into the same key.
Corner Weld(glm::vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }

TEST_P(MeshBuilders, AreWellFormedConsistentlyWoundAndBounded) {
    const BuilderCase& c = GetParam();
    Mesh mesh = c.build();
    const std::size_t n = mesh.VertexCount();
    ASSERT_GT(n, 0u);
    ASSERT_EQ(mesh.normals.size(), n);
    ASSERT_EQ(mesh.uvs.size(), n);
    EXPECT_TRUE(mesh.colors.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    // Has to stop the test on failure, since the loop below uses the indices to read positions and
    // normals.
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, n);
    for (const glm::vec3& normal : mesh.normals) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);

    std::map<std::pair<Corner, Corner>, int> edges;
    float volume = 0.0f;
    for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
        std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
        glm::vec3 a = mesh.positions[ia], b = mesh.positions[ib], c3 = mesh.positions[ic];
        glm::vec3 face = glm::cross(b - a, c3 - a);
        // Must come before the normalize, which would divide by zero for a triangle without area.
        ASSERT_GT(glm::length(face), 1e-9f) << "a collapsed triangle at " << t / 3;
        face = glm::normalize(face);
        // The winding agrees with the normals: the triangle faces the way its vertices do.
        for (std::uint32_t index : {ia, ib, ic})
            EXPECT_GT(glm::dot(face, mesh.normals[index]), 0.3f) << "triangle " << t / 3;
        if (!c.closed) {
            EXPECT_NEAR(glm::dot(face, c.faceNormal), 1.0f, 1e-5f);
        }
        // Neighbouring triangles with the same winding run their shared edge in opposite
        // directions, so each directed edge should turn up once.
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, c3}, std::pair{c3, a}}) ++edges[{Weld(from), Weld(to)}];
        // Signed volume of the tetrahedron between the origin and the triangle. Over a closed
        // surface wound outwards the parts beyond it cancel and the enclosed volume remains; for
        // an open mesh the sum is not used.
        volume += glm::dot(a, glm::cross(b, c3)) / 6.0f;
    }
    int boundary = 0;
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "an edge run twice the same way: the winding flips";
        // An edge without its reverse has a triangle on one side only: a hole in a solid, the rim
        // of a sheet.
        if (!edges.contains({edge.second, edge.first})) ++boundary;
    }
    if (c.closed) {
        EXPECT_EQ(boundary, 0) << "the mesh has a hole";
        EXPECT_NEAR(volume, c.volume, c.volume * c.tolerance);
    } else {
        EXPECT_GT(boundary, 0);
    }

    glm::vec3 tolerance(1e-5f);
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(mesh.bounds.center), tolerance)));
    EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(mesh.bounds.extents - c.extents), tolerance)))
        << mesh.bounds.extents.x << " " << mesh.bounds.extents.y << " " << mesh.bounds.extents.z;
}

// Open meshes give 0 for volume and tolerance, which are not read for them, and closed ones leave
// faceNormal empty. The lambda at the end turns each case's name into its test name, so names must
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Mesh, MeshBuilders,
    ::testing::Values(
        BuilderCase{"Box",
                    [] {
                        return Mesh::Box({1, 2, 3});
                    },
                    {0.5f, 1, 1.5f},
                    true,
                    6.0f,
                    1e-5f,
                    {}},
        BuilderCase{"RoundedBox",
                    [] {
                        return Mesh::RoundedBox({2, 1, 3}, 0.25f, 4);
                    },
                    {1, 0.5f, 1.5f},
                    true,
                    RoundedBoxVolume({2, 1, 3}, 0.25f),
                    0.01f,
                    {}},
        BuilderCase{"RoundedBoxRadiusClamped",
                    [] {
                        // A radius of 3 does not fit a unit cube and is cut to half a side, 0.5,
                        // which leaves a sphere of that radius with volume 0.524.
                        return Mesh::RoundedBox({1, 1, 1}, 3.0f, 6);
                    },
                    {0.5f, 0.5f, 0.5f},
                    true,
                    4.0f / 3.0f * PI * 0.125f,
                    0.03f,
                    {}},
        BuilderCase{"Cylinder",
                    [] { return Mesh::Cylinder(0.5f, 2.0f, 32); },
                    {0.5f, 1, 0.5f},
                    true,
                    PolygonArea(0.5f, 32) * 2.0f,
                    1e-4f,
                    {}},
        BuilderCase{"Cone",
                    [] { return Mesh::Cone(1.0f, 3.0f, 4); },
                    {1, 1.5f, 1},
                    true,
                    PolygonArea(1.0f, 4) * 3.0f / 3.0f,
                    1e-4f,
                    {}},
        BuilderCase{
            "Sphere", [] { return Mesh::Sphere(2.0f, 24, 12); }, {2, 2, 2}, true, 4.0f / 3.0f * PI * 8.0f, 0.04f, {}},
        BuilderCase{"Plane",
                    [] {
                        return Mesh::Plane({4, 6}, 3, 2);
                    },
                    {2, 0, 3},
                    false,
                    0,
                    0,
                    {0, 1, 0}},
        BuilderCase{"Quad",
                    [] {
                        return Mesh::Quad({2, 1});
                    },
                    {1, 0.5f, 0},
                    false,
                    0,
                    0,
                    {0, 0, -1}}),
    [](const auto& test) { return test.param.name; });

TEST(MeshTest, BoundsHugTheVerticesOfAFewSidedCone) {
    // Five segments: the rim's extreme in -x sits at a corner, in z between corners.
    Mesh cone = Mesh::Cone(1.0f, 3.0f, 5);
    EXPECT_NEAR(cone.bounds.Min().y, -1.5f, 1e-6f);
    EXPECT_NEAR(cone.bounds.Max().x, 1.0f, 1e-6f);
    // The corners sit at multiples of 72 degrees starting on +x, so the furthest towards -x is at
    // 144 degrees: x = -0.809, where bounds taken from the radius would say -1.
    EXPECT_NEAR(cone.bounds.Min().x, std::cos(0.8f * PI), 1e-6f);
}

TEST(MeshTest, TextureRunsRightAndUpOnAPlaneSeenFromAbove) {
    Mesh plane = Mesh::Plane({2, 2});
    for (std::size_t i = 0; i < plane.VertexCount(); ++i) {
        // The plane spans -1 to 1, so x = -1 maps to 0 and x = 1 to 1; z does the same for the
        // vertical coordinate.
        EXPECT_FLOAT_EQ(plane.uvs[i].x, plane.positions[i].x * 0.5f + 0.5f);
        EXPECT_FLOAT_EQ(plane.uvs[i].y, plane.positions[i].z * 0.5f + 0.5f);
    }
}

TEST(MeshTest, BuildersRefuseTooFewSegments) {
    // Two segments give a flat outline with no area; three is the fewest that encloses any.
    EXPECT_THROW(Mesh::Cylinder(0.5f, 1.0f, 2), std::invalid_argument);
    EXPECT_THROW(Mesh::Cone(0.5f, 1.0f, 2), std::invalid_argument);
    EXPECT_THROW(Mesh::Sphere(0.5f, 8, 1), std::invalid_argument);
    EXPECT_THROW(Mesh::Plane({1, 1}, 0, 1), std::invalid_argument);
    EXPECT_THROW(Mesh::RoundedBox({1, 1, 1}, 0.1f, 0), std::invalid_argument);
}

}  // namespace
