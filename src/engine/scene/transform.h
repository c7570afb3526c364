#pragma once
#include <cstdint>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Rotation helpers for the game's conventions: angles in degrees, applied in the order z, x, y
// (a yaw of 0 faces +z, a yaw of 90 faces +x).
glm::quat QuatFromEuler(const glm::vec3& degrees);
// Euler angles of a rotation, each in [0, 360).
glm::vec3 EulerFromQuat(const glm::quat& rotation);

// Position, rotation and scale of a game object, relative to its parent, and the hierarchy.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& position) { SetLocal(localPosition_, position); }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& rotation);
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& scale) { SetLocal(localScale_, scale); }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::quat Rotation() const { return World().rotation; }
    void SetRotation(const glm::quat& rotation);
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Rotates by Euler angles (degrees) about the object's own axes.
    void Rotate(const glm::vec3& degrees) { SetLocalRotation(localRotation_ * QuatFromEuler(degrees)); }

    glm::mat4 LocalToWorldMatrix() const { return World().localToWorld; }
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;

    Transform* Parent() const { return parent_; }
    // Re-parents (nullptr: the scene root). With worldPositionStays the object keeps its world
    // position, rotation and scale; otherwise its local values. Parenting under itself or a
    // descendant is misuse.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // A descendant by name ("child") or by path ("child/grandchild"); nullptr when absent.
    Transform* Find(std::string_view path) const;

    // Counts the times the world placement may have changed (any change to this transform or to an
    // ancestor, or a new parent): a caller that keeps something worked out from the placement
    // compares it with the count it saw then.
    std::uint64_t WorldChanges() const { return worldChanges_; }

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();

    // The world placement, worked out from the parent chain when first asked for after a change
    // and kept until the next one. A stale transform has only stale descendants, so marking
    // stops at the first transform that already is.
    struct WorldPlacement {
        glm::mat4 localToWorld{1.0f};
        glm::mat4 worldToLocal{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    const WorldPlacement& World() const {
        if (worldStale_) RefreshWorld();
        return world_;
    }
    void RefreshWorld() const;
    void MarkWorldStale();
    // Layouts place their elements every frame, mostly where they already are: the same bits
    // keep the world placement as it is.
    template <class Value>
    void SetLocal(Value& field, const Value& value) {
        if (std::memcmp(&field, &value, sizeof(Value)) == 0) return;
        field = value;
        MarkWorldStale();
    }

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable WorldPlacement world_;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;  // world_.worldToLocal is behind world_.localToWorld
    std::uint64_t worldChanges_ = 0;
};

}  // namespace engine
