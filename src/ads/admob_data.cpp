/*
 * Builds an AdMobData from a content node. Eight text fields are filled through one table of keys
 * and member pointers, then the banner's shape and position are read by helpers that turn a name
 * into an enum value.
 */
#include "ads/admob_data.h"

#include <array>
#include <string_view>

#include "engine/platform/content.h"

namespace {

// The index is the enum value, so the order must match BannerPlacementType: "Leaderboard" at index
// 3 becomes Leaderboard = 3.
constexpr std::array<std::string_view, 5> BANNER_PLACEMENT_NAMES = {"Banner", "MediumRectangle", "IABBanner",
                                                                    "Leaderboard", "SmartBanner"};

BannerPlacementType ReadPlacement(const engine::ContentNode& content) {
    if (!content.Has("bannerType")) return BannerPlacementType::Banner;
    std::string name = content.Get<std::string>("bannerType");
    for (std::size_t i = 0; i < BANNER_PLACEMENT_NAMES.size(); ++i)
        if (BANNER_PLACEMENT_NAMES[i] == name) return static_cast<BannerPlacementType>(i);
    // Fail throws, so an unknown name never reaches the end of the function without a value.
    content.Fail("bannerType", "must be one of Banner, MediumRectangle, IABBanner, Leaderboard, SmartBanner");
}

}  // namespace

AdMobData AdMobData::FromContent(const engine::ContentNode& content) {
    AdMobData data;
    // Each member's current value is its own fallback: a missing unit key keeps the test unit, a
    // missing application identifier stays empty.
    for (auto [key, field] :
         {std::pair{"androidBannerID", &AdMobData::androidBannerID}, std::pair{"iOSBannerID", &AdMobData::iOSBannerID},
          std::pair{"androidInterstitialID", &AdMobData::androidInterstitialID},
          std::pair{"iOSInterstitialID", &AdMobData::iOSInterstitialID},
          std::pair{"androidRewardedVideoID", &AdMobData::androidRewardedVideoID},
          std::pair{"iOSRewardedVideoID", &AdMobData::iOSRewardedVideoID},
          std::pair{"androidAppId", &AdMobData::androidAppId}, std::pair{"iosAppId", &AdMobData::iosAppId}})
        data.*field = content.Get<std::string>(key, data.*field);
    data.bannerType = ReadPlacement(content);
    data.bannerPosition = ReadBannerPosition(content);
    return data;
}
