#pragma once
#include "engine/base/rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// The display the game runs on, in pixels with the origin at the bottom-left. The platform
// backend sets what it finds; headless runs keep the defaults (1080 x 1920 portrait at 60 Hz, no
// cut-outs) or what --screen / a test sets.
class Screen {
public:
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // also resets the safe area to the screen below the top inset
    // A notch: the top `pixels` rows lie outside the safe area, at every size (0: none).
    static void SetTopInset(int pixels);
    static Rect SafeArea();
    static void SetSafeArea(const Rect& area);
    static ScreenOrientation Orientation();
    static void SetOrientation(ScreenOrientation orientation);
    static float Dpi();
    static void SetDpi(float dpi);

    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);  // NEVER_SLEEP, SYSTEM_SETTING or seconds
    static int CurrentRefreshRate();           // Hz
    static void SetCurrentRefreshRate(int hertz);
};

}  // namespace engine
