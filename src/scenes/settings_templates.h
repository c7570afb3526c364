#pragma once
#include <memory>

namespace engine {
class Transform;
}
namespace Velnora {
class SettingsPanel;
class SettingsPanelConfig;
}  // namespace Velnora

// The settings corner of the HUD: the gear button and the column of options it unfolds (sound,
// vibration, leaderboard, consent, then the config's web links), right-aligned under the gear.
class SettingsTemplates {
public:
    static constexpr const char* ROOT_NAME = "Settings";
    static constexpr const char* GEAR_NAME = "SettingsButton";
    static constexpr const char* SOUND_NAME = "SoundButton";
    static constexpr const char* VIBRATION_NAME = "VibrationButton";
    static constexpr const char* LEADERBOARD_NAME = "LeaderboardButton";
    static constexpr const char* CONSENT_NAME = "ConsentButton";

    // Builds the corner into the top right of `safeArea`; each button's click is bound here.
    static Velnora::SettingsPanel* Build(engine::Transform* safeArea, const Velnora::SettingsPanelConfig& config);
};
