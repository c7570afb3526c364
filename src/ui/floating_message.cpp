/*
 * Plays one message as a chain of tweens: Show resets the window and starts Pop, whose end starts
 * Settle, then Hold, then FadeOut, which switches the window off. animationTweenCase holds the
 * running stage, so KillAnimation breaks the chain there and a new message or a tap can take over.
 * Init has to come before ShowMessage, which otherwise only logs. At a multiplier of 1 a message
 * takes 0.2 + 0.05 + 0.4 + 0.5 = 1.15 seconds.
 */
#include "ui/floating_message.h"

#include <functional>

#include "core/core_extensions.h"
#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/game_object.h"

namespace Velnora {
namespace {

FloatingMessage* floatingMessage = nullptr;
engine::StaticReset resetFloatingMessage([] { floatingMessage = nullptr; });

// Passes taps on the message's text to the toast.
class PanelClickListener final : public engine::Component, public engine::IPointerClickHandler {
public:
    std::function<void()> onClick;
    void OnPointerClick(engine::PointerEventData&) override {
        if (onClick) onClick();
    }
};

constexpr float POP_SCALE = 1.1f;
constexpr float POP_DURATION = 0.2f;
constexpr float SETTLE_DURATION = 0.05f;
constexpr float HOLD_DURATION = 0.4f;
constexpr float FADE_DURATION = 0.5f;
constexpr float DISMISS_DURATION = 0.3f;

}  // namespace

FloatingMessage* FloatingMessage::Instance() { return floatingMessage; }

void FloatingMessage::Init() {
    floatingMessage = this;
    CoreExtensions::GetOrSetComponent<PanelClickListener>(floatingText->GetGameObject())->onClick =
        [self = engine::Ref<FloatingMessage>(this)] {
            if (self) self->OnPanelClick();
        };
}

void FloatingMessage::OnDestroy() {
    // The stages' callbacks hold a plain this, so the running one must be stopped before the toast
    // goes.
    KillAnimation();
    if (floatingMessage == this) floatingMessage = nullptr;
}

void FloatingMessage::ShowMessage(const std::string& message, float timeMultiplier) {
    if (!floatingMessage) {
        engine::Log::Info("[Floating Message]: " + message);
        engine::Log::Error(
            "[Floating Message]: ShowMessage() method has called, but module isn't initialized! Add Floating Message "
            "module to Project Init Settings.");
        return;
    }
    floatingMessage->Show(message, timeMultiplier);
}

void FloatingMessage::Show(const std::string& message, float m) {
    KillAnimation();
    floatingText->SetText(message);
    // The fit runs a frame later and reads the text set by then, so after two messages in one
    // frame the panel fits the second.
    Tween::NextFrame(
        [self = engine::Ref<FloatingMessage>(this)] {
            if (self) self->FitPanel();
        },
        1, true);

    SetWindowActive(true);
    // Undoes what a killed stage may have left behind, such as a half-faded alpha or a scale near
    // 1.1.
    windowRect->GetTransform().SetLocalScale(glm::vec3(0.0f));
    windowCanvasGroup->SetAlpha(1.0f);
    Pop(m);
}

void FloatingMessage::Pop(float m) {
    animationTweenCase = TweenExtensions::DOScale(windowRect->GetTransform(), POP_SCALE, POP_DURATION * m, true)
                             .SetEasing(Ease::Type::CircOut)
                             .OnComplete([this, m] { Settle(m); });
}

void FloatingMessage::Settle(float m) {
    animationTweenCase =
        TweenExtensions::DOScale(windowRect->GetTransform(), 1.0f, SETTLE_DURATION * m, true).OnComplete([this, m] {
            Hold(m);
        });
}

// With m = 2 the hold is 0.8 seconds and the fade 1.0. An empty handle isn't stored, as it would
// replace the fade's and KillAnimation could no longer stop it.
void FloatingMessage::Hold(float m) {
    // Without a hold the fade starts at once and is already the running stage.
    if (auto hold = Tween::DelayedCall(
            HOLD_DURATION * m, [this, m] { FadeOut(FADE_DURATION * m); }, true))
        animationTweenCase = hold;
}

// The dismissal ignores the message's multiplier, and the scale stays where the killed stage left
// it.
void FloatingMessage::OnPanelClick() {
    KillAnimation();
    FadeOut(DISMISS_DURATION);
}

void FloatingMessage::FadeOut(float duration) {
    animationTweenCase = TweenExtensions::DOFade(*windowCanvasGroup, 0.0f, duration, true)
                             .SetEasing(Ease::Type::CircOut)
                             .OnComplete([this] { SetWindowActive(false); });
}

// The text sizes itself to what it says, and the panel frames it with the padding around.
void FloatingMessage::FitPanel() {
    engine::RectTransform* textRect = floatingText->GetRectTransform();
    engine::RectTransform* panelRect = panelImage->GetRectTransform();
    textRect->SetSizeDelta({floatingText->PreferredWidth(), floatingText->PreferredHeight()});
    panelRect->SetAnchoredPosition(textRect->AnchoredPosition());
    // The padding is the total per axis: with the default, a 200 x 40 text gives the panel 230 x
    // 65.
    panelRect->SetSizeDelta(textRect->Rect().Size() + panelPadding);
}

void FloatingMessage::KillAnimation() {
    if (!animationTweenCase.IsCompleted()) animationTweenCase.Kill();
}

}  // namespace Velnora
