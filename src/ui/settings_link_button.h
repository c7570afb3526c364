#pragma once
#include <string>

#include "ui/settings_button_base.h"

namespace Velnora {

// Opens a web page of the game (the privacy policy, the terms of use) in the browser.
class SettingsLinkButton : public SettingsButtonBase {
public:
    bool isActive = true;
    std::string url;

    bool IsActive() const override { return isActive; }
    void OnClick() override;
};

}  // namespace Velnora
