#pragma once
#include <functional>

// A callable with no arguments and no result.
using SimpleCallback = std::function<void()>;

// One callback waiting for the main loop.
struct MainThreadEvent {
    SimpleCallback callback;
};
