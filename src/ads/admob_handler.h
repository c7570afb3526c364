#pragma once
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "ads/admob_sdk.h"
#include "ads/advertising_handler.h"
#include "engine/scene/routine.h"

// The AdMob network through its advertising SDK (AdMobSdk::Current()): it initialises the SDK,
// creates and loads the banner, the interstitial and the rewarded video, reloads after a failed
// load with a wait that grows by a second per failure, and turns every SDK report into the ads
// manager's events on the main loop. Only the logging and the rewarded flag are touched on the
// SDK's thread; everything else goes through AdsManager::CallEventInMainThread first.
class AdMobHandler final : public AdvertisingHandler {
public:
    // Devices that always get test ads.
    static constexpr std::array<const char*, 3> TEST_DEVICES = {"4C0FFEE15BADF00D", "1A2B3C4D5E6F7081",
                                                                "D3ADB33FCAFE0042"};

    AdMobHandler() : AdvertisingHandler(AdvertisingModules::AdMob) {}

    void Init(std::shared_ptr<const AdsData> adsSettings) override;
    // Consent reaches the network with each request ("npa"), so nothing to do here.
    void SetGDPR(bool) override {}
    // Replaces the banner with a new one.
    void ShowBanner() override { RequestBanner(); }
    void HideBanner() override;
    void DestroyBanner() override;
    void RequestInterstitial() override;
    void ShowInterstitial(InterstitialCallback callback) override;
    bool IsInterstitialLoaded() override;
    void RequestRewardedVideo() override;
    void ShowRewardedVideo(RewardedVideoCallback callback) override;
    bool IsRewardedVideoLoaded() override;
    std::string GetBannerID() override;
    std::string GetInterstitialID() override;
    std::string GetRewardedVideoID() override;

    // Every ad request: "npa" = "1" when the player asked for ads that are not personalised, else "0".
    AdRequest GetAdRequest() const;
    // Seconds before the next reload after a failed load.
    int InterstitialRetryAttempt() const { return interstitialRetryAttempt; }
    int RewardedRetryAttempt() const { return rewardedRetryAttempt; }

private:
    void OnSdkInitialized();
    void RequestBanner();
    // The rewarded video's result, a frame after its close report, so that a reward reported just
    // after the close still counts.
    engine::Routine DeliverRewardedResult();
    void OnRewardedFailed(const char* event, const std::string& message);
    // An information line of the main-loop side, written when the settings ask for them.
    void LogInfo(const std::string& text) const;

    int interstitialRetryAttempt = 1;
    int rewardedRetryAttempt = 1;
    bool initializing = false;
    std::unique_ptr<BannerView> bannerView;
    std::unique_ptr<InterstitialAd> interstitial;
    std::unique_ptr<RewardedAd> rewardBasedVideo;
    // Written on the SDK's thread (opening) and on the main loop (reward, the result's delivery).
    std::atomic<bool> isRewarded = false;
};
