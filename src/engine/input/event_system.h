#pragma once
#include <glm/vec2.hpp>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/pointer_event_data.h"
#include "engine/physics/raycast_result.h"

namespace engine {

class Canvas;

// Turns the frame's queued pointer and key input into events for UI elements and the game
// (one per engine; the engine runs it at the start of every frame).
//
// Every pointer event raycasts the UI at the pointer: overlay canvases from the highest sorting
// order down, inside a canvas the element drawn last first; then world-space canvases through the
// main camera. Only active, enabled graphics that are raycast targets count, inside their
// rectangle and not below a canvas group that lets rays through. Then, per pointer:
//   press    pointer down to the first handler from the element hit upwards, which becomes the
//            pressed object (without one, the first click handler from there upwards does)
//   move     once the pointer is PixelDragThreshold pixels or more from the press: begin drag, then
//            drag on every move, to the first drag handler from the pressed element upwards (a drag
//            taken by another object than the pressed one ends the press: pointer up, no click)
//   release  pointer up to the pressed object; click to it when the element now under the pointer
//            leads to the same click handler; end drag when a drag began
// A release away from the pointer's last position is first handled as a move there.
class EventSystem {
public:
    static constexpr int DEFAULT_DRAG_THRESHOLD = 10;  // pixels
    static constexpr double DOUBLE_CLICK_TIME = 0.3;   // seconds between presses that count together

    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current engine's event system.
    static EventSystem& Current();

    int PixelDragThreshold() const { return pixelDragThreshold_; }
    void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

    void ProcessInput();

    // Every UI element under the screen point, top-most first.
    void RaycastAll(glm::vec2 screenPoint, std::vector<RaycastResult>& results);
    std::vector<RaycastResult> RaycastAll(glm::vec2 screenPoint);
    // The pointer's last position is over a UI element (a touch only while it is down).
    bool IsPointerOverGameObject(int pointerId) const;
    // Any pointer is.
    bool IsPointerOverGameObject() const;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        // A lifted finger is no longer anywhere; the mouse stays where it is.
        bool IsOverGameObject() const {
            return (pressed || data.pointerId == Input::MOUSE_POINTER_ID) && data.pointerCurrentRaycast.IsValid();
        }
    };
    // The hits of one world-space canvas inside worldHits_.
    struct CanvasHits {
        std::size_t begin, end;
        int sortingOrder;
        float distance;
    };

    Pointer& FindOrAddPointer(int pointerId);
    RaycastResult TopHit(glm::vec2 screenPoint);
    void Press(Pointer& pointer, glm::vec2 position);
    void Move(Pointer& pointer, glm::vec2 position);
    void Release(Pointer& pointer, glm::vec2 position);
    bool PastDragThreshold(const PointerEventData& data) const;

    int pixelDragThreshold_ = DEFAULT_DRAG_THRESHOLD;
    std::vector<Pointer> pointers_;
    // Buffers kept from raycast to raycast.
    std::vector<InputEvent> frameEvents_;
    std::vector<RaycastResult> hits_;
    std::vector<RaycastResult> worldHits_;
    std::vector<CanvasHits> worldCanvases_;
    std::vector<Canvas*> canvases_;
};

}  // namespace engine
