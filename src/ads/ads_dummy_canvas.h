#pragma once
#include "engine/scene/template.h"

// The dummy network's canvas, built in code: an overlay canvas with the AdsDummyController and
// its three panels (banner strip, interstitial, rewarded video), all hidden until shown.
class AdsDummyCanvas {
public:
    static constexpr const char* TEMPLATE_NAME = "AdsDummyCanvas";
    // Drawn above the game's screens.
    static constexpr int SORTING_ORDER = 900;
    // The panels' buttons: the video's reward, and the close button of either full-screen panel.
    static constexpr const char* REWARD_BUTTON_NAME = "GetRewardButton";
    static constexpr const char* CLOSE_BUTTON_NAME = "CloseButton";

    static engine::TemplateRef Create();
};
