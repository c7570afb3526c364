#pragma once
#include <functional>
#include <memory>
#include <string>

#include "ads/ads_data.h"
#include "ads/advertising_modules.h"

// One ad network as the ads manager drives it. A handler reports what happens (loaded, shown,
// hidden, rewarded) through the manager's events; a network that reports on threads of its own
// hands its reports to AdsManager::CallEventInMainThread first. Results of a show reach the
// caller through AdsManager::ExecuteInterstitialCallback / ExecuteRewardVideoCallback.
class AdvertisingHandler {
public:
    using InterstitialCallback = std::function<void(bool isDisplayed)>;
    using RewardedVideoCallback = std::function<void(bool hasReward)>;

    explicit AdvertisingHandler(AdvertisingModules module) : moduleType(module) {}
    virtual ~AdvertisingHandler() = default;
    AdvertisingHandler(const AdvertisingHandler&) = delete;
    AdvertisingHandler& operator=(const AdvertisingHandler&) = delete;

    AdvertisingModules ModuleType() const { return moduleType; }
    bool IsInitialized() const { return isInitialized; }

    virtual void Init(std::shared_ptr<const AdsData> adsSettings) = 0;
    virtual void SetGDPR(bool state) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void RequestInterstitial() = 0;
    virtual void ShowInterstitial(InterstitialCallback callback) = 0;
    virtual bool IsInterstitialLoaded() = 0;
    virtual void RequestRewardedVideo() = 0;
    virtual void ShowRewardedVideo(RewardedVideoCallback callback) = 0;
    virtual bool IsRewardedVideoLoaded() = 0;
    virtual std::string GetBannerID() = 0;
    virtual std::string GetInterstitialID() = 0;
    virtual std::string GetRewardedVideoID() = 0;

protected:
    AdvertisingModules moduleType;
    std::shared_ptr<const AdsData> adsSettings;
    bool isInitialized = false;
};

using InterstitialCallback = AdvertisingHandler::InterstitialCallback;
using RewardedVideoCallback = AdvertisingHandler::RewardedVideoCallback;
