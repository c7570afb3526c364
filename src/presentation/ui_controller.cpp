/*
 * Gives static access to one live controller's curtain and HUD. Start publishes the controller in
 * a shared pointer that the static calls go through, so until then the getters return null and the
 * HUD setters do nothing. Fades change the curtain image's alpha, and its canvas is enabled before
 * a fade and disabled once the image is clear.
 */
#include "presentation/ui_controller.h"

#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "presentation/game_ui_controller.h"

UIController* UIController::instance = nullptr;
float UIController::safeAreaTopOffset = -1.0f;

namespace {
// Puts both statics back to their initial values, so the next SafeAreaTopOffset call measures
// again.
engine::StaticReset resetUIController([] {
    UIController::instance = nullptr;
    UIController::safeAreaTopOffset = -1.0f;
});
}  // namespace

void UIController::Start() {
    instance = this;
    BlackFadeOut();
}

void UIController::OnDestroy() {
    // A newer controller may have started before this one is destroyed, and its pointer must
    // survive.
    if (instance == this) instance = nullptr;
}

void UIController::BlackFadeOut() {
    if (!blackFadePanel || !blackFadeCanvas) return;
    blackFadeCanvas->SetEnabled(true);
    blackFadePanel->SetColor(engine::Color::Black());
    engine::Ref<engine::Canvas> canvas(blackFadeCanvas);
    Velnora::TweenExtensions::DOFade(*blackFadePanel, 0.0f, OPENING_FADE_DURATION).OnComplete([canvas] {
        if (canvas) canvas->SetEnabled(false);
    });
}

engine::Image* UIController::BlackFadePanel() { return instance ? instance->blackFadePanel : nullptr; }

engine::Canvas* UIController::BlackFadeCanvas() { return instance ? instance->blackFadeCanvas : nullptr; }

GameUIController* UIController::GameUI() { return instance ? instance->gameUI : nullptr; }

float UIController::SafeAreaTopOffset() {
    // -1 marks a value not yet measured; the result is kept for later calls. A screen 2400 pixels
    // high with a safe area of 2300 gives 100.
    if (safeAreaTopOffset == -1.0f)
        safeAreaTopOffset = static_cast<float>(engine::Screen::Height()) - engine::Screen::SafeArea().height;
    return safeAreaTopOffset;
}

void UIController::SetLevel(int level) {
    if (GameUIController* hud = GameUI()) hud->SetLevelText(level);
}

void UIController::SetCoinsAmount(int coinsAmount) {
    if (GameUIController* hud = GameUI()) hud->SetCoinsAmount(coinsAmount);
}

void UIController::SetReplayButtonVisibility(bool isShown) {
    if (GameUIController* hud = GameUI()) hud->SetReplayButtonVisibility(isShown);
}

void UIController::SetSkipButtonVisibility(bool isShown) {
    if (GameUIController* hud = GameUI()) hud->SetSkipButtonVisibility(isShown);
}

void UIController::DoHidden(SimpleCallback action) {
    if (!action) throw std::invalid_argument("UIController::DoHidden: no action");
    engine::Image* panel = BlackFadePanel();
    engine::Canvas* canvas = BlackFadeCanvas();
    // Without a curtain the action still runs, before DoHidden returns; otherwise it waits for the
    // first fade to end.
    if (!panel || !canvas) {
        action();
        return;
    }
    canvas->SetEnabled(true);
    engine::Ref<engine::Image> panelRef(panel);
    engine::Ref<engine::Canvas> canvasRef(canvas);
    Velnora::TweenExtensions::DOFade(*panel, 1.0f, HIDDEN_FADE_DURATION).OnComplete([panelRef, canvasRef, action] {
        // The action may destroy the curtain, so panelRef is tested after it, and canvasRef when
        // the second fade ends.
        action();
        if (!panelRef) return;
        Velnora::TweenExtensions::DOFade(*panelRef, 0.0f, HIDDEN_FADE_DURATION).OnComplete([canvasRef] {
            if (canvasRef) canvasRef->SetEnabled(false);
        });
    });
}
