#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/admob_sdk.h"

// The AdMob network on this machine, standing in for the platform's advertising SDK: it serves
// test ads of its own, drawn by our UI (LocalAdMobScreen). Like the real one it answers on a thread
// of its own: the initialisation and every load answer after a latency, and every event of an ad
// object (loaded, failed, opening, closed, reward) is reported from that thread, so the game has to
// bring it onto its main loop. It can be told to fail: a fill rate and a show failure rate (drawn
// from a seeded generator), and, ahead of them, a sequence of results for the next loads or shows of
// a format.
//
// The full-screen ads: the interstitial's close button shows after a short wait; the rewarded video
// counts down and pays its reward only when it has run to its end, closing it early pays nothing.
// The banner shows as a strip at the screen's edge once loaded, with the pixel size it reports; a tap
// on it opens and closes the advertiser's page at once.
//
// The SDK owns its thread and joins it when it goes; reports still waiting are dropped then. Where
// the build has no threads (the browser) the main loop does the thread's work instead, once a frame
// as the screen updates.
class LocalAdMobSdk final : public AdMobSdk {
public:
    enum class AdFormat { Banner, Interstitial, Rewarded };

    static constexpr const char* NO_FILL_MESSAGE = "No fill";
    static constexpr const char* INVALID_UNIT_MESSAGE = "Invalid ad unit ID";
    static constexpr const char* NOT_READY_MESSAGE = "The ad is not ready to be shown";
    static constexpr const char* SHOW_FAILED_MESSAGE = "The ad could not be shown";
    static constexpr const char* ALREADY_SHOWING_MESSAGE = "Another ad is showing";
    static constexpr const char* NO_SCREEN_MESSAGE = "There is no screen to show the ad on";
    // What every rewarded video pays.
    static constexpr double REWARD_AMOUNT = 1.0;
    static constexpr const char* REWARD_TYPE = "reward";

    struct Options {
        std::chrono::milliseconds latency{300};  // before the initialisation and each load answer
        double fillRate = 1.0;                   // share of loads that get an ad
        double showFailureRate = 0.0;            // share of shows that fail
        std::uint32_t seed = 1;
        float interstitialCloseDelay = 2.0f;  // unscaled seconds before the close button shows
        float rewardedVideoLength = 5.0f;     // unscaled seconds the video runs before it pays
        // The reward is reported just after the close, as some devices do, rather than when the
        // video ends.
        bool rewardAfterClose = false;
    };

    // One LoadAd call.
    struct LoadRecord {
        AdFormat format;
        std::string adUnitId;
        AdRequest request;
        double time;  // unscaled seconds of the engine's clock when asked
    };

    LocalAdMobSdk();
    explicit LocalAdMobSdk(Options options);
    ~LocalAdMobSdk() override;
    LocalAdMobSdk(const LocalAdMobSdk&) = delete;
    LocalAdMobSdk& operator=(const LocalAdMobSdk&) = delete;

    // The next loads (shows) of `format` succeed or fail in this order, before the rates apply.
    void QueueLoadResults(AdFormat format, std::vector<bool> results);
    void QueueShowResults(AdFormat format, std::vector<bool> results);

    // Every load asked for, in order.
    std::vector<LoadRecord> Loads() const;
    // Full-screen ads that opened.
    int ShowCount(AdFormat format) const;
    RequestConfiguration Configuration() const;
    bool PausesAppDuringFullScreenAds() const;
    bool IsInitialized() const;
    // Waits until every report asked for so far has been delivered (with a latency, that long).
    void WaitIdle();

    void SetAppPauseOnFullScreenAds(bool pause) override;
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    void Initialize(std::function<void()> onInitialized) override;
    void ExecuteInUpdate(std::function<void()> action) override;
    AdSize CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) override;

private:
    struct Core;
    template <class Interface>
    class Ad;
    template <class Interface>
    class FullScreen;
    class Banner;
    class Interstitial;

    std::shared_ptr<Core> core_;
    std::thread thread_;
};
