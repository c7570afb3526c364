#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "core/data_asset.h"
#include "core/ease.h"
#include "core/tween_case.h"
#include "engine/base/object.h"
#include "engine/scene/routine.h"
#include "ui/settings_panel.h"

namespace engine {
class ContentNode;
}

namespace Velnora {

// How the settings column unfolds and folds: a content asset the panel runs its per-frame
// routines from. The three kinds share the walk over the buttons (a start delay, then one button
// after another, skipping the options that do not apply) and differ in what each button does.
class SettingsAnimation : public DataAsset {
public:
    using AnimationCallback = std::function<void()>;

    engine::Ref<SettingsPanel> settingsPanel;
    std::vector<SettingsPanel::SettingsButtonInfo> settingsButtonsInfo;

    // Takes the panel and its buttons, then adds what the animation needs on them.
    void Init(SettingsPanel* panel);

    virtual void AddExtraComponents() {}
    // Unfolds the column, first button to last; `callback` runs once the last one has arrived.
    virtual engine::Routine Show(AnimationCallback callback) = 0;
    // Folds it, last button to first, each button deactivated as it goes; then `callback`.
    virtual engine::Routine Hide(AnimationCallback callback) = 0;

protected:
    // Starts one button's tween; the button is already placed at `position` (its place in the
    // column) and, when showing, active.
    using ElementTween =
        std::function<TweenHandle<>(SettingsButtonBase& button, std::size_t index, glm::vec2 position)>;

    engine::Routine Play(bool showing, float initialDelay, float elementDelay, ElementTween startElement,
                         AnimationCallback callback);

    // A kind's timings from its content file: initialDelay, elementDelay and its duration per
    // button (`durationKey`), each 0 seconds or more, and the optional showEasing and hideEasing.
    template <class Kind>
    static std::shared_ptr<Kind> ReadTimings(const engine::ContentNode& content, float Kind::*duration,
                                             const char* durationKey) {
        auto animation = std::make_shared<Kind>();
        animation->initialDelay = ReadTime(content, "initialDelay");
        animation->elementDelay = ReadTime(content, "elementDelay");
        animation.get()->*duration = ReadTime(content, durationKey);
        ReadEasings(content, animation->showEasing, animation->hideEasing);
        return animation;
    }

private:
    static float ReadTime(const engine::ContentNode& content, const char* key);
    static void ReadEasings(const engine::ContentNode& content, Ease::Type& showEasing, Ease::Type& hideEasing);
};

}  // namespace Velnora
