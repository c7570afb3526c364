/*
 * Works out the world box of a renderer's mesh, and signs the renderer in to the engine's render
 * world when enabled and out when disabled.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_world.h"
#include "engine/scene/engine.h"

namespace engine {

Bounds MeshRenderer::WorldBounds() const {
    if (!mesh_) return {};
    glm::mat4 toWorld = GetTransform().LocalToWorldMatrix();
    glm::vec3 min(0.0f), max(0.0f);
    // Bits 0, 1 and 2 of the corner number pick the x, y and z side: corner 5 is +x, -y, +z.
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        glm::vec3 world(toWorld * glm::vec4(mesh_->bounds.center + mesh_->bounds.extents * sign, 1.0f));
        min = corner == 0 ? world : glm::min(min, world);
        max = corner == 0 ? world : glm::max(max, world);
    }
    return Bounds::FromMinMax(min, max);
}

void MeshRenderer::OnEnable() { GetGameObject().Owner().Rendering().Add(*this); }

void MeshRenderer::OnDisable() {
    visible_ = false;
    // Without this reset, a re-enabled renderer that has not moved could match its old key and
    // keep the false just set.
    seenWith_ = {};
    GetGameObject().Owner().Rendering().Remove(*this);
}

}  // namespace engine
