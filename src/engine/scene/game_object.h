#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/component_type.h"
#include "engine/scene/transform.h"

namespace engine {

class Component;
class Engine;

// A node of the scene: name, tag, physics layer (0-31), its own active flag and its effective
// activity in the hierarchy, its components and, through its transform, its children.
// The Engine owns every game object; create them with GameObject::Create or Instantiate.
class GameObject final : public Object {
public:
    // A new active object under `parent` (the scene root when nullptr) in the current engine.
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);  // 0..31, anything else is misuse

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Engine& Owner() const { return *engine_; }
    // Destroy was called; the object goes at the end of the frame.
    bool IsDestroying() const { return destroying_; }
    bool IsPersistent() const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), detail::ComponentTypeIndex<T>(), FrameCallbacksOf<T>());
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_)
            if (T* typed = As<T>(*component); typed && !IsRemoved(*component)) return typed;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy_)
            if (T* own = GetComponent<T>()) return own;
        for (Transform* child : transform_.Children())
            if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectInChildren(found, includeInactive);
        return found;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* found = t->GetGameObject().GetComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(Engine& engine, std::string name);

    void Attach(std::unique_ptr<Component> component, int typeIndex, std::uint8_t frameCallbacks);
    // Which of FixedUpdate, Update and LateUpdate T has a body of its own for (Component's are
    // empty). A callback T's declarations hide from us (protected or private in T) is its own.
    template <class T>
    static constexpr std::uint8_t FrameCallbacksOf() {
        using Inherited = void (Component::*)();
        std::uint8_t callbacks = 0;
        if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Inherited>; })
            callbacks |= detail::FIXED_UPDATE;
        if (!requires { requires std::is_same_v<decltype(&T::Update), Inherited>; }) callbacks |= detail::UPDATE;
        if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Inherited>; })
            callbacks |= detail::LATE_UPDATE;
        return callbacks;
    }
    // Component::As, for the look-ups here (Component is only declared at this point).
    template <class T, class C>
    static T* As(C& component) {
        return component.template As<T>();
    }
    static bool IsRemoved(const Component& component);
    void OnParentChanged();
    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (includeInactive || activeInHierarchy_)
            for (const auto& component : components_)
                if (T* typed = As<T>(*component); typed && !IsRemoved(*component)) found.push_back(typed);
        for (Transform* child : transform_.Children()) child->GetGameObject().CollectInChildren(found, includeInactive);
    }

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool persistent_ = false;  // survives scene loads (set on roots)
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
