#pragma once
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/component_type.h"
#include "engine/scene/routine.h"

namespace engine {

class Collider;
class Engine;
class GameObject;
class Transform;
struct Collision;

// A behaviour attached to a game object. The engine calls:
//   Awake       once, when the object is first active (at creation for an active object)
//   OnEnable    each time the component becomes enabled on an active object
//   Start       once, before the component's first Update (and its first FixedUpdate)
//   FixedUpdate every physics step, Update every frame, LateUpdate after every Update
//   OnDisable   each time it stops being enabled and active, OnDestroy when it is destroyed
// plus physics contacts and application focus / quit. Components are created only through
// GameObject::AddComponent; the game object owns them.
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return Is(Lifecycle::Enabled); }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Runs the routine at once up to its first wait; it then resumes once per frame, after
    // Update. Routines end with their object's deactivation or destruction. Starting one on an
    // inactive object logs a warning and does nothing.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class PhysicsWorld;  // sends contact and trigger events

    // Where the component is in its life: one flag each, held in one value. They combine (a
    // started component is disabled and enabled again; one destroyed before it woke gets no
    // OnDestroy), so a new stage is one more flag here.
    enum class Lifecycle : std::uint8_t {
        Enabled = 1 << 0,      // its own enabled flag
        Awoken = 1 << 1,       // Awake ran
        EnableSent = 1 << 2,   // OnEnable ran and OnDisable has not since
        Started = 1 << 3,      // Start ran
        Destroying = 1 << 4,   // destroyed: out of the frame at once, gone when the frame ends
        StartQueued = 1 << 5,  // on the engine's list of components that may be due a Start
    };
    bool Is(Lifecycle stage) const { return (lifecycle_ & static_cast<std::uint8_t>(stage)) != 0; }
    // Sets or clears the flag; true when that changed it.
    bool Mark(Lifecycle stage, bool on = true) {
        if (Is(stage) == on) return false;
        lifecycle_ ^= static_cast<std::uint8_t>(stage);
        return true;
    }
    // Takes part in the frame: awake, enabled, not destroyed, on an active object that stays.
    bool IsLive() const;

    // This component as a T (its own type or one it derives from), or nullptr. Whether a type is
    // a T is asked of the language once per pair of types and remembered, so look-ups by type
    // (many per frame) cost an array read.
    template <class T>
    T* As() {
        if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
            return this;
        } else {
            enum : std::uint8_t { UNKNOWN, NOT_A, IS_A };
            static std::vector<std::uint8_t> answers;  // by the type index of the component's own type
            const auto own = static_cast<std::size_t>(typeIndex_);
            if (own >= answers.size()) answers.resize(own + 1, UNKNOWN);
            if (answers[own] == UNKNOWN) answers[own] = dynamic_cast<T*>(this) ? IS_A : NOT_A;
            if (answers[own] == NOT_A) return nullptr;
            if constexpr (requires(Component * base) { static_cast<T*>(base); }) return static_cast<T*>(this);
            else return dynamic_cast<T*>(this);  // an interface beside Component
        }
    }

    GameObject* gameObject_ = nullptr;
    int typeIndex_ = 0;                // detail::ComponentTypeIndex of the type it was made as
    std::uint8_t frameCallbacks_ = 0;  // detail::FrameCallback flags
    std::uint64_t serial_ = 0;         // the engine's count of components when it was added: creation order
    std::uint8_t lifecycle_ = static_cast<std::uint8_t>(Lifecycle::Enabled);
};

}  // namespace engine

#include "engine/scene/game_object.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
