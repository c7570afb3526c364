#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/transform.h"

namespace Velnora {

// How a copy handed out by a pool is set up: each value is applied only when it was set. The
// setters return the same settings, so they chain:
//   pool.GetPooledObject(PooledObjectSettings().SetParrent(holder).SetLocalPosition(cell));
class PooledObjectSettings {
public:
    explicit PooledObjectSettings(bool activateCopy = true, bool activeInHierarchy = false)
        : activate(activateCopy), useActiveOnHierarchy(activeInHierarchy) {}

    bool Activate() const { return activate; }
    // "In use" is judged by the copy's effective activity in the hierarchy instead of its own flag.
    bool UseActiveOnHierarchy() const { return useActiveOnHierarchy; }
    const glm::vec3& Position() const { return position; }
    bool ApplyPosition() const { return applyPosition; }
    const glm::vec3& LocalPosition() const { return localPosition; }
    bool ApplyLocalPosition() const { return applyLocalPosition; }
    const glm::vec3& EulerRotation() const { return eulerRotation; }
    bool ApplyEulerRotation() const { return applyEulerRotation; }
    const glm::vec3& LocalScale() const { return localScale; }
    bool ApplyLocalScale() const { return applyLocalScale; }
    engine::Transform* Parrent() const { return parrent; }
    bool ApplyParrent() const { return applyParrent; }

    // World position.
    PooledObjectSettings& SetPosition(const glm::vec3& value) {
        position = value;
        applyPosition = true;
        return *this;
    }
    PooledObjectSettings& SetLocalPosition(const glm::vec3& value) {
        localPosition = value;
        applyLocalPosition = true;
        return *this;
    }
    // World rotation, Euler angles in degrees.
    PooledObjectSettings& SetEulerRotation(const glm::vec3& value) {
        eulerRotation = value;
        applyEulerRotation = true;
        return *this;
    }
    PooledObjectSettings& SetLocalScale(const glm::vec3& value) {
        localScale = value;
        applyLocalScale = true;
        return *this;
    }
    // New parent (nullptr: the scene root); the copy keeps its world placement.
    PooledObjectSettings& SetParrent(engine::Transform* value) {
        parrent = value;
        applyParrent = true;
        return *this;
    }

private:
    bool activate;
    bool useActiveOnHierarchy;
    glm::vec3 position{0.0f};
    bool applyPosition = false;
    glm::vec3 localPosition{0.0f};
    bool applyLocalPosition = false;
    glm::vec3 eulerRotation{0.0f};
    bool applyEulerRotation = false;
    glm::vec3 localScale{1.0f};
    bool applyLocalScale = false;
    engine::Transform* parrent = nullptr;
    bool applyParrent = false;
};

}  // namespace Velnora
