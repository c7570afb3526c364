#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Only a component added or destroyed, or a reparented or destroyed object, can change the
    // answer; every step asks it of every collider.
    const std::uint64_t version = GetGameObject().Owner().StructureVersion();
    if (attachedVersion_ != version) {
        attachedRigidbody_ = GetGameObject().GetComponentInParent<Rigidbody>();
        attachedVersion_ = version;
    }
    return attachedRigidbody_;
}

void Collider::OnEnable() { GetGameObject().Owner().Physics().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
