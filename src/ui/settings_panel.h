#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "ui/ui_scalable_object.h"

namespace Velnora {

class SettingsAnimation;
class SettingsButtonBase;

// The column of option buttons under the settings (gear) button of the main screen. It lays the
// buttons out top to bottom, leaving out the options that do not apply, and unfolds and folds the
// column with its animation asset. The backing rectangle (`mainRect`) pops in and out on its own.
class SettingsPanel : public engine::Component {
public:
    static constexpr const char* MISSING_BUTTON_LINE = "[Settings Panel]: Button reference is missing!";
    static constexpr float PANEL_POP_SCALE = 1.1f;

    struct SettingsButtonInfo {
        engine::Ref<SettingsButtonBase> settingsButton;
        SettingsButtonBase* SettingsButton() const { return settingsButton.Get(); }
    };

    std::shared_ptr<SettingsAnimation> settingsAnimation;
    UIScalableObject mainRect;
    float xPanelPosition = 0.0f;
    float yPanelPosition = 0.0f;
    float elementSpace = 0.0f;
    std::vector<SettingsButtonInfo> settingsButtonsInfo;

    bool isActiveSettingsButton = false;
    bool isAnimationActive = false;
    // Each button's place in the column; (0, 0) for those that take none.
    std::vector<glm::vec2> buttonPositions;

    static SettingsPanel* Instance();
    static bool IsPanelActive();
    const UIScalableObject& MainRect() const { return mainRect; }
    const std::vector<SettingsButtonInfo>& SettingsButtonsInfo() const { return settingsButtonsInfo; }
    bool IsActiveSettingsButton() const { return isActiveSettingsButton; }
    const std::vector<glm::vec2>& ButtonPositions() const { return buttonPositions; }

    // The gear's click: unfolds a folded column and folds an unfolded one; ignored while the
    // column is moving.
    void SettingsButton();
    void Show();
    // Folds the column: animated, or at once with every button deactivated.
    void Hide(bool immediately);

    // Pop the backing rectangle in or out; hiding it folds the column too.
    static void ShowPanel(bool immediately);
    static void HidePanel(bool immediately);

protected:
    void Awake() override;
    // Routines end with the object's deactivation: the column is free to move again afterwards.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LayOut();
    // Clears isAnimationActive when the running animation has played to its end.
    std::function<void()> AnimationDone();
    void Animate(engine::Routine routine);
    void StopAnimation();

    engine::RoutineHandle animation_;
};

}  // namespace Velnora
