/*
 * Drives one banner, one interstitial and one rewarded video through the SDK, from Init to each
 * ad's close or failure. Init only starts the SDK; OnSdkInitialized then creates the rewarded
 * video, marks the handler ready and makes the first full-screen requests. Events arrive on the
 * SDK's thread and are queued to the main loop, where they change the retry counters, notify
 * AdsManager and ask for the next ad. Show results reach the game through AdsManager's stored
 * callbacks, except before initialisation, when ShowInterstitial answers its caller directly.
 */
#include "ads/admob_handler.h"

#include <sstream>

#include "ads/ads_manager.h"
#include "core/tween.h"
#include "engine/base/log.h"

namespace {

// The other half of an SDK report, on the main loop.
void OnMainLoop(SimpleCallback callback) { AdsManager::CallEventInMainThread(std::move(callback)); }

// Stream formatting drops trailing zeros, so a reward of 10.0 is logged as "10", where
// std::to_string would give "10.000000".
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

}  // namespace

// Before Init there are no settings, so nothing is written.
void AdMobHandler::LogInfo(const std::string& text) const {
    if (adsSettings && adsSettings->systemLogs) engine::Log::Info(text);
}

// ---- start-up --------------------------------------------------------------------------------

void AdMobHandler::Init(std::shared_ptr<const AdsData> settings) {
    // Stored ahead of the guard below, so a repeated Init still replaces the settings that later
    // unit lookups and logging use.
    adsSettings = std::move(settings);
    // Consent given twice while the SDK starts must not start it twice.
    if (initializing || isInitialized) return;
    initializing = true;
    LogInfo("[AdsManager]: AdMob is trying to initialize!");
    AdMobSdk& sdk = AdMobSdk::Current();
    sdk.SetAppPauseOnFullScreenAds(true);
    sdk.SetRequestConfiguration(
        {TagForChildDirectedTreatment::Unspecified, {TEST_DEVICES.begin(), TEST_DEVICES.end()}});
    // Two hops: the completion runs on the SDK's thread, and ExecuteInUpdate moves
    // OnSdkInitialized to the main loop, where the ad objects must be created.
    sdk.Initialize([this, &sdk] { sdk.ExecuteInUpdate([this] { OnSdkInitialized(); }); });
}

void AdMobHandler::OnSdkInitialized() {
    // Created once and loaded again for every later video, unlike the interstitial, which is a new
    // object per request.
    rewardBasedVideo = AdMobSdk::Current().CreateRewardedAd(GetRewardedVideoID());
    rewardBasedVideo->Subscribe({
        .onAdLoaded =
            [this] {
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleRewardBasedVideoLoaded event received");
                    rewardedRetryAttempt = 1;
                    AdsManager::OnRewardedAdLoadedEvent();
                });
            },
        .onAdFailedToLoad =
            [this](const AdError& error) {
                // The message is copied because the task runs after this report has returned, when
                // the error it refers to may be gone.
                OnMainLoop([this, message = error.message] { OnRewardedFailed("FailedToLoad", message); });
            },
        .onAdOpening =
            [this] {
                // Cleared at once instead of in the queued task, so a task still waiting in the
                // queue can't wipe out a reward that was set before it.
                isRewarded = false;
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleRewardBasedVideoOpened event received");
                    AdsManager::OnRewardedAdDisplayedEvent();
                });
            },
        .onUserEarnedReward =
            [this](const Reward& reward) {
                OnMainLoop([this, reward] {
                    isRewarded = true;
                    LogInfo("[AdsManager]: HandleRewardBasedVideoRewarded event received for " + Number(reward.amount) +
                            " " + reward.type);
                    AdsManager::OnRewardedAdReceivedRewardEvent();
                });
            },
        .onAdClosed =
            [this] {
                // This only starts the routine, which waits a frame before answering. The hidden
                // event and the reload are a separate task and don't wait for that answer.
                OnMainLoop([this] { Velnora::Tween::InvokeRoutine(DeliverRewardedResult()); });
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleRewardBasedVideoClosed event received");
                    AdsManager::OnRewardedAdHiddenEvent();
                    AdsManager::ResetInterstitialDelayTime();
                    AdsManager::RequestRewardBasedVideo();
                });
            },
        .onAdFailedToShow =
            [this](const AdError& error) {
                OnMainLoop([this, message = error.message] { OnRewardedFailed("FailedToShow", message); });
            },
    });
    // Must be set before the two requests below, since both return without doing anything while it
    // is false.
    isInitialized = true;
    initializing = false;
    RequestRewardedVideo();
    RequestInterstitial();
    AdsManager::OnAdsModuleInitializedEvent(moduleType);
    LogInfo("[AdsManager]: AdMob is initialized!");
}

// ---- banner ----------------------------------------------------------------------------------

void AdMobHandler::RequestBanner() {
    // Before Init (consent not given yet) the handler has no units and asks the network nothing.
    if (!adsSettings) return;
    if (bannerView) bannerView->Destroy();
    AdMobSdk& sdk = AdMobSdk::Current();
    // The size and place are fixed here: an adaptive banner of full width at the bottom, whatever
    // bannerType and bannerPosition say.
    bannerView = sdk.CreateBannerView(
        GetBannerID(), sdk.CurrentOrientationAnchoredAdaptiveBannerAdSize(AdSize::FULL_WIDTH), AdPosition::Bottom);
    // Measured here on the main loop and captured as text, so the loaded report doesn't touch
    // bannerView from the SDK's thread while the main loop may be replacing it.
    const std::string size =
        "Ad Height: " + Number(bannerView->GetHeightInPixels()) + ", width: " + Number(bannerView->GetWidthInPixels());
    bannerView->Subscribe({
        .onAdLoaded =
            [this, size] {
                // The direct log lines in the banner's events are written on the SDK's thread
                // whatever systemLogs says; only the queued LogInfo lines obey it.
                engine::Log::Info("HandleAdLoaded event received");
                engine::Log::Info(size);
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleAdLoaded event received");
                    AdsManager::OnBannerAdLoadedEvent();
                });
            },
        .onAdFailedToLoad =
            [this](const AdError& error) {
                engine::Log::Info("HandleFailedToReceiveAd event received with message: " + error.message);
                OnMainLoop([this, message = error.message] {
                    LogInfo("[AdsManager]: HandleFailedToReceiveAd event received with message: " + message);
                    AdsManager::OnBannerAdLoadFailedEvent();
                });
            },
        .onAdOpening =
            [this] {
                // For a banner, opening means the player tapped it, hence the clicked event below.
                engine::Log::Info("HandleAdOpening event received");
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleAdOpened event received");
                    AdsManager::OnBannerAdClickedEvent();
                });
            },
        .onAdClosed =
            [this] {
                engine::Log::Info("HandleAdClosed event received");
                OnMainLoop([this] { LogInfo("[AdsManager]: HandleAdClosed event received"); });
            },
    });
    // Loading comes after Subscribe so that no report of this load is missed.
    bannerView->LoadAd(GetAdRequest());
}

// Hiding keeps the banner object, while DestroyBanner drops it; without a banner both do nothing.
void AdMobHandler::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMobHandler::DestroyBanner() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

// ---- interstitial ----------------------------------------------------------------------------

// Every request says whether the player asked for ads that are not personalised: a banner or a
// rewarded video is as personal as an interstitial.
AdRequest AdMobHandler::GetAdRequest() const { return AdRequest{{{"npa", AdsManager::GetGDPRState() ? "1" : "0"}}}; }

// A request made before the SDK is ready is dropped, not remembered; OnSdkInitialized makes the
// first one itself.
void AdMobHandler::RequestInterstitial() {
    if (!isInitialized) return;
    if (interstitial) interstitial->Destroy();
    interstitial = AdMobSdk::Current().CreateInterstitialAd(GetInterstitialID());
    interstitial->Subscribe({
        .onAdLoaded =
            [this] {
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleInterstitialLoaded event received");
                    interstitialRetryAttempt = 1;
                    AdsManager::OnInterstitialLoadedEvent();
                });
            },
        .onAdFailedToLoad =
            [this](const AdError& error) {
                OnMainLoop([this, message = error.message] {
                    LogInfo("[AdsManager]: HandleInterstitialFailedToLoad event received with message: " + message);
                    AdsManager::OnInterstitialLoadFailedEvent();
                    // Raised before it is used: from 1, the first failure waits 2 seconds, the
                    // next 3, until a successful load sets it back to 1. The delayed call goes
                    // through AdsManager and captures no handler.
                    ++interstitialRetryAttempt;
                    Velnora::Tween::DelayedCall(
                        static_cast<float>(interstitialRetryAttempt), [] { AdsManager::RequestInterstitial(); }, true);
                });
            },
        .onAdOpening =
            [this] {
                OnMainLoop([this] {
                    LogInfo("[AdsManager]: HandleInterstitialOpened event received");
                    AdsManager::OnInterstitialDisplayedEvent();
                });
            },
        .onAdClosed =
            [this] {
                OnMainLoop([this] {
                    // The banner comes back after the full-screen ad; the game's state is the main
                    // loop's, so this waits for it too.
                    AdsManager::ShowBanner();
                    LogInfo("[AdsManager]: HandleInterstitialClosed event received");
                    AdsManager::OnInterstitialHiddenEvent();
                    AdsManager::ExecuteInterstitialCallback(true);
                    AdsManager::ResetInterstitialDelayTime();
                    // An interstitial shows once, so the next one is requested as soon as this one
                    // closes. It replaces the object that sent the report, which is why it runs in
                    // the queued task.
                    RequestInterstitial();
                });
            },
        // A show that fails must still answer the caller, or the game would wait for it forever.
        .onAdFailedToShow =
            [this](const AdError& error) {
                OnMainLoop([this, message = error.message] {
                    LogInfo("[AdsManager]: HandleInterstitialFailedToShow event received with message: " + message);
                    AdsManager::ExecuteInterstitialCallback(false);
                    // Unlike a failed load, a failed show asks again at once and leaves the retry
                    // counter alone.
                    RequestInterstitial();
                });
            },
    });
    interstitial->LoadAd(GetAdRequest());
}

// The callback is used only before initialisation, answered with false. After that the result goes
// through AdsManager::ExecuteInterstitialCallback, from here when there is no ad or from the
// closed and failed-to-show events.
void AdMobHandler::ShowInterstitial(InterstitialCallback callback) {
    if (!isInitialized) {
        if (callback) callback(false);
        return;
    }
    if (interstitial) interstitial->Show();
    else AdsManager::ExecuteInterstitialCallback(false);
}

bool AdMobHandler::IsInterstitialLoaded() { return interstitial && interstitial->IsLoaded(); }

// ---- rewarded video --------------------------------------------------------------------------

void AdMobHandler::RequestRewardedVideo() {
    if (isInitialized && rewardBasedVideo) rewardBasedVideo->LoadAd(GetAdRequest());
}

// The callback parameter is unused: the result comes from DeliverRewardedResult after a close, or
// from OnRewardedFailed.
void AdMobHandler::ShowRewardedVideo(RewardedVideoCallback) {
    if (isInitialized && rewardBasedVideo) rewardBasedVideo->Show();
}

bool AdMobHandler::IsRewardedVideoLoaded() { return rewardBasedVideo && rewardBasedVideo->IsLoaded(); }

engine::Routine AdMobHandler::DeliverRewardedResult() {
    co_await engine::NextFrame{};
    // The flag is read after the wait, not when the routine starts, so a reward task queued behind
    // the close is counted. Clearing it next keeps this reward from being paid again with a later
    // result.
    AdsManager::ExecuteRewardVideoCallback(isRewarded);
    isRewarded = false;
}

// Serves failed loads and failed shows alike; `event` completes the name in the log, so
// "FailedToShow" gives HandleRewardBasedVideoFailedToShow.
void AdMobHandler::OnRewardedFailed(const char* event, const std::string& message) {
    AdsManager::ExecuteRewardVideoCallback(false);
    LogInfo(std::string("[AdsManager]: HandleRewardBasedVideo") + event + " event received with message: " + message);
    // Both kinds of failure raise the same counter, and only a successful load resets it: three
    // failures in a row wait 2, 3 and 4 seconds.
    ++rewardedRetryAttempt;
    Velnora::Tween::DelayedCall(
        static_cast<float>(rewardedRetryAttempt), [] { AdsManager::RequestRewardBasedVideo(); }, true);
    AdsManager::OnRewardedAdLoadFailedEvent();
}

// ---- units -----------------------------------------------------------------------------------

std::string AdMobHandler::GetBannerID() { return adsSettings ? adsSettings->adMobContainer.androidBannerID : ""; }

// Empty until Init has stored the settings; RequestInterstitial can't get here earlier, as it
// first checks isInitialized.
std::string AdMobHandler::GetInterstitialID() {
    return adsSettings ? adsSettings->adMobContainer.androidInterstitialID : "";
}

std::string AdMobHandler::GetRewardedVideoID() {
    return adsSettings ? adsSettings->adMobContainer.androidRewardedVideoID : "";
}
