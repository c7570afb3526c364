/*
 * Holds the display's size, safe area, orientation, dpi, sleep timeout and refresh rate in one
 * record shared by the static methods. SetSize and SetTopInset also rebuild the safe area from
 * size and inset; the other setters just store their argument. A custom safe area therefore has to
 * be set after those two, or it is overwritten.
 */
#include "engine/platform/screen.h"

#include <algorithm>

#include "engine/base/statics.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
    int topInset = 0;
    ScreenOrientation orientation = ScreenOrientation::Portrait;
    float dpi = 420.0f;
    int sleepTimeout = Screen::SYSTEM_SETTING;
    int refreshRate = 60;
};
ScreenState state;
StaticReset resetScreen([] { state = ScreenState{}; });
}  // namespace

int Screen::Width() { return state.width; }
int Screen::Height() { return state.height; }
void Screen::SetSize(int width, int height) {
    state.width = width;
    state.height = height;
    // The origin is at the bottom, so the inset only shortens the height: 1080 x 1920 with an
    // inset of 100 gives 0, 0, 1080, 1820.
    state.safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(std::max(height - state.topInset, 0))};
}
void Screen::SetTopInset(int pixels) {
    state.topInset = std::max(pixels, 0);
    SetSize(state.width, state.height);
}
Rect Screen::SafeArea() { return state.safeArea; }
void Screen::SetSafeArea(const Rect& area) { state.safeArea = area; }
ScreenOrientation Screen::Orientation() { return state.orientation; }
void Screen::SetOrientation(ScreenOrientation orientation) { state.orientation = orientation; }
float Screen::Dpi() { return state.dpi; }
void Screen::SetDpi(float dpi) { state.dpi = dpi; }
int Screen::SleepTimeout() { return state.sleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { state.sleepTimeout = timeout; }
int Screen::CurrentRefreshRate() { return state.refreshRate; }
void Screen::SetCurrentRefreshRate(int hertz) { state.refreshRate = hertz; }

}  // namespace engine
