/*
 * Switches the volume between 0 and 1; at Start, any volume other than 0 counts as on.
 */
#include "ui/settings_sound_toggle_button.h"

#include "core/audio_controller.h"
#include "services/saved_game_manager.h"

namespace Velnora {

void SettingsSoundToggleButton::Start() {
    isActive = AudioController::GetVolume() != 0.0f;
    ShowState();
}

void SettingsSoundToggleButton::OnClick() {
    isActive = !isActive;
    ShowState();
    // Comes before the click sound and the save, so both follow the new volume.
    AudioController::SetVolume(isActive ? 1.0f : 0.0f);
    PlayButtonSound();
    if (SavedGameManager* saves = SavedGameManager::Instance()) saves->SaveMusic();
}

}  // namespace Velnora
