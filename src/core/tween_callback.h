#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace Velnora {

// A callable kept inside the tween itself: a capture of up to CAPACITY bytes (a pointer or
// three, a weak reference to a scene object, a shared pointer) lives in the object with no heap
// allocation, a larger one on the heap. Copyable like std::function; calling an empty one is not allowed (test it first).
// The call is one indirect jump, the copy, move and destruction go through a small table.
template <class Signature>
class TweenFunction;

template <class R, class... Args>
class TweenFunction<R(Args...)> {
public:
    static constexpr std::size_t CAPACITY = 24;

    TweenFunction() noexcept = default;
    TweenFunction(std::nullptr_t) noexcept {}

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, TweenFunction> &&
             !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> && std::is_invocable_r_v<R, F&, Args...>)
        TweenFunction(F&& callable) {  // NOLINT: converts like std::function
        using Callable = std::decay_t<F>;
        if constexpr (std::is_pointer_v<Callable> || std::is_member_pointer_v<Callable> ||
                      requires(const Callable& c) { static_cast<bool>(c); }) {
            if (!static_cast<bool>(callable)) return;  // an empty function or a null pointer stays empty
        }
        if constexpr (Fits<Callable>()) {
            ::new (static_cast<void*>(storage)) Callable(std::forward<F>(callable));
            invoke = &InvokeInline<Callable>;
            ops = &INLINE_OPS<Callable>;
        } else {
            *HeapSlot() = new Callable(std::forward<F>(callable));
            invoke = &InvokeHeap<Callable>;
            ops = &HEAP_OPS<Callable>;
        }
    }

    TweenFunction(const TweenFunction& other) : invoke(other.invoke), ops(other.ops) {
        if (ops) ops->copy(storage, other.storage);
    }
    TweenFunction(TweenFunction&& other) noexcept : invoke(other.invoke), ops(other.ops) {
        if (ops) ops->move(storage, other.storage);
        other.invoke = nullptr;
        other.ops = nullptr;
    }
    TweenFunction& operator=(const TweenFunction& other) {
        if (this != &other) *this = TweenFunction(other);
        return *this;
    }
    TweenFunction& operator=(TweenFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            invoke = other.invoke;
            ops = other.ops;
            if (ops) ops->move(storage, other.storage);
            other.invoke = nullptr;
            other.ops = nullptr;
        }
        return *this;
    }
    ~TweenFunction() { Reset(); }

    explicit operator bool() const noexcept { return invoke != nullptr; }
    R operator()(Args... args) const { return invoke(storage, std::forward<Args>(args)...); }

private:
    struct Ops {
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` with nothing to destroy
        void (*destroy)(void* at) noexcept;
    };

    template <class Callable>
    static constexpr bool Fits() {
        return sizeof(Callable) <= CAPACITY && alignof(Callable) <= alignof(void*) &&
               std::is_nothrow_move_constructible_v<Callable>;
    }

    void** HeapSlot() { return reinterpret_cast<void**>(storage); }

    template <class Callable>
    static R InvokeInline(const void* at, Args... args) {
        return (*const_cast<Callable*>(std::launder(reinterpret_cast<const Callable*>(at))))(
            std::forward<Args>(args)...);
    }
    template <class Callable>
    static R InvokeHeap(const void* at, Args... args) {
        return (**reinterpret_cast<Callable* const*>(at))(std::forward<Args>(args)...);
    }

    template <class Callable>
    static constexpr Ops INLINE_OPS{
        [](void* to, const void* from) { ::new (to) Callable(*std::launder(reinterpret_cast<const Callable*>(from))); },
        [](void* to, void* from) noexcept {
            Callable* source = std::launder(reinterpret_cast<Callable*>(from));
            ::new (to) Callable(std::move(*source));
            source->~Callable();
        },
        [](void* at) noexcept { std::launder(reinterpret_cast<Callable*>(at))->~Callable(); },
    };
    template <class Callable>
    static constexpr Ops HEAP_OPS{
        [](void* to, const void* from) {
            *reinterpret_cast<Callable**>(to) = new Callable(**reinterpret_cast<Callable* const*>(from));
        },
        [](void* to, void* from) noexcept { *reinterpret_cast<Callable**>(to) = *reinterpret_cast<Callable**>(from); },
        [](void* at) noexcept { delete *reinterpret_cast<Callable**>(at); },
    };

    void Reset() noexcept {
        if (ops) ops->destroy(storage);
        invoke = nullptr;
        ops = nullptr;
    }

    // The call's jump and a small capture first, so that calling one reads a single cache line.
    R (*invoke)(const void*, Args...) = nullptr;
    alignas(void*) mutable std::byte storage[CAPACITY];
    const Ops* ops = nullptr;
};

// The completion callbacks of a tween, called in the order they were added. The first one lives
// in the tween, later ones in a list of their own. Callbacks added while the callbacks run are
// not called in that run.
class TweenCallbacks {
public:
    using Callback = TweenFunction<void()>;

    void Add(Callback callback) {
        if (!callback) return;
        if (!first) first = std::move(callback);
        else {
            if (!more) more = std::make_unique<std::vector<Callback>>();
            more->push_back(std::move(callback));
        }
    }

    void Invoke() {
        if (!first) return;
        // The later callbacks leave their list while they run, so one that adds another callback
        // moves nothing that is running; what it adds is called from the next run on.
        std::unique_ptr<std::vector<Callback>> later = std::move(more);
        first();
        if (!later) return;
        for (Callback& callback : *later) callback();
        if (more)
            for (Callback& added : *more) later->push_back(std::move(added));
        more = std::move(later);
    }

    void Clear() {
        first = nullptr;
        more.reset();
    }

private:
    Callback first;
    std::unique_ptr<std::vector<Callback>> more;
};

}  // namespace Velnora
