/*
 * Answers time queries from the TimeState of the current engine, fetched anew on each call. Inside
 * a fixed step the two delta getters report the step's length instead of the frame's.
 */
#include "engine/scene/time.h"

#include <stdexcept>

#include "engine/scene/engine.h"

namespace engine {
namespace {
TimeState& Clock() { return Engine::Current().Clock(); }
}  // namespace

float Time::DeltaTime() {
    const TimeState& clock = Clock();
    return static_cast<float>(clock.inFixedStep ? TimeState::FIXED_STEP : clock.deltaTime);
}

float Time::UnscaledDeltaTime() {
    const TimeState& clock = Clock();
    return clock.inFixedStep ? FixedUnscaledDeltaTime() : static_cast<float>(clock.unscaledDeltaTime);
}

float Time::FixedDeltaTime() { return static_cast<float>(TimeState::FIXED_STEP); }

// At a time scale of 0.5 a step of 0.02 s stands for 0.04 real seconds. At scale 0 the plain step
// is returned, which avoids dividing by zero.
float Time::FixedUnscaledDeltaTime() {
    const TimeState& clock = Clock();
    return static_cast<float>(clock.timeScale > 0.0 ? TimeState::FIXED_STEP / clock.timeScale : TimeState::FIXED_STEP);
}

float Time::TimeScale() { return static_cast<float>(Clock().timeScale); }

void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN is refused too; zero is accepted.
    if (!(scale >= 0.0f)) throw std::invalid_argument("engine: the time scale cannot be negative");
    Clock().timeScale = scale;
}

double Time::ScaledTime() { return Clock().scaledTime; }
double Time::UnscaledTime() { return Clock().unscaledTime; }
double Time::RealtimeSinceStartup() { return Clock().realtime; }
std::int64_t Time::FrameCount() { return Clock().frameCount; }
bool Time::InFixedStep() { return Clock().inFixedStep; }

}  // namespace engine
