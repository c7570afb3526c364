#pragma once
#include <memory>

#include "ui/settings_animation.h"

namespace Velnora {

// The buttons slide in one after another from `offsetPosition` to the side of their places, and
// back out from the last.
//   {"kind": "SettingsPositionAnimation", "initialDelay": 0, "elementDelay": 0.05,
//    "elementMovementDuration": 0.3, "offsetPosition": 300, "showEasing": "BackOut", "hideEasing": "BackIn"}
class SettingsPositionAnimation : public SettingsAnimation {
public:
    static constexpr const char* KIND = "SettingsPositionAnimation";

    float initialDelay = 0.0f;
    float elementDelay = 0.0f;
    float elementMovementDuration = 0.0f;
    float offsetPosition = 0.0f;  // canvas units to the right of the button's place
    Ease::Type showEasing = Ease::Type::BackOut;
    Ease::Type hideEasing = Ease::Type::BackIn;

    engine::Routine Show(AnimationCallback callback) override;
    engine::Routine Hide(AnimationCallback callback) override;

    // Throws engine::ContentError naming the field.
    static std::shared_ptr<SettingsPositionAnimation> FromContent(const engine::ContentNode& content);

private:
    TweenHandle<> Slide(SettingsButtonBase& button, glm::vec2 to, Ease::Type easing) const;
};

}  // namespace Velnora
