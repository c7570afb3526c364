/*
 * Takes a place in the column only when ads settings exist and have GDPR enabled; without settings
 * the option is left out.
 */
#include "ui/settings_gdpr_button.h"

#include "ads/ads_data.h"
#include "ads/ads_manager.h"
#include "ads/gdpr_panel.h"

namespace Velnora {

bool SettingsGDPRButton::IsActive() const {
    const AdsData* settings = AdsManager::Settings();
    return settings && settings->isGDPREnabled;
}

void SettingsGDPRButton::OnClick() {
    GDPRPanel::OpenWindow();
    PlayButtonSound();
}

}  // namespace Velnora
