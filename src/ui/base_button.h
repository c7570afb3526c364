#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "core/tween_case.h"
#include "engine/base/color.h"
#include "engine/base/object.h"
#include "engine/input/event_handlers.h"
#include "engine/render/animator.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace Velnora {

// A pressable control: the graphic squashes while the finger is down (by tween or through an
// animator) and springs back on release, and the click comes after the release animation unless
// the finger was lifted away from where it went down. The concrete buttons supply the click.
class BaseButton : public engine::Component, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    enum class AnimationType { Tween = 0, Animator = 1 };

    static constexpr float PRESSED_SCALE = 0.9f;
    static constexpr float PRESS_DURATION = 0.04f;         // squash and release, unscaled seconds
    static constexpr float ANIMATOR_CLICK_DELAY = 0.075f;  // scaled seconds after the release trigger

    bool interactable = true;
    engine::Color normalColor = engine::Color::White();
    engine::Color disabledColor{1.0f, 1.0f, 1.0f, 0.5f};
    engine::Ref<engine::Graphic> graphic;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    AnimationType animationType = AnimationType::Tween;
    engine::Ref<engine::Animator> animator;
    std::string pointerDownTrigger = "PointerDown";
    std::string pointerUpTrigger = "PointerUp";

    TweenHandle<> tween;
    bool isClickCanceled = false;
    int pointerDownTriggerParameter = 0;
    int pointerUpTriggerParameter = 0;
    std::size_t lastPointerDownObjectHash = 0;

    bool Interactable() const { return interactable; }
    // Recolours the graphic and fades the group: normal and opaque, or the disabled colour and its
    // alpha. Needs both graphic and canvasGroup.
    void SetInteractable(bool value);
    bool EnableAnimator() const;
    void SetEnableAnimator(bool value);
    // Applies the current Interactable again (after its field was changed directly).
    void OnInteractableChange() { SetInteractable(interactable); }

    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    // The release animation, then `callback` unless the click was cancelled.
    virtual void OnClick(std::function<void()> callback);

protected:
    void Awake() override;

private:
    void CompleteRunningTween();
};

}  // namespace Velnora
