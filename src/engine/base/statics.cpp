/*
 * Keeps one list of reset callbacks, built on first use so static objects can register early, and
 * runs them in registration order.
 */
#include "engine/base/statics.h"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void Statics::RegisterReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void Statics::ResetAll() {
    for (auto& reset : Resets()) reset();
}

}  // namespace engine
