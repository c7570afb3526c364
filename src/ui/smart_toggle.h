#pragma once
#include <memory>

#include "core/tween_case.h"
#include "engine/base/color.h"
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {

// A sliding on/off switch: the knob sits right when on and left when off, and the "on" and "off"
// labels, the knob and the optional icon take the colours of the state. Releasing a finger on it
// flips it.
class SmartToggle : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    static constexpr float SLIDE_DURATION = 0.1f;  // unscaled seconds

    bool defaultState = false;
    engine::Ref<engine::RectTransform> movableElement;
    engine::Ref<engine::Graphic> movableElementGraphic;
    engine::Ref<engine::Text> enableText;
    engine::Ref<engine::Text> disableText;
    engine::Color activeOnTextColor = engine::Color::White();
    engine::Color activeOffTextColor = engine::Color::White();
    engine::Color disabledTextColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<engine::Graphic> icon;
    engine::Event<bool> OnStateChanged;

    bool state = false;
    engine::Ref<engine::RectTransform> toggleRect;
    float offsetValue = 0.0f;
    bool isBusy = false;
    TweenHandle<> animationTweenCase;
    bool isInited = false;

    bool State() const { return state; }

    // Places the knob and colours the labels for `value`, without telling anyone.
    void Init(bool value);
    void SetStateImmediately(bool value);
    // Slides the knob to `value`; asking again for the state it has while idle slides it in place.
    void SetState(bool value);
    void Toggle() { SetState(!state); }

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    glm::vec2 KnobPosition() const { return {state ? offsetValue : -offsetValue, 0.0f}; }
    void KillSlide();
    void ApplyColors();
};

}  // namespace Velnora
