/*
 * Plays the click sound, then shows the leaderboards if a services controller exists.
 */
#include "ui/settings_leaderboard_button.h"

#include "services/gpgs_ui_controller.h"

namespace Velnora {

void SettingsLeaderboardButton::OnClick() {
    PlayButtonSound();
    if (GPGSUIController* services = GPGSUIController::Instance()) services->ButtonShowLeaderboards();
}

}  // namespace Velnora
