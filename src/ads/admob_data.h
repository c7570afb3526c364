#pragma once
#include <cstdint>
#include <string>

#include "ads/banner_position.h"

namespace engine {
class ContentNode;
}

// The banner shapes the AdMob network offers.
enum class BannerPlacementType : std::int32_t {
    Banner = 0,
    MediumRectangle = 1,
    IABBanner = 2,
    Leaderboard = 3,
    SmartBanner = 4,
};

// The AdMob network's settings: the unit of each format and the application identifiers. This
// platform reads the Android units; the iOS ones, the banner's type and position are kept for the
// other builds.
struct AdMobData {
    // The test units the local advertising SDK publishes: they always serve test ads, never
    // anything of a real account.
    static constexpr const char* ANDROID_BANNER_TEST_ID = "lotbreak-test/android/banner";
    static constexpr const char* IOS_BANNER_TEST_ID = "lotbreak-test/ios/banner";
    static constexpr const char* ANDROID_INTERSTITIAL_TEST_ID = "lotbreak-test/android/interstitial";
    static constexpr const char* IOS_INTERSTITIAL_TEST_ID = "lotbreak-test/ios/interstitial";
    static constexpr const char* ANDROID_REWARDED_VIDEO_TEST_ID = "lotbreak-test/android/rewarded";
    static constexpr const char* IOS_REWARDED_VIDEO_TEST_ID = "lotbreak-test/ios/rewarded";

    std::string androidBannerID = ANDROID_BANNER_TEST_ID;
    std::string iOSBannerID = IOS_BANNER_TEST_ID;
    std::string androidInterstitialID = ANDROID_INTERSTITIAL_TEST_ID;
    std::string iOSInterstitialID = IOS_INTERSTITIAL_TEST_ID;
    std::string androidRewardedVideoID = ANDROID_REWARDED_VIDEO_TEST_ID;
    std::string iOSRewardedVideoID = IOS_REWARDED_VIDEO_TEST_ID;
    BannerPlacementType bannerType = BannerPlacementType::Banner;
    BannerPosition bannerPosition = BannerPosition::Bottom;
    std::string androidAppId;
    std::string iosAppId;

    // The "adMobContainer" object of the ads settings; every member may be left out:
    //   {"androidBannerID": "...", "iOSBannerID": "...", "androidInterstitialID": "...",
    //    "iOSInterstitialID": "...", "androidRewardedVideoID": "...", "iOSRewardedVideoID": "...",
    //    "bannerType": "SmartBanner", "bannerPosition": "Bottom", "androidAppId": "...", "iosAppId": "..."}
    // Throws engine::ContentError naming the field.
    static AdMobData FromContent(const engine::ContentNode& content);
};
