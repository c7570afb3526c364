#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ease.h"
#include "core/tween_callback.h"

namespace Velnora {

class TweenCase;
enum class TweenType : std::int32_t;

// The place of one tween in its pool, with what the tween keeps that the loops do not read every
// pass. A slot is reused once its tween is gone; its generation counts those reuses, so a handle
// taken before knows it no longer points at its tween.
struct TweenSlot {
    TweenCase* tween = nullptr;                  // the tween living here, nullptr while free
    void* storage = nullptr;                     // where the tween is made
    void (*release)(TweenSlot& slot) = nullptr;  // destroys the tween and frees the slot
    TweenSlot* nextFree = nullptr;
    std::uint32_t generation = 0;
    TweenCallbacks onCompleteCallback;  // the tween's completion callbacks
};

// The storage of every tween of one kind, in chunks that are never moved nor given back, reused
// in place, so starting a tween allocates nothing once the pool has grown to the game's needs.
// A chunk keeps its tweens side by side and their slots apart, so the loops walk through dense
// memory.
template <class Case>
class TweenPool {
public:
    template <class... Args>
    static Case& Make(Args&&... args) {
        TweenPool& pool = Instance();
        if (!pool.freeList) pool.Grow();
        TweenSlot* slot = pool.freeList;
        Case* tween = ::new (slot->storage) Case(std::forward<Args>(args)...);
        pool.freeList = slot->nextFree;
        slot->nextFree = nullptr;
        slot->tween = tween;
        tween->poolSlot = slot;
        return *tween;
    }

private:
    static constexpr std::size_t CHUNK = 128;
    struct alignas(Case) Storage {
        std::byte bytes[sizeof(Case)];
    };
    struct Chunk {
        std::array<Storage, CHUNK> tweens;
        std::array<TweenSlot, CHUNK> slots;
    };

    static TweenPool& Instance() {
        static TweenPool pool;
        return pool;
    }

    // A fresh chunk hands out its places in address order.
    void Grow() {
        chunks.push_back(std::make_unique<Chunk>());
        Chunk& chunk = *chunks.back();
        for (std::size_t i = CHUNK; i-- > 0;) {
            TweenSlot& slot = chunk.slots[i];
            slot.storage = chunk.tweens[i].bytes;
            slot.release = &Release;
            slot.nextFree = freeList;
            freeList = &slot;
        }
    }

    static void Release(TweenSlot& slot) {
        Case* tween = static_cast<Case*>(slot.tween);
        slot.tween = nullptr;
        ++slot.generation;
        tween->~Case();
        slot.onCompleteCallback.Clear();
        TweenPool& pool = Instance();
        slot.nextFree = pool.freeList;
        pool.freeList = &slot;
    }

    std::vector<std::unique_ptr<Chunk>> chunks;
    TweenSlot* freeList = nullptr;
};

// What the factories hand out: a tween as long as it lives, nothing once it is gone. Every
// operation on a handle whose tween finished, was killed and removed, or whose slot now holds
// another tween does nothing, so callers may keep handles as long as they like and Kill() late.
// The fluent operations return the same handle so that calls chain.
template <class Case = TweenCase>
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(std::nullptr_t) {}
    explicit TweenHandle(Case& tween) : slot(tween.poolSlot), generation(tween.poolSlot->generation) {}
    template <class Other>
    requires(std::is_convertible_v<Other*, Case*> && !std::is_same_v<Other, Case>)
        TweenHandle(const TweenHandle<Other>& other)
        : slot(other.slot), generation(other.generation) {}

    // The tween, or nullptr once it is gone.
    Case* Get() const { return slot && slot->generation == generation ? static_cast<Case*>(slot->tween) : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const TweenHandle& handle, std::nullptr_t) { return !handle; }
    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.slot == b.slot && a.generation == b.generation;
    }

    bool IsActive() const { return Get() && Get()->isActive; }
    bool IsPaused() const { return Get() && Get()->isPaused; }
    // Reached its end and not yet gone (its completion may still be due).
    bool IsCompleted() const { return Get() && Get()->isCompleted; }

    TweenHandle SetEasing(Ease::Type ease) const {
        return Apply([&](Case& t) { t.SetEasing(ease); });
    }
    TweenHandle SetTime(float newDelay) const {
        return Apply([&](Case& t) { t.SetTime(newDelay); });
    }
    TweenHandle SetUnscaledMode(bool unscaled) const {
        return Apply([&](Case& t) { t.SetUnscaledMode(unscaled); });
    }
    TweenHandle SetType(TweenType type) const {
        return Apply([&](Case& t) { t.SetType(type); });
    }
    TweenHandle OnComplete(TweenFunction<void()> callback) const {
        return Apply([&](Case& t) { t.OnComplete(std::move(callback)); });
    }
    TweenHandle Pause() const {
        return Apply([](Case& t) { t.Pause(); });
    }
    TweenHandle Resume() const {
        return Apply([](Case& t) { t.Resume(); });
    }
    TweenHandle Complete() const {
        return Apply([](Case& t) { t.Complete(); });
    }
    TweenHandle Kill() const {
        return Apply([](Case& t) { t.Kill(); });
    }

private:
    template <class Other>
    friend class TweenHandle;

    template <class Action>
    TweenHandle Apply(Action action) const {
        if (Case* tween = Get()) action(*tween);
        return *this;
    }

    TweenSlot* slot = nullptr;
    std::uint32_t generation = 0;
};

}  // namespace Velnora
