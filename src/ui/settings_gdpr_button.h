#pragma once
#include "ui/settings_button_base.h"

namespace Velnora {

// Opens the advertising-consent window again; there only when the ads settings ask for consent.
class SettingsGDPRButton : public SettingsButtonBase {
public:
    bool IsActive() const override;
    void OnClick() override;
};

}  // namespace Velnora
