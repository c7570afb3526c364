#include "core/time_utils.h"

#include <ctime>

namespace Velnora {

double TimeUtils::GetCurrentUnixTimestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // timegm reads the local calendar fields as if they were universal time: that is the local
    // wall clock counted from the epoch.
    std::time_t localAsEpoch = timegm(&local);
    double fraction = duration<double>(now.time_since_epoch()).count() - static_cast<double>(seconds);
    return static_cast<double>(localAsEpoch) + fraction;
}

}  // namespace Velnora
