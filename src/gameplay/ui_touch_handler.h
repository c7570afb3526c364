#pragma once
#include <glm/vec2.hpp>

#include "engine/base/object.h"
#include "engine/input/event_handlers.h"
#include "engine/scene/component.h"

class MovableController;

// Turns touches on the playing field into game actions. It sits on the full-screen, invisible
// touch surface behind the HUD: a press on a car arms a drag and a drag longer than
// SWIPE_THRESHOLD pixels moves that car; the first tap of the start screen starts the game; a tap
// on the win screen presses a button standing in the scene or goes on to the next level; a
// release over a tappable decoration lets it react.
class UITouchHandler : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    // A drag must be longer than this (pixels) to move the car.
    static constexpr float SWIPE_THRESHOLD = 50.0f;

    static constexpr float CARS_RAY_LENGTH = 200.0f;
    static constexpr float PROPS_RAY_LENGTH = 200.0f;

    // The car a press landed on and where the press was (screen pixels).
    struct DragData {
        engine::Ref<MovableController> Movable;
        glm::vec2 PressPosition{0.0f};
    };

    // Presses are ignored while false.
    static bool Enabled();
    static void SetEnabled(bool value);
    // The replay button only works once a car has been moved in this level.
    static bool CanReplay();
    static void SetCanReplay(bool value);

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // A drag on a car is armed.
    bool IsMouseDown() const { return isMouseDown; }

protected:
    void Awake() override;

private:
    bool isMouseDown = false;
    DragData dragData;
};
