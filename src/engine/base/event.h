#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// A multicast event: handlers are called in the order they were added. Handlers may add and
// remove handlers (themselves included) while the event is being raised: additions take part from
// the next raise on, removals take effect at once.
template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id Add(Handler handler) {
        Id id = ++lastId_;
        if (!handler) return id;
        (raising_ > 0 ? added_ : slots_).push_back(Slot{id, std::move(handler), false});
        return id;
    }
    void Remove(Id id) {
        for (Slot& slot : slots_)
            if (slot.id == id) slot.removed = true;
        std::erase_if(added_, [id](const Slot& slot) { return slot.id == id; });
        if (raising_ == 0) Compact();
    }
    void Clear() {
        for (Slot& slot : slots_) slot.removed = true;
        added_.clear();
        if (raising_ == 0) Compact();
    }
    bool Empty() const { return Count() == 0; }
    std::size_t Count() const {
        return static_cast<std::size_t>(
                   std::count_if(slots_.begin(), slots_.end(), [](const Slot& slot) { return !slot.removed; })) +
               added_.size();
    }

    void Invoke(Args... args) {
        ++raising_;
        // The slot vector never grows while raising, so references stay valid.
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (!slots_[i].removed) slots_[i].handler(args...);
        if (--raising_ == 0) {
            Compact();
            for (Slot& slot : added_) slots_.push_back(std::move(slot));
            added_.clear();
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot {
        Id id;
        Handler handler;
        bool removed;
    };
    void Compact() {
        std::erase_if(slots_, [](const Slot& slot) { return slot.removed; });
    }

    std::vector<Slot> slots_;
    std::vector<Slot> added_;
    Id lastId_ = 0;
    int raising_ = 0;
};

}  // namespace engine
