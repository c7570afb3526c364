#pragma once
#include <functional>

#include "ads/admob_sdk.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// What the local advertising SDK shows, drawn by our UI on a canvas of its own above the game's
// screens: the banner strip at the screen's edge, the interstitial (its close button comes after a
// short wait) and the rewarded video (a countdown, then the reward; its close button is there
// throughout, and closing early pays nothing). It only draws, counts down and tells the SDK what
// the player did; the SDK decides and reports. Its Update also runs the SDK's main-loop work.
// While a full-screen ad is up it takes the back key, which closes the ad where the close button
// would.
class LocalAdMobScreen : public engine::Component {
public:
    static constexpr const char* NAME = "LocalAdMobScreen";
    // Above the game's screens and the dummy network's; below the platform's own screens and the toasts.
    static constexpr int SORTING_ORDER = 1400;
    static constexpr const char* BANNER_NAME = "AdBanner";
    static constexpr const char* INTERSTITIAL_NAME = "AdInterstitial";
    static constexpr const char* REWARDED_VIDEO_NAME = "AdRewardedVideo";
    static constexpr const char* CLOSE_BUTTON_NAME = "AdCloseButton";
    // Shown on the rewarded video once it has paid.
    static constexpr const char* REWARD_EARNED_NAME = "AdRewardEarned";

    // Builds the screen, nothing shown, in the current engine; it stays across scene loads.
    static LocalAdMobScreen* Create();

    // Runs first in every Update.
    std::function<void()> onFrame;
    std::function<void()> onBannerTapped;

    // The strip across the screen's bottom or top edge, `size` screen pixels.
    void ShowBanner(AdSize size, AdPosition position);
    void HideBanner();
    bool IsBannerShown() const;

    // `onClosed` runs when the player closes the ad.
    void OpenInterstitial(float closeDelay, std::function<void()> onClosed);
    // `onRewardEarned` runs when the video has run for `length` seconds.
    void OpenRewardedVideo(float length, std::function<void()> onRewardEarned, std::function<void()> onClosed);
    bool IsFullScreenOpen() const { return open_ != FullScreen::None; }
    // What the close button does; nothing while it is not up.
    void Close();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    enum class FullScreen { None, Interstitial, RewardedVideo };

    void Open(FullScreen which, float seconds, std::function<void()> onRewardEarned, std::function<void()> onClosed);
    engine::GameObject* Panel(FullScreen which) const;

    FullScreen open_ = FullScreen::None;
    float elapsed_ = 0.0f;  // unscaled seconds since the ad opened
    float seconds_ = 0.0f;  // until the close button (interstitial) or the reward (video)
    bool paid_ = false;
    std::function<void()> onRewardEarned_;
    std::function<void()> onClosed_;
    // Parts of the screen's own tree, gone only with it.
    engine::RectTransform* banner_ = nullptr;
    engine::Text* bannerText_ = nullptr;
    engine::GameObject* interstitial_ = nullptr;
    engine::GameObject* interstitialClose_ = nullptr;
    engine::Text* interstitialCountdown_ = nullptr;
    engine::GameObject* rewardedVideo_ = nullptr;
    engine::Image* progress_ = nullptr;
    engine::Text* videoCountdown_ = nullptr;
    engine::GameObject* rewardEarned_ = nullptr;
};
