#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// The ad networks a format can be served by. Disable switches the format off; the two reserved
// networks have no handler in this build, so selecting them leaves the format inactive.
enum class AdvertisingModules : std::int32_t {
    Disable = 0,
    Dummy = 1,
    AdMob = 2,
    Reserved3 = 3,
    Reserved4 = 4,
};

inline constexpr std::array<std::string_view, 5> ADVERTISING_MODULE_NAMES = {"Disable", "Dummy", "AdMob", "Reserved3",
                                                                             "Reserved4"};

// The member's name, as the log lines and the content files write it.
inline constexpr std::string_view ToString(AdvertisingModules module) {
    auto index = static_cast<std::size_t>(module);
    return index < ADVERTISING_MODULE_NAMES.size() ? ADVERTISING_MODULE_NAMES[index] : "Unknown";
}
