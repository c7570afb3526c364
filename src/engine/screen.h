#pragma once

namespace engine {

// The display the game runs on. The platform backend sets what it finds; headless runs keep
// the defaults (or what a test sets).
class Screen {
public:
    static constexpr int NEVER_SLEEP = -1;
    static constexpr int SYSTEM_SETTING = -2;

    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);  // NEVER_SLEEP, SYSTEM_SETTING or seconds
    static int CurrentRefreshRate();           // Hz
    static void SetCurrentRefreshRate(int hertz);
};

}  // namespace engine
