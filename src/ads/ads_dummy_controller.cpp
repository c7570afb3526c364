/*
 * Shows and hides the dummy network's panels and reports the player's clicks to AdsManager as a
 * real network would report its ads. A button handler first queues the result for the show's
 * caller, then hides the panel and raises the hidden event.
 */
#include "ads/ads_dummy_controller.h"

#include "ads/ads_manager.h"
#include "engine/scene/engine.h"

namespace {
// An empty reference is skipped, so a canvas that lacks a panel still works for the others.
void SetActive(const engine::Ref<engine::GameObject>& panel, bool active) {
    if (panel) panel->SetActive(active);
}
}  // namespace

void AdsDummyController::Awake() { engine::DontDestroyOnLoad(&GetGameObject()); }

void AdsDummyController::Init(const AdsData& settings) {
    if (!bannerRectTransform) return;
    bool top = settings.dummyContainer.bannerPosition == BannerPosition::Top;
    // Pivot and both anchors move together: y is 1 for the top and 0 for the bottom, so the strip
    // lies inside the screen, flush with the edge.
    bannerRectTransform->SetPivot({0.5f, top ? 1.0f : 0.0f});
    bannerRectTransform->SetAnchorMin({0.0f, top ? 1.0f : 0.0f});
    bannerRectTransform->SetAnchorMax({1.0f, top ? 1.0f : 0.0f});
    bannerRectTransform->SetAnchoredPosition({0.0f, 0.0f});
}

void AdsDummyController::ShowBanner() { SetActive(bannerObject, true); }
void AdsDummyController::HideBanner() { SetActive(bannerObject, false); }
void AdsDummyController::ShowInterstitial() { SetActive(interstitialObject, true); }
void AdsDummyController::ShowRewardedVideo() { SetActive(rewardedVideoObject, true); }

void AdsDummyController::CloseInterstitial() {
    SetActive(interstitialObject, false);
    AdsManager::OnInterstitialHiddenEvent();
}

void AdsDummyController::CloseRewardedVideo() {
    SetActive(rewardedVideoObject, false);
    AdsManager::OnRewardedAdHiddenEvent();
}

void AdsDummyController::CloseInterstitialButton() {
    // The result is only queued here; the caller's callback runs in a later AdsManager::Update,
    // when the panel is already hidden.
    AdsManager::ExecuteInterstitialCallback(true);
    CloseInterstitial();
}

void AdsDummyController::CloseRewardedVideoButton() {
    AdsManager::ExecuteRewardVideoCallback(false);
    CloseRewardedVideo();
}

void AdsDummyController::GetRewardButton() {
    // This answer closes the request, so a later false for the same show is ignored.
    AdsManager::ExecuteRewardVideoCallback(true);
    CloseRewardedVideo();
}
