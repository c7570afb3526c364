/*
 * Holds the sleep timeout and refresh rate in one state shared by the static accessors, which
 * store and return values as given.
 */
#include "engine/screen.h"

#include "engine/statics.h"

namespace engine {
namespace {
struct ScreenState {
    int sleepTimeout = Screen::SYSTEM_SETTING;
    int refreshRate = 60;
};
ScreenState state;
// Assigning a fresh ScreenState also covers fields added to it later.
StaticReset resetScreen([] { state = ScreenState{}; });
}  // namespace

int Screen::SleepTimeout() { return state.sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { state.sleepTimeout = timeout; }
int Screen::CurrentRefreshRate() { return state.refreshRate; }
void Screen::SetCurrentRefreshRate(int hertz) { state.refreshRate = hertz; }

}  // namespace engine
