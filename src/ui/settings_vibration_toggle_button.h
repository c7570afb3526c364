#pragma once
#include "ui/settings_toggle_button.h"

namespace Velnora {

// Vibration on or off, stored on the device only.
class SettingsVibrationToggleButton : public SettingsToggleButton {
public:
    void OnClick() override;

protected:
    void Start() override;
};

}  // namespace Velnora
