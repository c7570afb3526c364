/*
 * Drives a sliding switch whose state changes at once while the knob and colours catch up. Init
 * measures the travel and places the knob; SetState tweens it, and SetStateImmediately jumps. Both
 * setters notify listeners before the knob moves.
 */
#include "ui/smart_toggle.h"

#include <string>

#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/scene/game_object.h"

namespace Velnora {
namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

void SmartToggle::Awake() {
    // An Init call made before Awake wins over defaultState.
    if (!isInited) Init(defaultState);
}

void SmartToggle::Init(bool value) {
    movableElementGraphic = movableElement->GetComponent<engine::Graphic>();
    toggleRect = GetComponent<engine::RectTransform>();
    // Half the free width is the travel to either side of the centre: a toggle 100 wide with a
    // knob 40 wide gives 30, so the knob rests at 30 or -30.
    offsetValue = (toggleRect->Rect().width - movableElement->Rect().width) * 0.5f;
    state = value;
    movableElement->SetAnchoredPosition(KnobPosition());
    ApplyColors();
    isInited = true;
}

void SmartToggle::SetStateImmediately(bool value) {
    if (value == state) return;
    KillSlide();
    state = value;
    OnStateChanged.Invoke(state);
    movableElement->SetAnchoredPosition(KnobPosition());
    ApplyColors();
}

void SmartToggle::SetState(bool value) {
    engine::Log::Info(std::string("Toggle. Current state: ") + TrueFalse(state) + "  new state: " + TrueFalse(value));
    // Only a repeat during a slide is dropped; an idle repeat goes on and notifies listeners
    // again.
    if (isBusy && value == state) return;
    // A turn-back during a slide takes over from where the knob is.
    KillSlide();
    // Must follow KillSlide, which clears the flag.
    isBusy = true;
    state = value;
    OnStateChanged.Invoke(state);
    animationTweenCase =
        TweenExtensions::DOAnchoredPosition(*movableElement, glm::vec3(KnobPosition(), 0.0f), SLIDE_DURATION, true)
            .SetEasing(Ease::Type::CubicOut)
            .OnComplete([self = engine::Ref<SmartToggle>(this)] {
                if (!self) return;
                // The colours change only when the slide ends, so a slide killed on its way never
                // applies them.
                self->ApplyColors();
                self->isBusy = false;
            });
}

void SmartToggle::OnPointerDown(engine::PointerEventData&) {}

void SmartToggle::OnPointerUp(engine::PointerEventData&) { Toggle(); }

void SmartToggle::KillSlide() {
    if (!animationTweenCase.IsCompleted()) animationTweenCase.Kill();
    isBusy = false;
}

void SmartToggle::ApplyColors() {
    const engine::Color highlight = state ? activeOnTextColor : activeOffTextColor;
    enableText->SetColor(state ? activeOnTextColor : disabledTextColor);
    disableText->SetColor(state ? disabledTextColor : activeOffTextColor);
    movableElementGraphic->SetColor(highlight);
    if (icon) icon->SetColor(highlight);
}

}  // namespace Velnora
