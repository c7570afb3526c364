/*
 * Holds the event queue and the current key and pointer state in one file-wide object. The
 * queueing calls only append, so readers see no change until BeginFrame hands the batch over and
 * Apply is called for each event. BeginFrame has to come first, since it clears the per-frame
 * flags that Apply sets.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>

#include "engine/base/statics.h"

namespace engine {
namespace {
constexpr std::size_t KEY_COUNT = static_cast<std::size_t>(KeyCode::Count);

struct InputState {
    std::vector<InputEvent> queue;
    std::vector<int> heldPointers;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    glm::vec2 mousePosition{0.0f};
    std::array<bool, KEY_COUNT> held{};
    std::array<bool, KEY_COUNT> down{};
    std::array<bool, KEY_COUNT> up{};
};
InputState state;
StaticReset resetInput([] { state = InputState{}; });

void Queue(InputEvent event) { state.queue.push_back(event); }

// Keeps the index inside the arrays: values from Count upwards share the last slot, so Count
// itself (10) gives 9.
std::size_t KeyIndex(KeyCode key) { return std::min(static_cast<std::size_t>(key), KEY_COUNT - 1); }
}  // namespace

void Input::QueuePointerPressed(int pointerId, glm::vec2 position) {
    Queue({InputEvent::Kind::PointerPressed, pointerId, position, KeyCode::None});
}
void Input::QueuePointerMoved(int pointerId, glm::vec2 position) {
    Queue({InputEvent::Kind::PointerMoved, pointerId, position, KeyCode::None});
}
void Input::QueuePointerReleased(int pointerId, glm::vec2 position) {
    Queue({InputEvent::Kind::PointerReleased, pointerId, position, KeyCode::None});
}
void Input::QueueKeyDown(KeyCode key) { Queue({InputEvent::Kind::KeyDown, 0, {}, key}); }
void Input::QueueKeyUp(KeyCode key) { Queue({InputEvent::Kind::KeyUp, 0, {}, key}); }

bool Input::GetMouseButtonDown(int button) { return button == 0 && state.pressedThisFrame; }
bool Input::GetMouseButton(int button) { return button == 0 && !state.heldPointers.empty(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && state.releasedThisFrame; }
glm::vec2 Input::MousePosition() { return state.mousePosition; }
bool Input::GetKeyDown(KeyCode key) { return state.down[KeyIndex(key)]; }
bool Input::GetKey(KeyCode key) { return state.held[KeyIndex(key)]; }
bool Input::GetKeyUp(KeyCode key) { return state.up[KeyIndex(key)]; }
int Input::TouchCount() { return static_cast<int>(state.heldPointers.size()); }

void Input::BeginFrame(std::vector<InputEvent>& events) {
    state.pressedThisFrame = state.releasedThisFrame = false;
    state.down.fill(false);
    state.up.fill(false);
    events.clear();
    // The caller's emptied vector becomes the new queue, so both buffers are reused. Events queued
    // while this batch is handled wait for the next frame.
    std::swap(events, state.queue);
}

void Input::Apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::PointerPressed:
            state.mousePosition = event.position;
            // A tap that starts and ends within one frame sets both this and releasedThisFrame,
            // though its pointer is no longer held afterwards.
            state.pressedThisFrame = true;
            // Listed once even if pressed twice, so TouchCount stays right.
            if (std::find(state.heldPointers.begin(), state.heldPointers.end(), event.pointerId) ==
                state.heldPointers.end())
                state.heldPointers.push_back(event.pointerId);
            break;
        case InputEvent::Kind::PointerMoved: state.mousePosition = event.position; break;
        case InputEvent::Kind::PointerReleased:
            state.mousePosition = event.position;
            state.releasedThisFrame = true;
            std::erase(state.heldPointers, event.pointerId);
            break;
        case InputEvent::Kind::KeyDown:
            // Only a change from up to down counts, so repeated KeyDown events for a held key do
            // not set the flag again. The test must precede the update of held.
            if (!state.held[KeyIndex(event.key)]) state.down[KeyIndex(event.key)] = true;
            state.held[KeyIndex(event.key)] = true;
            break;
        case InputEvent::Kind::KeyUp:
            state.up[KeyIndex(event.key)] = true;
            state.held[KeyIndex(event.key)] = false;
            break;
    }
}

}  // namespace engine
