#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/base/object.h"
#include "engine/scene/coroutine.h"

namespace engine {

class Component;

// What a routine can wait for:
//   co_await WaitSeconds{0.5f};          scaled game time
//   co_await WaitSecondsRealtime{0.5f};  unscaled time
//   co_await NextFrame{};                the next frame
//   co_await WaitUntil{[&] { return done; }};  checked once per frame
//   co_await OtherRoutine();             runs it to its end, then goes on
// A wait never ends in the frame it began; routines resume once per frame, after Update.
struct WaitSeconds {
    float seconds;
};
struct WaitSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> predicate;
};

// A resumable procedure written as a C++20 coroutine (`engine::Routine Fade() { ... co_await ...; }`).
// The Routine object owns the coroutine until a component starts it or another routine awaits it.
class Routine {
public:
    struct promise_type;
    using Handle = coroutine_handle<promise_type>;

    struct promise_type {
        enum class Wait { None, Seconds, Realtime, Frame, Until, Child };
        Wait wait = Wait::None;
        double until = 0.0;
        std::int64_t sinceFrame = 0;
        std::function<bool()> predicate;
        Handle child;   // the routine this one awaits
        Handle parent;  // the routine awaiting this one
        bool done = false;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        suspend_always initial_suspend() noexcept { return {}; }
        // A finished routine stays suspended at its end; the scheduler then resumes the routine
        // awaiting it (a loop up the chain, so that nothing relies on tail calls).
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle handle) noexcept { handle.promise().done = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        suspend_always await_transform(WaitSeconds delay);
        suspend_always await_transform(WaitSecondsRealtime delay);
        suspend_always await_transform(NextFrame);
        suspend_always await_transform(WaitUntil condition);
        Routine&& await_transform(Routine&& routine) { return std::move(routine); }
        Routine&& await_transform(Routine& routine) { return std::move(routine); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.promise().done; }

    // Awaiting a routine starts it and resumes the awaiting routine when it ends.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    bool await_ready();
    void await_suspend(Handle parent);
    void await_resume();
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

// Names a started routine so that it can be stopped. Zero names nothing.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

// Runs the routines of one engine: started by components, resumed once per frame.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();

    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over (called once per frame, after Update).
    void ResumeDue();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;
    void Clear();

private:
    struct Entry {
        std::uint64_t id;
        const Component* owner;
        Routine routine;
        bool stopped = false;
        int resuming = 0;
    };
    void Resume(Entry& entry, Routine::Handle leaf);
    void Sweep();
    bool IsDue(const Routine::promise_type& promise) const;

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
    int resumingDepth_ = 0;
};

}  // namespace engine
