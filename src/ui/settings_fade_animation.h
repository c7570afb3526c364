#pragma once
#include <memory>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "ui/settings_animation.h"

namespace Velnora {

// The buttons fade in one after another, and out from the last.
//   {"kind": "SettingsFadeAnimation", "initialDelay": 0, "elementDelay": 0.05,
//    "elementFadeDuration": 0.25, "showEasing": "BackOut", "hideEasing": "BackIn"}
class SettingsFadeAnimation : public SettingsAnimation {
public:
    static constexpr const char* KIND = "SettingsFadeAnimation";

    float initialDelay = 0.0f;
    float elementDelay = 0.0f;
    float elementFadeDuration = 0.0f;
    Ease::Type showEasing = Ease::Type::BackOut;
    Ease::Type hideEasing = Ease::Type::BackIn;
    // One group per button, in the panel's order (empty for a missing button).
    std::vector<engine::Ref<engine::CanvasGroup>> canvasGroups;

    void AddExtraComponents() override;
    engine::Routine Show(AnimationCallback callback) override;
    engine::Routine Hide(AnimationCallback callback) override;

    // Throws engine::ContentError naming the field.
    static std::shared_ptr<SettingsFadeAnimation> FromContent(const engine::ContentNode& content);

private:
    TweenHandle<> Fade(std::size_t index, float alpha, Ease::Type easing);
};

}  // namespace Velnora
