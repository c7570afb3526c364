#pragma once
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

// The keys the game and its developer tools read; Escape is the back key.
enum class KeyCode { None, Escape, Return, Space, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow, Count };

// One thing the player did, as the platform (or a headless script) reports it. Positions are
// screen pixels with the origin at the bottom-left.
struct InputEvent {
    enum class Kind { PointerPressed, PointerMoved, PointerReleased, KeyDown, KeyUp };
    Kind kind = Kind::PointerMoved;
    int pointerId = 0;
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
};

// The input queue and this frame's input state. The platform backend or the headless driver
// queues events at any time; at the start of every frame the event system takes them in order,
// applies each one to the state below and turns the pointer events into UI events. The mouse is
// pointer MOUSE_POINTER_ID, touches are 0 and up; every pointer also counts as mouse button 0.
// A new engine starts with an empty queue and nothing held.
class Input {
public:
    static constexpr int MOUSE_POINTER_ID = -1;

    static void QueuePointerPressed(int pointerId, glm::vec2 position);
    static void QueuePointerMoved(int pointerId, glm::vec2 position);
    static void QueuePointerReleased(int pointerId, glm::vec2 position);
    static void QueueKeyDown(KeyCode key);
    static void QueueKeyUp(KeyCode key);

    // Button 0 pressed this frame, held now, released this frame (other buttons are never down).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // Where the last pointer event was.
    static glm::vec2 MousePosition();
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // Pointers held down now.
    static int TouchCount();

    // Starts a frame: clears the per-frame flags and moves the queued events into `events`.
    static void BeginFrame(std::vector<InputEvent>& events);
    // Applies one event to the state.
    static void Apply(const InputEvent& event);
};

}  // namespace engine
