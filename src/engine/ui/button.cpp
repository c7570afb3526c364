/*
 * Funnels clicks and submits through Press, which tests the button and its canvas groups at that
 * moment, so no interactable state is cached.
 */
#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::InheritedState(GetGameObject()).interactable;
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Press() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick_.Invoke();
}

}  // namespace engine
