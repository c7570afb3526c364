#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Draws a mesh with a material, plus this object's own property overrides. Whether any enabled
// camera sees it is worked out once per frame, after LateUpdate (headless runs too).
class MeshRenderer : public Component {
public:
    explicit MeshRenderer(std::shared_ptr<const Mesh> mesh = nullptr, std::shared_ptr<Material> material = nullptr)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Material>& SharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // Copies the overrides out / in; an empty block removes them.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = propertyBlock_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { propertyBlock_ = block; }
    bool HasPropertyBlock() const { return !propertyBlock_.IsEmpty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return propertyBlock_; }

    // Seen by a camera in the last frame's visibility pass; false at once when the renderer is
    // disabled or its object deactivated.
    bool IsVisible() const { return visible_; }
    // The world-space box around the mesh as placed now (empty without a mesh).
    Bounds WorldBounds() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Material> material_;
    MaterialPropertyBlock propertyBlock_;
    bool visible_ = false;
    // What visible_ was last worked out from: it holds while the mesh, its bounds, the placement
    // and the cameras stay as they were.
    struct SeenWith {
        const Mesh* mesh = nullptr;  // nullptr: not worked out since the renderer was enabled
        Bounds bounds;
        std::uint64_t worldChanges = 0;
    } seenWith_;
};

}  // namespace engine
