/*
 * Stores a button's place and panel, caches its rectangle, and gives the option buttons one shared
 * click sound; ButtonRect is set once Init has run.
 */
#include "ui/settings_button_base.h"

#include "core/audio_controller.h"
#include "engine/scene/game_object.h"
#include "ui/settings_panel.h"

namespace Velnora {

void SettingsButtonBase::Init(std::int32_t buttonIndex, SettingsPanel* panel) {
    index = buttonIndex;
    settingsPanel = panel;
    buttonRect = GetComponent<engine::RectTransform>();
}

void SettingsButtonBase::PlayButtonSound() {
    AudioController::PlaySound(AudioController::Sounds().buttonSound, 1.0f, 1.0f);
}

}  // namespace Velnora
