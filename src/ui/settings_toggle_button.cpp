/*
 * Picks the sprite that matches isActive; without an image nothing happens.
 */
#include "ui/settings_toggle_button.h"

namespace Velnora {

void SettingsToggleButton::ShowState() {
    if (imageRef) imageRef->SetSpriteName(isActive ? activeSprite : disableSprite);
}

}  // namespace Velnora
