/*
 * Slides the buttons sideways between their column places and a point offsetPosition away. Show
 * and Hide pass Play a lambda that receives the button's place and starts the tween through Slide;
 * y stays that of the place throughout. FromContent reads the shared timings first and then the
 * offset.
 */
#include "ui/settings_position_animation.h"

#include <cmath>

#include "core/tween_extensions.h"
#include "engine/platform/content.h"
#include "ui/settings_button_base.h"

namespace Velnora {

TweenHandle<> SettingsPositionAnimation::Slide(SettingsButtonBase& button, glm::vec2 to,
                                                            Ease::Type easing) const {
    engine::RectTransform* rect = button.ButtonRect();
    // A button without a rectangle gets no tween, only a null handle.
    if (!rect) return nullptr;
    return TweenExtensions::DOAnchoredPosition(*rect, glm::vec3(to, 0.0f), elementMovementDuration).SetEasing(easing);
}

engine::Routine SettingsPositionAnimation::Show(AnimationCallback callback) {
    return Play(
        true, initialDelay, elementDelay,
        [this](SettingsButtonBase& button, std::size_t, glm::vec2 position) {
            // Puts the button at the far end first, so the slide has a distance to cover: with its
            // place at x 40 and an offset of 300, it jumps to 340 and slides back to 40.
            if (engine::RectTransform* rect = button.ButtonRect())
                rect->SetAnchoredPosition({position.x + offsetPosition, position.y});
            return Slide(button, position, showEasing);
        },
        std::move(callback));
}

engine::Routine SettingsPositionAnimation::Hide(AnimationCallback callback) {
    return Play(
        false, initialDelay, elementDelay,
        [this](SettingsButtonBase& button, std::size_t, glm::vec2 position) {
            return Slide(button, {position.x + offsetPosition, position.y}, hideEasing);
        },
        std::move(callback));
}

std::shared_ptr<SettingsPositionAnimation> SettingsPositionAnimation::FromContent(const engine::ContentNode& content) {
    auto animation =
        ReadTimings(content, &SettingsPositionAnimation::elementMovementDuration, "elementMovementDuration");
    animation->offsetPosition = content.Get<float>("offsetPosition");
    // Rejects NaN and infinity only; a negative offset passes and brings the buttons in from the
    // left.
    if (!std::isfinite(animation->offsetPosition)) content.Fail("offsetPosition", "must be a finite distance");
    return animation;
}

}  // namespace Velnora
