#pragma once
#include <chrono>

namespace Velnora {

struct TimeUtils {
    // 1 January 1970, 00:00:00, with no time zone.
    static constexpr std::chrono::sys_seconds DEFAULT_DATE_UNIX{};

    // Seconds from DEFAULT_DATE_UNIX to the device's current LOCAL date and time (the wall clock
    // as the player sees it, not universal time).
    static double GetCurrentUnixTimestamp();
};

}  // namespace Velnora
