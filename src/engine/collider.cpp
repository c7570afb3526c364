/*
 * Keeps a collider registered with its engine's physics world while it is enabled; destruction
 * also removes one that still has a world.
 */
#include "engine/collider.h"

#include "engine/engine.h"
#include "engine/physics_world.h"
#include "engine/rigidbody.h"

namespace engine {

Collider::~Collider() {
    if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::AttachedRigidbody() const { return GetGameObject().GetComponentInParent<Rigidbody>(); }

void Collider::OnEnable() { GetGameObject().Owner().Physics().AddCollider(*this); }

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(*this);
}

}  // namespace engine
