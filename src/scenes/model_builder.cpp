/*
 * Assembles meshes from simple parts and cuts finished ones up. The Add methods append to one
 * growing mesh, in which positions, normals, uvs and colours keep equal lengths so that an index
 * means the same vertex in each; Build hands that mesh out. Frustum and Hull make parts for the
 * Add methods and leave their colours to them. SplitAlongX works on any mesh and does not touch
 * the builder's own.
 */
#include "scenes/model_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/transform.h"

ModelBuilder& ModelBuilder::Add(const engine::Mesh& part, glm::vec3 position, const engine::Color& color,
                                glm::vec3 euler, glm::vec3 scale) {
    // The length before the append marks where the new vertices begin, so the fill recolours this
    // part and leaves earlier ones alone.
    const std::size_t first = mesh_.positions.size();
    AddColored(part, position, euler, scale);
    std::fill(mesh_.colors.begin() + static_cast<std::ptrdiff_t>(first), mesh_.colors.end(), color);
    return *this;
}

ModelBuilder& ModelBuilder::AddColored(const engine::Mesh& part, glm::vec3 position, glm::vec3 euler, glm::vec3 scale) {
    const glm::quat rotation = engine::QuatFromEuler(euler);
    // Must be read before the positions grow: with 8 vertices already present, the part's index 2
    // becomes 10.
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : part.positions) mesh_.positions.push_back(rotation * (p * scale) + position);
    // Normals follow the inverse of the scale, so squashed spheres keep their shading.
    for (const glm::vec3& n : part.normals) mesh_.normals.push_back(glm::normalize(rotation * (n / scale)));
    // A part may lack normals, uvs or colours. Each list is padded to the number of positions, or
    // the next part's attributes would slip onto the wrong vertices.
    mesh_.normals.resize(mesh_.positions.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    mesh_.uvs.insert(mesh_.uvs.end(), part.uvs.begin(), part.uvs.end());
    mesh_.uvs.resize(mesh_.positions.size(), glm::vec2(0.0f));
    mesh_.colors.insert(mesh_.colors.end(), part.colors.begin(), part.colors.end());
    mesh_.colors.resize(mesh_.positions.size(), engine::Color::White());
    for (std::uint32_t index : part.indices) mesh_.indices.push_back(first + index);
    return *this;
}

// The corners go round the edge in order, and the panel faces the way cross(b - a, c - a) points.
// The first three must not lie on one line, since they alone give the normal.
ModelBuilder& ModelBuilder::AddPanel(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, const engine::Color& color) {
    const glm::vec3 normal = glm::normalize(glm::cross(b - a, c - a));
    const auto first = static_cast<std::uint32_t>(mesh_.positions.size());
    for (const glm::vec3& p : {a, b, c, d}) {
        mesh_.positions.push_back(p);
        mesh_.normals.push_back(normal);
        mesh_.colors.push_back(color);
    }
    mesh_.uvs.insert(mesh_.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh_.indices.insert(mesh_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    return *this;
}

std::shared_ptr<const engine::Mesh> ModelBuilder::Build() {
    // Bounds are computed before the mesh is moved into the result. After that the builder's
    // geometry has been given away, so its contents should not be relied on.
    mesh_.RecalculateBounds();
    return std::make_shared<const engine::Mesh>(std::move(mesh_));
}

// The block is centred on the origin, with bottom.y as its height and `shift` moving the top
// sideways. A bottom of (2, 1, 4) with a top of (1, 2) and a shift of (0.5, 0) spans x from -1 to
// 1 below and from 0 to 1 above.
engine::Mesh ModelBuilder::Frustum(glm::vec3 bottom, glm::vec2 top, glm::vec2 shift) {
    const glm::vec3 b = bottom * 0.5f;
    const glm::vec2 t = top * 0.5f;
    return Hull({glm::vec3(-b.x, -b.y, -b.z), glm::vec3(b.x, -b.y, -b.z), glm::vec3(b.x, -b.y, b.z),
                 glm::vec3(-b.x, -b.y, b.z)},
                {glm::vec3(shift.x - t.x, b.y, shift.y - t.y), glm::vec3(shift.x + t.x, b.y, shift.y - t.y),
                 glm::vec3(shift.x + t.x, b.y, shift.y + t.y), glm::vec3(shift.x - t.x, b.y, shift.y + t.y)});
}

// Corner i of the top belongs above corner i of the bottom, both listed in the same direction
// round. The shape should be convex, because a face counts as outward when it points away from the
// average of the eight corners.
engine::Mesh ModelBuilder::Hull(const std::array<glm::vec3, 4>& bottom, const std::array<glm::vec3, 4>& top) {
    glm::vec3 centre(0.0f);
    for (int i = 0; i < 4; ++i) centre += (bottom[static_cast<std::size_t>(i)] + top[static_cast<std::size_t>(i)]);
    centre /= 8.0f;
    engine::Mesh mesh;
    // One face: its two triangles wound so that they are seen from outside; a corner pair that
    // meets (a ridge, a point) leaves a triangle, no area leaves nothing.
    const auto face = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
        // The diagonals give a normal even where two neighbouring corners meet, when a single
        // corner's edges might not.
        glm::vec3 normal = glm::cross(c - a, d - b);
        const float area = glm::length(normal);
        if (area < 1e-8f) return;
        normal /= area;
        if (glm::dot(normal, (a + b + c + d) * 0.25f - centre) < 0.0f) {
            // Swapping b and d reverses the way round the face while a and c stay in place.
            std::swap(b, d);
            normal = -normal;
        }
        // Keep the winding rule of the engine's meshes: cross(b - a, c - a) points out.
        if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
        // Each face gets its own four vertices, so neighbouring faces do not share normals and the
        // edges stay sharp.
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (const glm::vec3& p : {a, b, c, d}) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(normal);
        }
        mesh.uvs.insert(mesh.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        // When c and d coincide, triangle 0, 2, 3 has no area and is dropped, while 0, 1, 2
        // remains.
        const auto keep = [&](std::uint32_t i, std::uint32_t j, std::uint32_t k) {
            const glm::vec3& p = mesh.positions[first + i];
            if (glm::length(glm::cross(mesh.positions[first + j] - p, mesh.positions[first + k] - p)) > 1e-9f)
                mesh.indices.insert(mesh.indices.end(), {first + i, first + j, first + k});
        };
        keep(0, 1, 2);
        keep(0, 2, 3);
    };
    face(bottom[0], bottom[1], bottom[2], bottom[3]);
    face(top[0], top[1], top[2], top[3]);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t j = (i + 1) % 4;
        face(bottom[i], bottom[j], top[j], top[i]);
    }
    mesh.RecalculateBounds();
    return mesh;
}

// Triangles are sorted whole, by the x of their centre, so a piece may reach a little past its
// slice. The vertices keep their original coordinates. The step must not be zero; a count below 1
// gives one piece, and a slice without triangles still yields an empty mesh, so result i matches
// slice i.
std::vector<std::shared_ptr<const engine::Mesh>> ModelBuilder::SplitAlongX(const engine::Mesh& mesh, float from,
                                                                           float step, int count) {
    std::vector<engine::Mesh> pieces(static_cast<std::size_t>(std::max(count, 1)));
    // Where each vertex went in each piece.
    std::vector<std::vector<std::uint32_t>> moved(pieces.size(),
                                                  std::vector<std::uint32_t>(mesh.positions.size(), UINT32_MAX));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const float x = (mesh.positions[mesh.indices[t]].x + mesh.positions[mesh.indices[t + 1]].x +
                         mesh.positions[mesh.indices[t + 2]].x) /
                        3.0f;
        // With from = -2 and step = 1, a centre at -0.3 falls into piece 1. Centres outside the
        // range go to the first or last piece, so no triangle is lost.
        const auto at = static_cast<std::size_t>(
            std::clamp(static_cast<int>(std::floor((x - from) / step)), 0, static_cast<int>(pieces.size()) - 1));
        engine::Mesh& piece = pieces[at];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::uint32_t index = mesh.indices[t + k];
            std::uint32_t& target = moved[at][index];
            // A vertex is copied the first time a piece uses it and reused after that. One shared
            // by triangles in two pieces ends up in both, under a separate index in each.
            if (target == UINT32_MAX) {
                target = static_cast<std::uint32_t>(piece.positions.size());
                piece.positions.push_back(mesh.positions[index]);
                piece.normals.push_back(index < mesh.normals.size() ? mesh.normals[index] : glm::vec3(0, 1, 0));
                piece.uvs.push_back(index < mesh.uvs.size() ? mesh.uvs[index] : glm::vec2(0.0f));
                piece.colors.push_back(index < mesh.colors.size() ? mesh.colors[index] : engine::Color::White());
            }
            piece.indices.push_back(target);
        }
    }
    std::vector<std::shared_ptr<const engine::Mesh>> result;
    for (engine::Mesh& piece : pieces) {
        piece.RecalculateBounds();
        result.push_back(std::make_shared<const engine::Mesh>(std::move(piece)));
    }
    return result;
}
