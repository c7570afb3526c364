#pragma once
#include "ads/ads_data.h"
#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/ui/rect_transform.h"

// The dummy network's canvas: a banner strip, an interstitial with a close button and a rewarded
// video with "get reward" and "close" buttons. It survives scene changes.
class AdsDummyController : public engine::Component {
public:
    engine::Ref<engine::GameObject> bannerObject;
    engine::Ref<engine::GameObject> interstitialObject;
    engine::Ref<engine::GameObject> rewardedVideoObject;
    engine::Ref<engine::RectTransform> bannerRectTransform;

    // Pins the banner to the screen edge the settings choose.
    void Init(const AdsData& settings);

    void ShowBanner();
    void HideBanner();
    void ShowInterstitial();
    void CloseInterstitial();
    void ShowRewardedVideo();
    void CloseRewardedVideo();

    // The panel buttons.
    void CloseInterstitialButton();
    void CloseRewardedVideoButton();
    void GetRewardButton();

protected:
    void Awake() override;
};
