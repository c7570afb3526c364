#pragma once
#include <memory>
#include <string>

#include "ads/admob_data.h"
#include "ads/advertising_modules.h"
#include "ads/banner_position.h"
#include "core/data_asset.h"

namespace engine {
class ContentNode;
}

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
    AdMobData adMobContainer;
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
    //    "rewardedVideoType": "Dummy", "adMobContainer": {...}, "dummyContainer": {"bannerPosition": "Bottom"},
    //    "systemLogs": false, "interstitialShowingDelay": 30, "isGDPREnabled": false,
    //    "isIDFAEnabled": false, "privacyLink": "https://...", "termsOfUseLink": "https://..."}
    // Networks are named as in AdvertisingModules; the links are http or https addresses, both
    // needed when isGDPREnabled is true; "adMobContainer" is read by AdMobData::FromContent. Throws
    // engine::ContentError naming the field.
    static std::shared_ptr<AdsData> FromContent(const engine::ContentNode& content);
};
