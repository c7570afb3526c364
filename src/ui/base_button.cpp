/*
 * Turns a press and its release into a scale tween or animator triggers, and lets the click follow
 * the release. The press records which object is under the pointer; the release compares against
 * it and then runs OnClick, which animates and defers the callback. One tween handle serves both
 * directions, so a tween still running is completed before the next one starts.
 */
#include "ui/base_button.h"

#include <stdexcept>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/input/pointer_event_data.h"

namespace Velnora {
namespace {

// What identifies the element under the pointer from press to release.
std::size_t HashOf(const engine::RaycastResult& hit) { return std::hash<engine::GameObject*>{}(hit.gameObject.Get()); }

}  // namespace

// Throws before anything is changed, so a failed call leaves the flag and the colours as they
// were.
void BaseButton::SetInteractable(bool value) {
    if (!graphic || !canvasGroup) throw std::logic_error("BaseButton: graphic and canvasGroup must be set");
    interactable = value;
    graphic->SetColor(value ? normalColor : disabledColor);
    canvasGroup->SetAlpha(value ? 1.0f : disabledColor.a);
}

bool BaseButton::EnableAnimator() const { return animator && animator->Enabled(); }

void BaseButton::SetEnableAnimator(bool value) {
    engine::Log::Info(std::string("Enable property: ") + (value ? "True" : "False"));
    if (animator) animator->SetEnabled(value);
}

// The trigger names are hashed once here, and only in Animator mode: a mode or name changed later
// leaves the ids as they are.
void BaseButton::Awake() {
    if (animationType == AnimationType::Animator) {
        pointerDownTriggerParameter = engine::Animator::StringToHash(pointerDownTrigger);
        pointerUpTriggerParameter = engine::Animator::StringToHash(pointerUpTrigger);
    }
}

void BaseButton::OnPointerDown(engine::PointerEventData& eventData) {
    // Recorded even while the button is disabled, since OnPointerUp compares against it without
    // looking at interactable.
    lastPointerDownObjectHash = HashOf(eventData.pointerCurrentRaycast);
    CompleteRunningTween();
    if (!interactable) return;
    if (animationType == AnimationType::Tween) {
        tween = TweenExtensions::DOScale(graphic->GetTransform(), PRESSED_SCALE, PRESS_DURATION, true)
                    .SetEasing(Ease::Type::QuadOut);
    } else if (animator) {
        animator->SetTrigger(pointerDownTriggerParameter);
    }
}

void BaseButton::OnPointerUp(engine::PointerEventData& eventData) {
    isClickCanceled = !eventData.pointerCurrentRaycast.IsValid() ||
                      HashOf(eventData.pointerCurrentRaycast) != lastPointerDownObjectHash;
    // No callback is passed here, so by itself a release only animates; an override of OnClick can
    // supply one.
    OnClick(nullptr);
}

void BaseButton::OnClick(std::function<void()> callback) {
    CompleteRunningTween();
    if (!interactable) return;
    // Whether the click is cancelled is read when the release animation ends: a press released
    // away from the button before then cancels it. The button may be gone by then.
    auto click = [self = engine::Ref<BaseButton>(this), callback = std::move(callback)] {
        if (self && !self->isClickCanceled && callback) callback();
    };
    if (animationType == AnimationType::Tween) {
        tween = TweenExtensions::DOScale(graphic->GetTransform(), 1.0f, PRESS_DURATION, true)
                    .SetEasing(Ease::Type::QuadIn)
                    .OnComplete(std::move(click));
    } else {
        if (animator) animator->SetTrigger(pointerUpTriggerParameter);
        // Scheduled with or without an animator, so the click still comes. The call isn't kept in
        // tween, so CompleteRunningTween doesn't touch it.
        Tween::DelayedCall(ANIMATOR_CLICK_DELAY, std::move(click));
    }
}

void BaseButton::CompleteRunningTween() {
    if (tween.IsActive() && !tween.IsCompleted()) tween.Complete();
}

}  // namespace Velnora
