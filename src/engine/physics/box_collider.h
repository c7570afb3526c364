#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A box collider: `Size` in the object's local units around `Center`.
class BoxCollider final : public Collider {
public:
    glm::vec3 Size() const { return size_; }
    void SetSize(const glm::vec3& size) { size_ = size; }

    ShapeType Shape() const override { return ShapeType::Box; }
    glm::vec3 ScaledSize(const glm::vec3& lossyScale) const override;

private:
    glm::vec3 size_{1.0f};
};

}  // namespace engine
