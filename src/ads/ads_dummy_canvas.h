#pragma once
#include "engine/scene/template.h"

// The dummy network's canvas, built in code: an overlay canvas with the AdsDummyController and
// its three panels (banner strip, interstitial, rewarded video), all hidden until shown.
class AdsDummyCanvas {
public:
    static constexpr const char* TEMPLATE_NAME = "AdsDummyCanvas";
    // Drawn above the game's screens.
    static constexpr int SORTING_ORDER = 900;

    static engine::TemplateRef Create();
};
