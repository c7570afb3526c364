#include "engine/platform/screen.h"

#include "engine/base/statics.h"

namespace engine {
namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};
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
    state.safeArea = Rect{0, 0, static_cast<float>(width), static_cast<float>(height)};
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
