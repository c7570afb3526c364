#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The AdMob network's advertising SDK as the game uses it: initialisation, a banner, interstitials
// and rewarded videos. Calls are made on the main loop. The SDK reports on threads of its own:
// the initialisation's completion and every event of an ad object arrive there, never inside the
// call that asked; ExecuteInUpdate brings work back onto the main loop.

enum class TagForChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    // Devices that always get test ads.
    std::vector<std::string> testDeviceIds;
};

// Where the banner sits.
enum class AdPosition { Top, Bottom };

// An ad's size in screen pixels.
struct AdSize {
    // A width that asks for the screen's full width.
    static constexpr int FULL_WIDTH = -1;
    int width = 0;
    int height = 0;
    bool operator==(const AdSize&) const = default;
};

// Why a load or a show failed.
struct AdError {
    std::string message;
};

// What a rewarded video pays.
struct Reward {
    double amount = 0.0;
    std::string type;
};

// One ad request, with the network's optional string extras ("npa" = "1" asks for ads that are not
// personalised).
struct AdRequest {
    std::map<std::string, std::string> extras;
};

// What an ad object reports, on the SDK's thread; an event left empty is not listened to. A banner
// never fails to show nor pays a reward, and only a rewarded video pays one.
struct AdEvents {
    std::function<void()> onAdLoaded{};
    std::function<void(const AdError&)> onAdFailedToLoad{};
    std::function<void()> onAdOpening{};  // a full-screen ad opened, or the player tapped the banner
    std::function<void(const Reward&)> onUserEarnedReward{};
    std::function<void()> onAdClosed{};  // ... and the player came back to the game
    std::function<void(const AdError&)> onAdFailedToShow{};
};

// What every ad object does. Destroying an object (or dropping it) stops its reports; one already
// on its way may still come.
class AdObject {
public:
    using Events = AdEvents;
    virtual ~AdObject() = default;
    virtual void Subscribe(Events events) = 0;
    // A load while one is on its way is ignored.
    virtual void LoadAd(const AdRequest& request) = 0;
};

// An interstitial or a rewarded video.
class FullScreenAd : public AdObject {
public:
    // An ad shows once: after a show (or a failed one) it must be loaded again.
    virtual void Show() = 0;
    virtual bool IsLoaded() const = 0;
};

// Shows itself once it has loaded.
class BannerView : public AdObject {
public:
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() const = 0;
    virtual float GetWidthInPixels() const = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Destroy() = 0;
};

class RewardedAd : public FullScreenAd {};

class AdMobSdk {
public:
    // The SDK the game talks to: the installed one, else the local one with its default behaviour.
    // It goes with the ads manager's state, before the handlers it reports to.
    static AdMobSdk& Current();
    // nullptr goes back to the default on the next use.
    static void Install(std::unique_ptr<AdMobSdk> sdk);

    virtual ~AdMobSdk() = default;

    // Whether the game is paused while a full-screen ad covers it.
    virtual void SetAppPauseOnFullScreenAds(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
    // `onInitialized` runs on the SDK's thread once the SDK is ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // Runs `action` on the main loop (from any thread), in the order given.
    virtual void ExecuteInUpdate(std::function<void()> action) = 0;
    // The anchored adaptive banner size for `width` pixels (or FULL_WIDTH) in the current orientation.
    virtual AdSize CurrentOrientationAnchoredAdaptiveBannerAdSize(int width) = 0;

    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& adUnitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitialAd(const std::string& adUnitId) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};
