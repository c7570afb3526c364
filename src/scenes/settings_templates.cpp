/*
 * Builds the settings menu in the top right corner of the safe area: a gear button and a column of
 * options. Build() makes the corner object with the panel component, gives the panel its layout
 * numbers, and then adds the options one by one. Option() creates a button whose click goes to its
 * own component, and Toggle() adds a pair of sprites to that. The options start out at the
 * corner's origin; the panel holds the column's position and spacing together with the list of
 * buttons.
 */
#include "scenes/settings_templates.h"

#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "scenes/template_kit.h"
#include "ui/settings_gdpr_button.h"
#include "ui/settings_leaderboard_button.h"
#include "ui/settings_link_button.h"
#include "ui/settings_panel.h"
#include "ui/settings_panel_config.h"
#include "ui/settings_sound_toggle_button.h"
#include "ui/settings_vibration_toggle_button.h"

namespace {

using TemplateKit::Rect;

// Canvas units. The gear sits under the coin counter; the options hang below it, their right
// edges in line, the round ones centred under the gear.
constexpr glm::vec2 CORNER_POSITION{-40.0f, -185.0f};
constexpr float GEAR_SIZE = 130.0f;
constexpr float OPTION_SIZE = 116.0f;
constexpr glm::vec2 LINK_SIZE{230.0f, 84.0f};
// -(130 - 116) / 2 = -7. A round option with its right edge there has its centre at -7 - 58 = -65,
// which is the gear's centre line.
constexpr float COLUMN_X = -(GEAR_SIZE - OPTION_SIZE) * 0.5f;
// The centre of the first option: 130 down past the gear, a gap of 20 and half an option, so -130
// - 20 - 58 = -208.
constexpr float COLUMN_TOP = -GEAR_SIZE - 20.0f - OPTION_SIZE * 0.5f;
// Measured from centre to centre, so round options stand 24 apart and link pills 56.
constexpr float OPTION_SPACE = 140.0f;

// An option of the column: a button drawn with `sprite` (and `caption` on the link pills) whose
// click goes to its component T.
template <class T>
T* Option(engine::Transform* column, const char* name, const char* sprite, glm::vec2 size,
          const std::string& caption = "") {
    // The pivot is in the middle of the right edge, so options of different widths line up on the
    // right.
    engine::RectTransform* rect = Rect(name, column, {1, 1}, {1, 1}, {1, 0.5f}, {0, 0}, size);
    auto* option = rect->GetGameObject().AddComponent<T>();
    // The click handler keeps a Ref and tests it before the call, so a click does not go through a
    // pointer to a component that is gone.
    engine::Ref<T> target(option);
    TemplateKit::Button(rect, sprite, caption, [target] {
        if (target) target->OnClick();
    });
    return option;
}

// The button first shows `on`; the component gets both sprite names and the image so that it can
// swap them. The image is looked up after Option() has set up the button. The word `template` in
// the call is needed because T is a template parameter.
template <class T>
T* Toggle(engine::Transform* column, const char* name, const char* on, const char* off) {
    T* toggle = Option<T>(column, name, on, glm::vec2(OPTION_SIZE));
    toggle->imageRef = toggle->template GetComponent<engine::Image>();
    toggle->activeSprite = on;
    toggle->disableSprite = off;
    return toggle;
}

}  // namespace

Velnora::SettingsPanel* SettingsTemplates::Build(engine::Transform* safeArea,
                                                 const Velnora::SettingsPanelConfig& config) {
    engine::RectTransform* corner =
        Rect(ROOT_NAME, safeArea, {1, 1}, {1, 1}, {1, 1}, CORNER_POSITION, glm::vec2(GEAR_SIZE));
    // The gear and the options are both children of the corner object, so the column's offsets
    // count from the corner's top right.
    engine::Transform* column = &corner->GetGameObject().GetTransform();
    auto* panel = corner->GetGameObject().AddComponent<Velnora::SettingsPanel>();
    panel->mainRect.rect = corner;
    panel->settingsAnimation = config.animation;
    panel->xPanelPosition = COLUMN_X;
    panel->yPanelPosition = COLUMN_TOP;
    panel->elementSpace = OPTION_SPACE;
    engine::Ref<Velnora::SettingsPanel> target(panel);
    TemplateKit::Button(TemplateKit::FullRect(GEAR_NAME, column), "ui/settings", "", [target] {
        if (target) target->SettingsButton();
    });

    // The order of the calls to add() is the order of the panel's list.
    auto add = [panel](Velnora::SettingsButtonBase* button) { panel->settingsButtonsInfo.push_back({button}); };
    add(Toggle<Velnora::SettingsSoundToggleButton>(column, SOUND_NAME, "ui/sound_on", "ui/sound_off"));
    add(Toggle<Velnora::SettingsVibrationToggleButton>(column, VIBRATION_NAME, "ui/vibration_on", "ui/vibration_off"));
    auto* leaderboard =
        Option<Velnora::SettingsLeaderboardButton>(column, LEADERBOARD_NAME, "ui/leaderboard", glm::vec2(OPTION_SIZE));
    // Option() does not fill in the image, so it is set by hand here, as Toggle() does for its
    // buttons.
    leaderboard->imageRef = leaderboard->GetComponent<engine::Image>();
    add(leaderboard);
    add(Option<Velnora::SettingsGDPRButton>(column, CONSENT_NAME, "ui/consent", glm::vec2(OPTION_SIZE)));
    // Links that are not active are created and listed too, with the flag passed on to the button.
    for (const Velnora::SettingsPanelConfig::Link& link : config.links) {
        auto* button =
            Option<Velnora::SettingsLinkButton>(column, link.name.c_str(), "ui/button_grey", LINK_SIZE, link.caption);
        button->url = link.url;
        button->isActive = link.isActive;
        add(button);
    }
    return panel;
}
