/*
 * Keeps a tree of transforms in which the local values are the source and the world placement is a
 * cache. A changed local value or parent marks the transform and its descendants stale, and the
 * next read through World() rebuilds the placement, parents first. The inverse matrix is worked
 * out later still, when it is asked for. World-space setters convert their input through the
 * parent and then store local values.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

#include "engine/scene/game_object.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z first, then x, then y
}

namespace {
// Degrees in [0, 360); values a hair below 360 (float noise around 0) read as 0.
float Wrap360(double degrees) {
    // fmod keeps the sign, so -90 stays -90 here and is lifted to 270 below.
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0) wrapped += 360.0;
    if (wrapped >= 360.0 - 1e-4) wrapped = 0.0;
    return static_cast<float>(wrapped);
}
}  // namespace

glm::vec3 EulerFromQuat(const glm::quat& rotation) {
    // For R = Ry(y) * Rx(x) * Rz(z): m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x,
    // m10 = cos x sin z, m11 = cos x cos z (row, column).
    glm::dquat q = glm::normalize(glm::dquat(rotation));
    glm::dmat3 m = glm::mat3_cast(q);
    // glm indexes by column first, so this swaps the indices to match the notation above.
    auto at = [&](int row, int column) { return m[column][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    double sinX = std::clamp(-at(1, 2), -1.0, 1.0);
    double x = std::asin(sinX);
    double y, z;
    if (std::abs(sinX) < 0.9999999) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // gimbal lock: put all of the turn into y
        // With x at 90 or -90 degrees, cos x is zero and the other branch would take atan2 of
        // vanishing values. Taking z as 0 leaves m20 = -sin y and m00 = cos y. Angles (90, 30, 10)
        // read back as (90, 20, 0), which is the same rotation.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// Normalising keeps repeated Rotate calls from drifting away from unit length.
void Transform::SetLocalRotation(const glm::quat& rotation) { SetLocal(localRotation_, glm::normalize(rotation)); }

// Stopping early also limits the count: two moves with no read of the world placement between them
// raise worldChanges_ by one.
void Transform::MarkWorldStale() {
    if (worldStale_) return;
    worldStale_ = true;
    ++worldChanges_;
    for (Transform* child : children_) child->MarkWorldStale();
}

// The product scales first, then rotates, then translates. Asking the parent through World()
// refreshes the whole chain above, which keeps the rule that a fresh transform has no stale
// ancestor.
void Transform::RefreshWorld() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    if (parent_) {
        const WorldPlacement& parentWorld = parent_->World();
        world_.localToWorld = parentWorld.localToWorld * local;
        // The rotation is carried separately because the matrix has scale mixed into it.
        world_.rotation = parentWorld.rotation * localRotation_;
    } else {
        world_.localToWorld = local;
        world_.rotation = localRotation_;
    }
    worldStale_ = false;
    inverseStale_ = true;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    // World() must come first, as a refresh inside it is what sets inverseStale_.
    const WorldPlacement& world = World();
    if (inverseStale_) {
        world_.worldToLocal = glm::inverse(world.localToWorld);
        inverseStale_ = false;
    }
    return world_.worldToLocal;
}

glm::vec3 Transform::Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const glm::vec3& position) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const glm::quat& rotation) {
    // World rotation is parent * local, so the local one is inverse(parent) * world.
    SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

// Multiplies scales per axis and ignores rotation, so the skew from a rotated child under an
// unevenly scaled parent does not show.
glm::vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(point, 1.0f));
}

// Uses rotation only, so scale does not change the length of the direction.
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(Rotation()) * direction;
}

// The walk begins at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    MarkWorldStale();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(*this))
        throw std::logic_error("engine: a transform cannot be parented under itself");
    // The world values depend on the old parent, so they are read before detaching.
    glm::vec3 position = Position();
    glm::quat rotation = Rotation();
    glm::vec3 scale = LossyScale();
    DetachFromParent();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
        // Needed when there was no old parent, because DetachFromParent then returns without
        // marking anything.
        MarkWorldStale();
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
        glm::vec3 localScale = scale;
        for (int i = 0; i < 3; ++i)
            if (parentScale[i] != 0.0f) localScale[i] = scale[i] / parentScale[i];
        SetLocalScale(localScale);
    }
    // Told last, once the new parent and the final local values are in place.
    owner_->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) throw std::out_of_range("engine: child index out of range");
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The index counts the siblings without this one: in A, B, C, moving A to 1 gives B, A, C. A
// negative or too large index means the end. World placement does not depend on order, so nothing
// is marked stale.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    if (index < 0 || index > static_cast<int>(siblings.size())) index = static_cast<int>(siblings.size());
    siblings.insert(siblings.begin() + index, this);
}

// An empty path returns this transform. At each level the first child with the name is taken, and
// the search does not come back to try a later sibling of the same name.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->owner_->Name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
