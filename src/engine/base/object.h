#pragma once
#include <memory>
#include <stdexcept>

namespace engine {

// Base of everything that lives in a scene and can be destroyed: game objects and components.
// Each object carries a small shared "alive" token, so weak references can tell when it is gone
// even after its memory has been freed.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { *alive_ = false; }

    bool IsAlive() const { return *alive_; }

protected:
    Object() : alive_(std::make_shared<bool>(true)) {}

private:
    template <class T>
    friend class Ref;
    std::shared_ptr<bool> alive_;
};

// A weak reference to a scene object or component: empty once its target is destroyed.
// Use it wherever the target's lifetime is not guaranteed to outlast the holder.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), alive_(target ? static_cast<const Object*>(target)->alive_ : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The target, or nullptr once it is destroyed.
    T* Get() const { return alive_ && *alive_ ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* target = Get();
        if (!target) throw std::logic_error("engine: access to a destroyed object");
        return target;
    }
    T& operator*() const { return *operator->(); }
    void Reset() { *this = Ref(); }
    // True when the reference was set to some object, alive or not.
    bool WasSet() const { return alive_ != nullptr; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> alive_;
};

}  // namespace engine
