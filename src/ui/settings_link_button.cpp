/*
 * Asks the platform to open url, then plays the click sound.
 */
#include "ui/settings_link_button.h"

#include "engine/platform/application.h"

namespace Velnora {

void SettingsLinkButton::OnClick() {
    engine::Application::OpenURL(url);
    PlayButtonSound();
}

}  // namespace Velnora
