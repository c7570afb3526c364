/*
 * Mirrors the audio controller's vibration setting: Start reads it, and a click flips it, updates
 * the picture and writes it back.
 */
#include "ui/settings_vibration_toggle_button.h"

#include "core/audio_controller.h"

namespace Velnora {

void SettingsVibrationToggleButton::Start() {
    isActive = AudioController::IsVibrationEnabled();
    ShowState();
}

void SettingsVibrationToggleButton::OnClick() {
    isActive = !isActive;
    ShowState();
    AudioController::SetVibrationState(isActive);
    PlayButtonSound();
}

}  // namespace Velnora
