/*
 * Runs the settings column. Awake registers the panel, deactivates the buttons, prepares the
 * animation and lays the column out; after that the gear's click starts Show or Hide as a routine.
 * The panel keeps one routine at a time in animation_, and isAnimationActive blocks the gear until
 * the routine's callback or StopAnimation clears it. The static ShowPanel and HidePanel reach the
 * panel through the file's shared state.
 */
#include "ui/settings_panel.h"

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/scene/game_object.h"
#include "ui/settings_animation.h"
#include "ui/settings_button_base.h"

namespace Velnora {
namespace {
struct PanelState {
    SettingsPanel* instance = nullptr;
    bool isPanelActive = false;
};
PanelState state;
engine::StaticReset resetPanel([] { state = PanelState{}; });
}  // namespace

SettingsPanel* SettingsPanel::Instance() { return state.instance; }
bool SettingsPanel::IsPanelActive() { return state.isPanelActive; }

void SettingsPanel::Awake() {
    state.instance = this;
    // The backing rectangle is built on screen.
    state.isPanelActive = true;
    for (const SettingsButtonInfo& info : settingsButtonsInfo)
        if (SettingsButtonBase* button = info.SettingsButton()) button->GetGameObject().SetActive(false);
    // LayOut initialises the buttons only afterwards, so AddExtraComponents cannot count on their
    // index or ButtonRect yet.
    if (settingsAnimation) settingsAnimation->Init(this);
    LayOut();
}

void SettingsPanel::OnDisable() { StopAnimation(); }

void SettingsPanel::OnDestroy() {
    // A panel destroyed after another one has awakened must not unregister the newer one.
    if (state.instance == this) state = PanelState{};
}

void SettingsPanel::LayOut() {
    buttonPositions.assign(settingsButtonsInfo.size(), glm::vec2(0.0f));
    float y = yPanelPosition;
    for (std::size_t i = 0; i < settingsButtonsInfo.size(); ++i) {
        SettingsButtonBase* button = settingsButtonsInfo[i].SettingsButton();
        if (!button) {
            engine::Log::Warning(MISSING_BUTTON_LINE);
            continue;
        }
        // Must come before the position is set below, since Init is what finds the rectangle.
        button->Init(static_cast<std::int32_t>(i), this);
        // A skipped option leaves y alone, so the column closes up: from y 0 with elementSpace
        // 100, buttons 0 and 2 land at 0 and -100 when button 1 does not apply.
        if (!button->IsActive()) continue;
        buttonPositions[i] = {xPanelPosition, y};
        if (engine::RectTransform* rect = button->ButtonRect()) rect->SetAnchoredPosition(buttonPositions[i]);
        y -= elementSpace;
    }
}

void SettingsPanel::SettingsButton() {
    if (isAnimationActive) return;
    // The flag follows the column: unfolded after Show, folded after Hide.
    if (!isActiveSettingsButton) {
        Show();
        // Show leaves the flag alone, so it is set here; Hide clears it by itself.
        isActiveSettingsButton = true;
    } else {
        Hide(false);
    }
    SettingsButtonBase::PlayButtonSound();
}

void SettingsPanel::Show() {
    if (settingsAnimation) Animate(settingsAnimation->Show(AnimationDone()));
}

void SettingsPanel::Hide(bool immediately) {
    if (!immediately && settingsAnimation) {
        Animate(settingsAnimation->Hide(AnimationDone()));
    } else {
        // A fold at once also ends a fold or unfold on its way.
        StopAnimation();
        for (auto info = settingsButtonsInfo.rbegin(); info != settingsButtonsInfo.rend(); ++info)
            if (SettingsButtonBase* button = info->SettingsButton()) button->GetGameObject().SetActive(false);
    }
    isActiveSettingsButton = false;
}

std::function<void()> SettingsPanel::AnimationDone() {
    // The callback tests a Ref rather than holding a bare this, because the panel may be gone when
    // it runs.
    engine::Ref<SettingsPanel> self(this);
    return [self] {
        if (self) self->isAnimationActive = false;
    };
}

void SettingsPanel::Animate(engine::Routine routine) {
    StopAnimation();
    // Set after StopAnimation, which clears it, and before StartRoutine, so that a routine
    // finishing at once could still clear it.
    isAnimationActive = true;
    animation_ = StartRoutine(std::move(routine));
}

void SettingsPanel::StopAnimation() {
    if (animation_) StopRoutine(animation_);
    animation_ = {};
    isAnimationActive = false;
}

void SettingsPanel::ShowPanel(bool immediately) {
    if (state.isPanelActive) return;
    state.isPanelActive = true;
    if (state.instance && state.instance->mainRect.rect) state.instance->mainRect.Show(immediately, PANEL_POP_SCALE);
}

void SettingsPanel::HidePanel(bool immediately) {
    if (!state.isPanelActive) return;
    state.isPanelActive = false;
    SettingsPanel* panel = state.instance;
    if (!panel) return;
    panel->Hide(immediately);
    if (panel->mainRect.rect) panel->mainRect.Hide(immediately, PANEL_POP_SCALE, nullptr);
}

}  // namespace Velnora
