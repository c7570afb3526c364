#pragma once
#include "engine/object.h"
#include "engine/routine.h"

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

    bool Enabled() const { return enabled_; }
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

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not since
    bool destroying_ = false;
};

}  // namespace engine

#include "engine/game_object.h"

template <class T>
T* engine::Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
