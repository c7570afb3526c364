/*
 * Passes a component's requests on to its game object and the engine that owns it, and answers
 * whether the component is enabled or takes part in the frame.
 */
#include "engine/scene/component.h"

#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace engine {

int detail::NextComponentTypeIndex() {
    // Each call uses up a number, starting from 0, so ComponentTypeIndex stores its result in a
    // static.
    static int count = 0;
    return count++;
}

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }

const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) { gameObject_->Owner().SetComponentEnabled(*this, enabled); }

bool Component::IsActiveAndEnabled() const { return Is(Lifecycle::Enabled) && gameObject_->ActiveInHierarchy(); }

bool Component::IsLive() const {
    // Stricter than IsActiveAndEnabled: something marked for destruction still exists until the
    // frame ends but must get no more frame callbacks.
    return Is(Lifecycle::Awoken) && Is(Lifecycle::Enabled) && !Is(Lifecycle::Destroying) &&
           gameObject_->ActiveInHierarchy() && !gameObject_->IsDestroying();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // A component marked for destruction is refused too, and the caller gets a default handle.
    if (!gameObject_->ActiveInHierarchy() || Is(Lifecycle::Destroying)) {
        Log::Warning("Routine couldn't be started because the game object '" + gameObject_->Name() + "' is inactive!");
        return {};
    }
    return gameObject_->Owner().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { gameObject_->Owner().Routines().Stop(handle); }

void Component::StopAllRoutines() { gameObject_->Owner().Routines().StopAll(*this); }

}  // namespace engine
