/*
 * Runs coroutines that pause at co_await and are continued once per frame. Each wait goes through
 * an await_transform overload or ChildAwaiter, which records in the promise what is awaited;
 * ResumeDue follows the child links of an entry to its innermost routine and resumes that one once
 * IsDue agrees. Resume then climbs the parent links as routines finish. Stopping an entry marks it
 * and drops its coroutine, but the entry stays in the list until Sweep, so a routine can start or
 * stop others while the list is being walked.
 */
#include "engine/scene/routine.h"

#include <algorithm>
#include <exception>

#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
// Waits measured in seconds end when the time reached is within this of the target, so a
// wait of 0.5 s ends after exactly 30 frames of 1/60 s despite rounding.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

// ---- Routine -------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this check a self-move would destroy the coroutine and then keep the dangling
    // handle.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Rethrows the active exception to learn its type. Returning normally sends the coroutine on to
// its final suspend, so a routine that threw counts as done and the one awaiting it goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("[Routine]: stopped by an exception: ") + error.what());
    } catch (...) {
        Log::Error("[Routine]: stopped by an exception");
    }
}

// Stores an absolute target: a wait of 0.5 s begun at scaled time 10.0 ends at 10.5.
suspend_always Routine::promise_type::await_transform(WaitSeconds delay) {
    const TimeState& clock = Engine::Current().Clock();
    wait = Wait::Seconds;
    until = clock.scaledTime + delay.seconds;
    sinceFrame = clock.frameCount;
    return {};
}

suspend_always Routine::promise_type::await_transform(WaitSecondsRealtime delay) {
    const TimeState& clock = Engine::Current().Clock();
    wait = Wait::Realtime;
    until = clock.realtime + delay.seconds;
    sinceFrame = clock.frameCount;
    return {};
}

suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    sinceFrame = Engine::Current().Clock().frameCount;
    return {};
}

// The predicate is not called here; IsDue first asks it in a later frame.
suspend_always Routine::promise_type::await_transform(WaitUntil condition) {
    wait = Wait::Until;
    predicate = std::move(condition.predicate);
    sinceFrame = Engine::Current().Clock().frameCount;
    return {};
}

// Returning true keeps the parent from suspending, so after an empty child, or one that ends
// without waiting, it continues in the same call.
bool Routine::ChildAwaiter::await_ready() {
    if (!child.handle_) return true;
    child.handle_.resume();  // the child runs at once up to its first wait
    return child.handle_.promise().done;
}

// Links both ways: ResumeDue goes down through child to find the innermost routine, and Resume
// goes up through parent when that one ends.
void Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.handle_.promise().parent = parent;
    parent.promise().child = child.handle_;
    parent.promise().wait = promise_type::Wait::Child;
}

// The awaiter owns the child and destroys it after this, so the parent's link is cleared first, or
// ResumeDue would follow it into a destroyed coroutine. A child that never waited has no parent
// set and nothing to clear.
void Routine::ChildAwaiter::await_resume() {
    if (child.handle_ && child.handle_.promise().parent) child.handle_.promise().parent.promise().child = {};
}

// ---- RoutineScheduler ----------------------------------------------------------------------

RoutineScheduler::RoutineScheduler() = default;
RoutineScheduler::~RoutineScheduler() = default;

// Runs the routine up to its first wait before returning, so the handle may already name a
// finished one. Each Entry sits in its own allocation, which keeps the reference valid when the
// routine starts others and entries_ grows. Ids begin at 1, leaving zero free.
RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto entry = std::make_unique<Entry>(Entry{++lastId_, &owner, std::move(routine)});
    Entry& started = *entry;
    RoutineHandle handle{started.id};
    entries_.push_back(std::move(entry));
    Resume(started, started.routine.handle_);
    // Within a running routine the erasing is left to the outer call, since it would shift entries
    // under the index of a ResumeDue loop.
    if (resumingDepth_ == 0) Sweep();
    return handle;
}

// Continues the innermost routine and then each parent whose child has just ended. If A awaits B
// and B awaits C, the end of C resumes B, and A follows only if B ends too. While resuming is
// above zero, Stop only marks the entry, because a coroutine must not be destroyed while it runs.
void RoutineScheduler::Resume(Entry& entry, Routine::Handle leaf) {
    ++entry.resuming;
    ++resumingDepth_;
    leaf.promise().wait = Routine::promise_type::Wait::None;
    leaf.resume();
    // A routine that ran to its end hands over to the one awaiting it, in this same frame; that
    // one destroys the finished child as its co_await ends, so take the parent first.
    while (leaf.promise().done && leaf.promise().parent) {
        leaf = leaf.promise().parent;
        leaf.resume();
    }
    --resumingDepth_;
    --entry.resuming;
    if (entry.routine.Done()) entry.stopped = true;
    // A routine that stopped itself is destroyed now that it is suspended again.
    if (entry.stopped && entry.resuming == 0) entry.routine = Routine();
}

// Destroying the outermost coroutine also destroys the children it awaits, as each awaiter lives
// in its parent's frame.
void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& entry : entries_)
        if (entry->id == handle.id && !entry->stopped) {
            entry->stopped = true;
            if (entry->resuming == 0) entry->routine = Routine();
        }
}

// The owner is only compared by address here, not accessed.
void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_)
        if (entry->owner == &owner && !entry->stopped) {
            entry->stopped = true;
            if (entry->resuming == 0) entry->routine = Routine();
        }
}

bool RoutineScheduler::IsDue(const Routine::promise_type& promise) const {
    const TimeState& clock = Engine::Current().Clock();
    using Wait = Routine::promise_type::Wait;
    // A wait begun in frame 10 is first considered in frame 11, even one of zero seconds.
    if (promise.wait != Wait::None && clock.frameCount <= promise.sinceFrame) return false;
    switch (promise.wait) {
        case Wait::None: return true;
        case Wait::Frame: return true;
        case Wait::Seconds: return clock.scaledTime + TIME_EPSILON >= promise.until;
        case Wait::Realtime: return clock.realtime + TIME_EPSILON >= promise.until;
        // An empty predicate counts as met; calling an empty std::function would throw.
        case Wait::Until: return !promise.predicate || promise.predicate();
        // Only Resume ends this wait, when it climbs from the finished child.
        case Wait::Child: return false;
    }
    return false;
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass began their wait this frame, so they are not due yet.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = *entries_[i];
        // Entries stopped earlier in this pass are still in the list, some with no coroutine left.
        if (entry.stopped || !entry.routine.Valid()) continue;
        Routine::Handle leaf = entry.routine.handle_;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (IsDue(leaf.promise())) Resume(entry, leaf);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped && entry->resuming == 0; });
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const auto& entry) { return entry->id == handle.id && !entry->stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& entry) { return !entry->stopped; }));
}

// lastId_ is not reset, so a handle from before the clear cannot match a routine started later.
void RoutineScheduler::Clear() { entries_.clear(); }

}  // namespace engine
