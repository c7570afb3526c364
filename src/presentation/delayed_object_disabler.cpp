/*
 * Each enable starts a routine that waits `delay` seconds, then deactivates its own object.
 */
#include "presentation/delayed_object_disabler.h"

#include "engine/scene/game_object.h"

void DelayedObjectDisabler::OnEnable() { StartRoutine(DisableLater()); }

engine::Routine DelayedObjectDisabler::DisableLater() {
    co_await engine::WaitSeconds{delay};
    GetGameObject().SetActive(false);
}
