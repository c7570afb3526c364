/*
 * Stands in for a network by switching panels of the dummy canvas and raising the manager's events
 * itself. A request only sets a flag and reports the ad loaded before it returns. The show methods
 * ignore the callback they are given, because results travel through the manager's Execute
 * functions.
 */
#include "ads/dummy_handler.h"

#include "ads/ads_dummy_controller.h"
#include "ads/ads_manager.h"
#include "engine/base/log.h"

void DummyHandler::Init(std::shared_ptr<const AdsData> settings) {
    adsSettings = std::move(settings);
    // Set before the event goes out, so a listener that asks IsInitialized gets true.
    isInitialized = true;
    if (adsSettings && adsSettings->systemLogs)
        engine::Log::Info("[AdsManager]: Module " + std::string(ToString(moduleType)) + " has initialized!");
    AdsManager::OnAdsModuleInitializedEvent(moduleType);
}

void DummyHandler::ShowBanner() {
    if (dummyController) dummyController->ShowBanner();
}

void DummyHandler::HideBanner() {
    if (dummyController) dummyController->HideBanner();
}

void DummyHandler::DestroyBanner() { HideBanner(); }

void DummyHandler::RequestInterstitial() {
    isInterstitialLoaded = true;
    AdsManager::OnInterstitialLoadedEvent();
}

void DummyHandler::ShowInterstitial(InterstitialCallback) {
    // Without its canvas nobody could ever close the ad: tell the caller it did not show.
    if (!dummyController) {
        AdsManager::ExecuteInterstitialCallback(false);
        return;
    }
    dummyController->ShowInterstitial();
    AdsManager::OnInterstitialDisplayedEvent();
}

void DummyHandler::RequestRewardedVideo() {
    isRewardVideoLoaded = true;
    AdsManager::OnRewardedAdLoadedEvent();
}

void DummyHandler::ShowRewardedVideo(RewardedVideoCallback) {
    // With no canvas, the waiting caller is told at once that no reward was earned.
    if (!dummyController) {
        AdsManager::ExecuteRewardVideoCallback(false);
        return;
    }
    dummyController->ShowRewardedVideo();
    AdsManager::OnRewardedAdDisplayedEvent();
}
