#pragma once
#include "ui/settings_toggle_button.h"

namespace Velnora {

// Sound on or off: off silences everything (volume 0); on always comes back at full volume.
// The choice is stored on the device and in the cloud save.
class SettingsSoundToggleButton : public SettingsToggleButton {
public:
    void OnClick() override;

protected:
    void Start() override;
};

}  // namespace Velnora
