#pragma once
#include <memory>

#include "ui/settings_animation.h"

namespace Velnora {

// The buttons grow from nothing at their places one after another, and shrink away from the last.
//   {"kind": "SettingsScaleAnimation", "initialDelay": 0, "elementDelay": 0.05,
//    "elementMovementDuration": 0.3, "showEasing": "BackOut", "hideEasing": "BackIn"}
class SettingsScaleAnimation : public SettingsAnimation {
public:
    static constexpr const char* KIND = "SettingsScaleAnimation";

    float initialDelay = 0.0f;
    float elementDelay = 0.0f;
    float elementMovementDuration = 0.0f;
    Ease::Type showEasing = Ease::Type::BackOut;
    Ease::Type hideEasing = Ease::Type::BackIn;

    engine::Routine Show(AnimationCallback callback) override;
    engine::Routine Hide(AnimationCallback callback) override;

    // Throws engine::ContentError naming the field.
    static std::shared_ptr<SettingsScaleAnimation> FromContent(const engine::ContentNode& content);

private:
    TweenHandle<> Scale(SettingsButtonBase& button, float to, Ease::Type easing) const;
};

}  // namespace Velnora
