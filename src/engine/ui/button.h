#pragma once
#include "engine/base/event.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

namespace engine {

// A clickable UI control: a click (press and release over it) or a submit raises OnClick while
// the button and the canvas groups above it are interactable.
class Button : public Component, public IPointerClickHandler, public ISubmitHandler {
public:
    Event<>& OnClick() { return onClick_; }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable itself and allowed by its canvas groups.
    bool IsInteractable() const;

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

private:
    void Press();

    Event<> onClick_;
    bool interactable_ = true;
};

}  // namespace engine
