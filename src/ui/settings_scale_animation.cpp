/*
 * Scales the buttons between 0 and 1 through their transforms, leaving their positions as the
 * panel laid them out. Show and Hide each give Play a lambda that starts one button's tween
 * through Scale. No extra components are needed, so AddExtraComponents is not overridden.
 */
#include "ui/settings_scale_animation.h"

#include "core/tween_extensions.h"
#include "engine/scene/game_object.h"
#include "ui/settings_button_base.h"

namespace Velnora {

TweenHandle<> SettingsScaleAnimation::Scale(SettingsButtonBase& button, float to,
                                                         Ease::Type easing) const {
    return TweenExtensions::DOScale(button.GetTransform(), to, elementMovementDuration).SetEasing(easing);
}

engine::Routine SettingsScaleAnimation::Show(AnimationCallback callback) {
    return Play(
        true, initialDelay, elementDelay,
        [this](SettingsButtonBase& button, std::size_t, glm::vec2) {
            // A button that still has its full scale, as on a first unfold, would otherwise have
            // nothing to grow from.
            button.GetTransform().SetLocalScale(glm::vec3(0.0f));
            return Scale(button, 1.0f, showEasing);
        },
        std::move(callback));
}

engine::Routine SettingsScaleAnimation::Hide(AnimationCallback callback) {
    return Play(
        false, initialDelay, elementDelay,
        [this](SettingsButtonBase& button, std::size_t, glm::vec2) { return Scale(button, 0.0f, hideEasing); },
        std::move(callback));
}

std::shared_ptr<SettingsScaleAnimation> SettingsScaleAnimation::FromContent(const engine::ContentNode& content) {
    return ReadTimings(content, &SettingsScaleAnimation::elementMovementDuration, "elementMovementDuration");
}

}  // namespace Velnora
