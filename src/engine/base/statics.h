#pragma once
#include <functional>

namespace engine {

// The game keeps much of its state in statics (singleton instances, counters). Every owner of such
// state registers a reset here; the engine runs all resets when an Engine is created and when it
// is destroyed, so each Engine starts a fresh game and no test sees an earlier test's state.
//
//   static engine::StaticReset resetFoo([] { Foo::instance = nullptr; });
class Statics {
public:
    static void RegisterReset(std::function<void()> reset);
    static void ResetAll();
};

struct StaticReset {
    explicit StaticReset(std::function<void()> reset) { Statics::RegisterReset(std::move(reset)); }
};

}  // namespace engine
