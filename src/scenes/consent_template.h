#pragma once
#include "engine/scene/template.h"

// The advertising-consent window's canvas (GDPRPanel): a dim backdrop that takes every touch and,
// inside the safe area, a dialog that says what the choice is about, links to the privacy policy
// and the terms of use, and offers ACCEPT and DECLINE.
class ConsentTemplate {
public:
    static constexpr const char* NAME = "ConsentCanvas";
    static constexpr const char* WINDOW_NAME = "ConsentWindow";
    static constexpr const char* ACCEPT_BUTTON_NAME = "ConsentAcceptButton";
    static constexpr const char* DECLINE_BUTTON_NAME = "ConsentDeclineButton";
    static constexpr const char* PRIVACY_BUTTON_NAME = "ConsentPrivacyButton";
    static constexpr const char* TERMS_BUTTON_NAME = "ConsentTermsButton";
    // Above the game's screens, the ads and the start-up canvas; below the platform's own screens
    // and the toasts.
    static constexpr int SORTING_ORDER = 1200;

    static engine::TemplateRef Create();
};
