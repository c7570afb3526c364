#pragma once
#include <cstdint>

namespace engine {

// Frame and physics time of the current engine. Scaled values follow TimeScale; inside a physics
// step DeltaTime is the fixed step, as game code expects.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // The real duration one fixed step stands for (the fixed step divided by the time scale).
    static float FixedUnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are misuse
    static double ScaledTime();             // scaled seconds since the engine started
    static double UnscaledTime();           // unscaled seconds since the engine started
    static double RealtimeSinceStartup();
    static std::int64_t FrameCount();
    static bool InFixedStep();
};

// The clock state an Engine keeps; Time reads the current engine's.
struct TimeState {
    static constexpr double FIXED_STEP = 0.02;
    static constexpr double MAX_DELTA = 1.0 / 3.0;  // a stalled frame runs at most this much game time

    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    double scaledTime = 0.0;
    double unscaledTime = 0.0;
    double realtime = 0.0;
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
