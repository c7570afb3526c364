#pragma once
#include "engine/base/object.h"
#include "engine/scene/component.h"

namespace engine {
class GameObject;
}

// The advertising-consent window. At the first start of a game whose ads settings require consent
// it asks the player's choice before any ad network starts; the choice is stored and every ad
// request honours it. The settings' consent button opens it again (OpenWindow) for a new choice.
// It survives scene changes.
class GDPRPanel : public engine::Component {
public:
    // The window itself: shown while the player is asked.
    engine::Ref<engine::GameObject> panelObject;

    // The window of the game; nullptr before it is created.
    static GDPRPanel* Instance();
    // Whether the window is up.
    static bool IsPanelOpened();
    // Shows or hides the window (nothing without one).
    static void OpenWindow();
    static void CloseWindow();

    // The window's buttons: the links open the ads settings' addresses in the browser; a choice is
    // stored and applied (a network still waiting for consent starts now) and closes the window.
    void OpenPrivacyLinkButton();
    void OpenTermsOfUseLinkButton();
    void SetGDPRStateButton(bool state);

protected:
    void Awake() override;
    void OnDestroy() override;
};
