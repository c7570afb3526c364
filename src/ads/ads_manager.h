#pragma once
#include <memory>

#include "ads/ads_data.h"
#include "ads/ads_ready_conditions.h"
#include "ads/advertising_handler.h"
#include "ads/advertising_modules.h"
#include "ads/main_thread_event.h"
#include "engine/base/event.h"
#include "engine/scene/template.h"

class AdsManagerInitModule;

// The one way the game shows ads: the banner, interstitials between levels and rewarded videos.
// Each format is served by the network its settings name; the manager keeps one handler per
// network it knows, decides when an interstitial may show (a minimum interval plus the game's
// extra conditions), loads the first ads with retries and brings every network report back onto
// the main loop before game code sees it.
//
// Everything runs on the main thread except CallEventInMainThread, which any thread may call.
class AdsManager {
public:
    static constexpr const char* GDPR_PREFS_KEY = "GDPR_STATE";
    static constexpr const char* NETWORK_ERROR_MESSAGE = "Network error. Please try again later";

    using OnAdsCallback = engine::Event<>;
    using OnAdsModuleInitializedCallback = engine::Event<AdvertisingModules>;

    // Raised by a handler when its network has finished initialising.
    inline static OnAdsModuleInitializedCallback OnAdsModuleInitializedEvent;
    inline static OnAdsCallback OnBannerAdLoadedEvent;
    inline static OnAdsCallback OnBannerAdLoadFailedEvent;
    inline static OnAdsCallback OnBannerAdClickedEvent;
    inline static OnAdsCallback OnInterstitialLoadedEvent;
    inline static OnAdsCallback OnInterstitialLoadFailedEvent;
    inline static OnAdsCallback OnInterstitialHiddenEvent;
    inline static OnAdsCallback OnInterstitialDisplayedEvent;
    inline static OnAdsCallback OnRewardedAdLoadedEvent;
    inline static OnAdsCallback OnRewardedAdLoadFailedEvent;
    inline static OnAdsCallback OnRewardedAdDisplayedEvent;
    inline static OnAdsCallback OnRewardedAdHiddenEvent;
    inline static OnAdsCallback OnRewardedAdReceivedRewardEvent;
    // Every listener must agree for an interstitial / the banner to show.
    inline static AdsReadyConditions ExtraInterstitialReadyConditions;
    inline static AdsReadyConditions ExtraBannerReadyConditions;

    // Start-up, from the init module. A second call is refused with a warning.
    static void Init(const AdsManagerInitModule& module, bool loadOnStart);
    static void InitModules();
    static void InitModule(AdvertisingModules module);

    // Starts the first-load routine, unless it runs already or the first ads are loaded.
    static void TryToLoadFirstAds();
    // One attempt of the first load: true once the first requests have been made.
    static bool LoadFirstAds();

    // Queues a callback for the main loop; safe from any thread. Callbacks run in arrival order.
    static void CallEventInMainThread(SimpleCallback callback);
    // Runs the queued callbacks (AdEventExecutor calls it once per frame).
    static void Update();

    static bool IsModuleEnabled(AdvertisingModules module);
    static bool IsModuleActive(AdvertisingModules module);
    static bool IsModuleInititalized(AdvertisingModules module);
    // The handler serving `module`, if it is active.
    static AdvertisingHandler* GetActiveHandler(AdvertisingModules module);

    static void RequestInterstitial();
    static void RequestInterstitial(AdvertisingModules module);
    static bool IsInterstitialLoaded();
    static bool IsInterstitialLoaded(AdvertisingModules module);
    // The callback always gets a result: false at once (on the next main-loop run) when the
    // interstitial cannot show.
    static void ShowInterstitial(InterstitialCallback callback);
    static void ShowInterstitial(AdvertisingModules module, InterstitialCallback callback);

    static void RequestRewardBasedVideo();
    static void RequestRewardBasedVideo(AdvertisingModules module);
    static bool IsRewardBasedVideoLoaded();
    static bool IsRewardBasedVideoLoaded(AdvertisingModules module);
    // The callback gets exactly one result per show: whether the reward was earned.
    static void ShowRewardBasedVideo(RewardedVideoCallback callback, bool showErrorMessage);
    static void ShowRewardBasedVideo(AdvertisingModules module, RewardedVideoCallback callback, bool showErrorMessage);

    static void ShowBanner();
    static void ShowBanner(AdvertisingModules module);
    static void HideBanner();
    static void HideBanner(AdvertisingModules module);
    static void DestroyBanner();
    static void DestroyBanner(AdvertisingModules module);

    // Deliver a show's result to its caller on the main loop.
    static void ExecuteInterstitialCallback(bool result);
    static void ExecuteRewardVideoCallback(bool result);

    static void ResetInterstitialDelayTime();
    static bool CheckInterstitialTime();
    static bool CheckExtraInterstitialCondition();
    static bool CheckExtraBannerCondition();

    static bool IsForcedAdEnabled(bool useCachedValue = true);

    // The player's consent choice, kept in the stored preferences.
    static void SetGDPR(bool state);
    static bool GetGDPRState();
    static bool IsGDPRStateExist();
    static bool IsIDFADetermined() { return true; }

    // Every format the settings asset switches on is served by `network` instead (the game's
    // --ads option). Set before Init.
    static void UseNetwork(AdvertisingModules network);
    // The settings in use (the asset's, with the network chosen by UseNetwork); nullptr before
    // Init or when the module had none.
    static const AdsData* Settings();
    static bool IsFirstAdLoaded();
    // Rewarded videos asked for, and results handed to their callers, since start.
    static int RewardedVideoRequests();
    static int RewardedVideoAnswers();
    static int InitAttemps();
    // The earliest moment the next interstitial may show, on the manager's clock.
    static double LastInterstitialTime();
    // The manager's clock: seconds of real time on the engine's clock.
    static double Now();

private:
    static void InitDummy();
};
