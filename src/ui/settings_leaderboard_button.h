#pragma once
#include "engine/base/object.h"
#include "engine/ui/image.h"
#include "ui/settings_button_base.h"

namespace Velnora {

// Opens the game services' leaderboard screen.
class SettingsLeaderboardButton : public SettingsButtonBase {
public:
    engine::Ref<engine::Image> imageRef;
    bool isActive = true;

    bool IsActive() const override { return true; }
    void OnClick() override;
};

}  // namespace Velnora
