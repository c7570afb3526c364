/*
 * Fades the column by tweening the alpha of a canvas group on each button. AddExtraComponents
 * builds canvasGroups in step with settingsButtonsInfo, and Show and Hide hand Play a lambda that
 * finds the group by the button's index. The groups must therefore be built before either routine
 * has something to fade.
 */
#include "ui/settings_fade_animation.h"

#include "core/tween_extensions.h"
#include "engine/scene/game_object.h"
#include "ui/settings_button_base.h"

namespace Velnora {

void SettingsFadeAnimation::AddExtraComponents() {
    canvasGroups.clear();
    for (const SettingsPanel::SettingsButtonInfo& info : settingsButtonsInfo) {
        SettingsButtonBase* button = info.SettingsButton();
        if (!button) {
            // An empty entry keeps later groups at their buttons' indices: with button 1 missing,
            // button 2 still finds its group at 2.
            canvasGroups.emplace_back();
            continue;
        }
        engine::GameObject& object = button->GetGameObject();
        auto* group = object.GetComponent<engine::CanvasGroup>();
        if (!group) group = object.AddComponent<engine::CanvasGroup>();
        group->SetAlpha(0.0f);
        canvasGroups.emplace_back(group);
    }
}

TweenHandle<> SettingsFadeAnimation::Fade(std::size_t index, float alpha, Ease::Type easing) {
    // Without a group for this index there is nothing to fade, and Play receives a null handle.
    if (index >= canvasGroups.size() || !canvasGroups[index]) return nullptr;
    return TweenExtensions::DOFade(*canvasGroups[index], alpha, elementFadeDuration).SetEasing(easing);
}

engine::Routine SettingsFadeAnimation::Show(AnimationCallback callback) {
    return Play(
        true, initialDelay, elementDelay,
        [this](SettingsButtonBase&, std::size_t index, glm::vec2) {
            // Whatever alpha an interrupted fade left behind, the unfold starts from fully
            // transparent.
            if (index < canvasGroups.size() && canvasGroups[index]) canvasGroups[index]->SetAlpha(0.0f);
            return Fade(index, 1.0f, showEasing);
        },
        std::move(callback));
}

engine::Routine SettingsFadeAnimation::Hide(AnimationCallback callback) {
    return Play(
        false, initialDelay, elementDelay,
        [this](SettingsButtonBase&, std::size_t index, glm::vec2) { return Fade(index, 0.0f, hideEasing); },
        std::move(callback));
}

std::shared_ptr<SettingsFadeAnimation> SettingsFadeAnimation::FromContent(const engine::ContentNode& content) {
    return ReadTimings(content, &SettingsFadeAnimation::elementFadeDuration, "elementFadeDuration");
}

}  // namespace Velnora
