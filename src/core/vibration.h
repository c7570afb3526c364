#pragma once
#include <cstdint>
#include <memory>

namespace Velnora {

// The phone's vibrator, reached through the platform. A phone build installs its own at start-up
// (on Android: the current activity's "vibrator" system service and its "vibrate" method); a
// desktop build has none.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    // Whether the game runs on a phone (Android or iPhone).
    virtual bool IsOnMobile() const = 0;
    virtual void Vibrate(std::int64_t milliseconds) = 0;
};

// Vibrates the phone. Off phones it does nothing. Callers check
// AudioController::IsVibrationEnabled() first.
class Vibration {
public:
    static void Vibrate(long milliseconds);
    // False unless the installed platform vibrator runs on a phone.
    static bool IsOnMobile();

    // Installs the platform's vibrator (none: vibrating does nothing). A new engine removes it.
    static void SetVibrator(std::unique_ptr<Vibrator> vibrator);
};

}  // namespace Velnora
