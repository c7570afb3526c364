/*
 * Defines an event system whose input step does nothing.
 */
#include "engine/event_system.h"

namespace engine {

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;
void EventSystem::ProcessInput() {}

}  // namespace engine
