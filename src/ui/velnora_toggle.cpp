/*
 * Keeps a boolean and its picture in step: a click goes through SetValue, and clickOnly decides
 * which of the two methods notifies, so listeners hear a click once.
 */
#include "ui/velnora_toggle.h"

#include "engine/scene/game_object.h"

namespace Velnora {

void VelnoraToggle::Awake() {
    image = GetComponent<engine::Image>();
    ShowPicture();
}

void VelnoraToggle::SetValue(bool newValue) {
    value = newValue;
    if (!clickOnly) onValueChange.Invoke(value);
    ShowPicture();
}

void VelnoraToggle::OnPointerClick(engine::PointerEventData&) {
    if (!interactable) return;
    SetValue(!value);
    if (clickOnly) onValueChange.Invoke(value);
}

void VelnoraToggle::ShowPicture() {
    if (image) image->SetSpriteName(value ? trueSprite : falseSprite);
}

}  // namespace Velnora
