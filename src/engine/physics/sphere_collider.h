#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A sphere collider of `Radius` (local units) around `Center`. A non-uniform scale uses its
// largest axis, so the sphere stays a sphere.
class SphereCollider final : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }

    ShapeType Shape() const override { return ShapeType::Sphere; }
    glm::vec3 ScaledSize(const glm::vec3& lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
