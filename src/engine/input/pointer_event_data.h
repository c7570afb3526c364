#pragma once
#include <glm/vec2.hpp>

#include "engine/base/object.h"
#include "engine/physics/raycast_result.h"
#include "engine/scene/game_object.h"

namespace engine {

// What every UI event carries (submit carries nothing more).
struct BaseEventData {
    virtual ~BaseEventData() = default;
};

// One pointer (the mouse or a finger) as the UI events see it. Positions are screen pixels with
// the origin at the bottom-left.
struct PointerEventData : BaseEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};             // where the pointer is now
    glm::vec2 delta{0.0f};                // movement since the pointer's previous event
    glm::vec2 pressPosition{0.0f};        // where it went down
    Ref<GameObject> pointerPress;         // the object that took the press (pointer-down or click handler)
    Ref<GameObject> rawPointerPress;      // the element under the pointer at the press
    Ref<GameObject> lastPress;            // the object that took the previous press
    Ref<GameObject> pointerDrag;          // the object that takes the drag events of this press
    RaycastResult pointerPressRaycast;    // what was under the pointer at the press
    RaycastResult pointerCurrentRaycast;  // what is under the pointer now
    bool eligibleForClick = false;        // a release over the pressed object is still a click
    bool dragging = false;                // the drag has begun (the pointer passed the drag threshold)
    bool useDragThreshold = true;
    int clickCount = 0;      // presses on the same object in quick succession
    double clickTime = 0.0;  // unscaled time of the last press

    bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

}  // namespace engine
