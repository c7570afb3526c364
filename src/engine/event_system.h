#pragma once

namespace engine {

// Turns the frame's queued pointer and key input into events for UI elements and the game
// (one per engine; the engine runs it at the start of every frame).
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void ProcessInput();
};

}  // namespace engine
