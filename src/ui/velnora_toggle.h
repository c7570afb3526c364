#pragma once
#include <string>

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

namespace Velnora {

// The handlers of a picture switch's value.
using VelnoraToggleEvent = engine::Event<bool>;

// A two-picture switch: a click flips it. Listeners hear every change of Value, or, with
// clickOnly, only the changes the player makes by clicking.
class VelnoraToggle : public engine::Component, public engine::IPointerClickHandler {
public:
    bool value = true;
    bool interactable = true;
    std::string trueSprite;
    std::string falseSprite;
    bool clickOnly = false;
    VelnoraToggleEvent onValueChange;
    engine::Ref<engine::Image> image;

    bool Value() const { return value; }
    void SetValue(bool newValue);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool newValue) { interactable = newValue; }

    void OnPointerClick(engine::PointerEventData& eventData) override;

protected:
    void Awake() override;

private:
    void ShowPicture();
};

}  // namespace Velnora
