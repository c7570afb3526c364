#pragma once
#include "ads/advertising_handler.h"
#include "engine/base/object.h"

class AdsDummyController;

// The network we use while developing: every ad is an on-screen panel of the dummy canvas and is
// always loaded, so it can be shown again at once.
class DummyHandler final : public AdvertisingHandler {
public:
    DummyHandler() : AdvertisingHandler(AdvertisingModules::Dummy) {}

    void SetDummyController(AdsDummyController* controller) { dummyController = controller; }

    void Init(std::shared_ptr<const AdsData> adsSettings) override;
    void SetGDPR(bool) override {}
    void ShowBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;
    void RequestInterstitial() override;
    void ShowInterstitial(InterstitialCallback callback) override;
    bool IsInterstitialLoaded() override { return isInterstitialLoaded; }
    void RequestRewardedVideo() override;
    void ShowRewardedVideo(RewardedVideoCallback callback) override;
    bool IsRewardedVideoLoaded() override { return isRewardVideoLoaded; }
    std::string GetBannerID() override { return "dummyBanner"; }
    std::string GetInterstitialID() override { return "dummyInterstitial"; }
    std::string GetRewardedVideoID() override { return "dummyRewardedVideo"; }

private:
    engine::Ref<AdsDummyController> dummyController;
    bool isInterstitialLoaded = false;
    bool isRewardVideoLoaded = false;
};
