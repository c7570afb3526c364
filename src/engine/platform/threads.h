#pragma once

namespace engine {

// Whether this build can start threads. The browser build links without them (no -pthread): what
// runs on a worker elsewhere runs on the main thread there.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool HAS_THREADS = false;
#else
inline constexpr bool HAS_THREADS = true;
#endif

}  // namespace engine
