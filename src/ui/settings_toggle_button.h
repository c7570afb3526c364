#pragma once
#include <string>

#include "engine/base/object.h"
#include "engine/ui/image.h"
#include "ui/settings_button_base.h"

namespace Velnora {

// An on/off option of the settings column whose picture shows its state: the sound and the
// vibration switches.
class SettingsToggleButton : public SettingsButtonBase {
public:
    engine::Ref<engine::Image> imageRef;
    std::string activeSprite;
    std::string disableSprite;
    bool isActive = true;

    bool IsActive() const override { return true; }

protected:
    // Shows activeSprite when on, disableSprite when off.
    void ShowState();
};

}  // namespace Velnora
