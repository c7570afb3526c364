/*
 * Runs the staggered showing or hiding of the settings buttons, while startElement supplies the
 * tween for each button. Init must come first, as Play works on the panel and button list it
 * stores. ReadTime and ReadEasings read timings and easings from content.
 */
#include "ui/settings_animation.h"

#include <cmath>

#include "engine/platform/content.h"
#include "engine/scene/game_object.h"
#include "ui/settings_button_base.h"

namespace Velnora {

void SettingsAnimation::Init(SettingsPanel* panel) {
    settingsPanel = panel;
    settingsButtonsInfo = panel->SettingsButtonsInfo();
    AddExtraComponents();
}

engine::Routine SettingsAnimation::Play(bool showing, float initialDelay, float elementDelay, ElementTween startElement,
                                        AnimationCallback callback) {
    co_await engine::WaitSeconds{initialDelay};
    // Read after the initial delay, so the positions are those of that moment.
    const std::vector<glm::vec2> positions =
        settingsPanel ? settingsPanel->ButtonPositions() : std::vector<glm::vec2>{};
    const std::size_t count = std::min(settingsButtonsInfo.size(), positions.size());
    TweenHandle<> last;
    for (std::size_t step = 0; step < count; ++step) {
        // Hiding runs from the end: with 4 buttons the order is 3, 2, 1, 0.
        const std::size_t i = showing ? step : count - 1 - step;
        SettingsButtonBase* button = settingsButtonsInfo[i].SettingsButton();
        // A skipped button costs no elementDelay, and the others keep their own index into both
        // lists.
        if (!button || !button->IsActive()) continue;
        engine::GameObject& object = button->GetGameObject();
        if (showing) {
            if (engine::RectTransform* rect = button->ButtonRect()) rect->SetAnchoredPosition(positions[i]);
            object.SetActive(true);
        }
        last = startElement(*button, i, positions[i]);
        if (!showing && last) {
            // A hidden button is switched off when its own tween ends; the Ref covers one
            // destroyed meanwhile.
            engine::Ref<engine::GameObject> hidden(&object);
            last.OnComplete([hidden] {
                if (hidden) hidden->SetActive(false);
            });
        }
        co_await engine::WaitSeconds{elementDelay};
    }
    // A tween leaves its loop once it has completed (or lost its target).
    while (last.IsActive()) co_await engine::NextFrame{};
    if (callback) callback();
}

float SettingsAnimation::ReadTime(const engine::ContentNode& content, const char* key) {
    const float value = content.Get<float>(key);
    // The finite test also catches NaN, which the comparison with 0 would let through.
    if (!std::isfinite(value) || value < 0.0f) content.Fail(key, "must be a time of 0 seconds or more");
    return value;
}

void SettingsAnimation::ReadEasings(const engine::ContentNode& content, Ease::Type& showEasing,
                                    Ease::Type& hideEasing) {
    // A missing key leaves the caller's easing unchanged.
    if (content.Has("showEasing")) showEasing = Ease::Read(content, "showEasing");
    if (content.Has("hideEasing")) hideEasing = Ease::Read(content, "hideEasing");
}

}  // namespace Velnora
