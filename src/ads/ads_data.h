#pragma once
#include <memory>
#include <string>

#include "ads/advertising_modules.h"
#include "core/data_asset.h"

namespace engine {
class ContentNode;
}

enum class BannerPosition : std::int32_t { Bottom = 0, Top = 1 };

// Where the dummy network puts its banner.
struct DummyContainer {
    BannerPosition bannerPosition = BannerPosition::Bottom;
};

// The advertising settings: which network serves each format, the interstitial interval, consent
// and the links the consent panel opens.
class AdsData : public Velnora::DataAsset {
public:
    AdvertisingModules bannerType = AdvertisingModules::Disable;
    AdvertisingModules interstitialType = AdvertisingModules::Disable;
    AdvertisingModules rewardedVideoType = AdvertisingModules::Disable;
    DummyContainer dummyContainer;
    bool systemLogs = false;
    float interstitialShowingDelay = 0.0f;  // seconds
    bool isGDPREnabled = false;
    bool isIDFAEnabled = false;
    std::string privacyLink;
    std::string termsOfUseLink;

    bool IsDummyEnabled() const;

    // The asset of a content file:
    //   {"kind": "AdsData", "bannerType": "Dummy", "interstitialType": "Dummy",
    //    "rewardedVideoType": "Dummy", "dummyContainer": {"bannerPosition": "Bottom"},
    //    "systemLogs": false, "interstitialShowingDelay": 30, "isGDPREnabled": false,
    //    "isIDFAEnabled": false, "privacyLink": "https://...", "termsOfUseLink": "https://..."}
    // Networks are named as in AdvertisingModules; the links are http or https addresses, both
    // needed when isGDPREnabled is true. Throws engine::ContentError naming the field.
    static std::shared_ptr<AdsData> FromContent(const engine::ContentNode& content);
};
