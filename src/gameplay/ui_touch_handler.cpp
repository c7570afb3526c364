/*
 * Turns presses, drags and releases into game actions by casting screen rays at one physics layer
 * at a time. A press arms a drag by storing the car and the press point; OnDrag measures from that
 * point and disarms once the swipe is spent, and a release disarms in any case. The two switches
 * are static, so other code can set them without holding the handler, while the drag belongs to
 * the component.
 */
#include "gameplay/ui_touch_handler.h"

#include <glm/geometric.hpp>

#include "engine/base/statics.h"
#include "engine/input/event_handlers.h"
#include "engine/input/execute_events.h"
#include "engine/input/pointer_event_data.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/movable_controller.h"
#include "gameplay/scene_contract.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_prop.h"
#include "presentation/tutorial_controller.h"
#include "presentation/ui_controller.h"

namespace {

bool enabled = false;
bool canReplay = false;

engine::StaticReset resetUITouchHandler([] {
    enabled = false;
    canReplay = false;
});

// The screen rays start at the game's camera.
engine::Camera* RayCamera() {
    engine::Camera* camera = CameraController::MainCamera();
    return camera ? camera : engine::Camera::Main();
}

bool CastScreenRay(glm::vec2 screenPoint, float length, int layerMask, engine::RaycastHit& hit) {
    engine::Camera* camera = RayCamera();
    if (!camera) return false;
    return engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), length, layerMask, hit);
}

// Leaving the win screen: the level's coins are credited and the next level comes. Touch goes off
// at once: the next level arrives only with the interstitial's answer, and a second tap before
// then would credit the coins again and skip a level.
void LeaveWinScreen() {
    UITouchHandler::SetEnabled(false);
    // Without an environment no coins are collected, but the turn count and the level still
    // advance.
    if (EnvironmentController* environment = LevelController::Environment()) environment->CollectCoins();
    GameController::SetTurnsAfterRewardVideo(GameController::TurnsAfterRewardVideo() + 1);
    GameController::NextLevel(true);
}

}  // namespace

bool UITouchHandler::Enabled() { return enabled; }
void UITouchHandler::SetEnabled(bool value) { enabled = value; }
bool UITouchHandler::CanReplay() { return canReplay; }
void UITouchHandler::SetCanReplay(bool value) { canReplay = value; }

// The switches outlive the component, so a new handler clears what the previous one left; presses
// then do nothing until SetEnabled(true).
void UITouchHandler::Awake() {
    enabled = false;
    canReplay = false;
}

void UITouchHandler::OnPointerDown(engine::PointerEventData& eventData) {
    if (!enabled) return;
    engine::RaycastHit hit;
    if (GameController::WinStage()) {
        if (CastScreenRay(eventData.position, engine::Physics::MAX_RAY_DISTANCE,
                          SceneContract::WORLD_SPACE_BUTTONS_LAYER_MASK, hit) &&
            hit.gameObject->CompareTag(SceneContract::WORLD_SPACE_BUTTON_TAG)) {
            // The press is spent on the button and must not also leave the win screen; an object
            // on this layer without the tag does not count as a button.
            engine::BaseEventData submit;
            engine::ExecuteEvents::Execute(hit.gameObject, submit, &engine::ISubmitHandler::OnSubmit);
            return;
        }
        LeaveWinScreen();
    }
    // The press is not used up by starting the game: it goes on to the car test, so one touch can
    // start the game and arm a drag.
    if (GameController::StartStage()) GameController::StartGame();

    if (!CastScreenRay(eventData.position, CARS_RAY_LENGTH, SceneContract::CARS_LAYER_MASK, hit)) return;
    auto* movable = hit.gameObject->GetComponent<MovableController>();
    if (!movable || !movable->IsInteractable()) return;
    isMouseDown = true;
    dragData.Movable = movable;
    dragData.PressPosition = eventData.position;
}

void UITouchHandler::OnDrag(engine::PointerEventData& eventData) {
    if (!isMouseDown) return;
    // This points from the finger back to the press: pressed at (300, 200) and now at (360, 200),
    // it is (-60, 0), long enough to count. TryMove and Approve both receive it in this reversed
    // sense.
    const glm::vec2 delta = dragData.PressPosition - eventData.position;
    if (!(glm::length(delta) > SWIPE_THRESHOLD)) return;
    MovableController* movable = dragData.Movable.Get();
    if (!movable) {
        // The car went away under the finger (the level was rebuilt).
        isMouseDown = false;
        return;
    }
    if (!TutorialController::Active()) {
        movable->TryMove(delta);
        canReplay = true;
        UIController::SetReplayButtonVisibility(true);
        // One press gives at most one move, even if the finger keeps sliding; the next needs a new
        // press.
        isMouseDown = false;
        return;
    }
    // Only the step's car counts: the previous step's car stays touchable while the pointer fades.
    if (movable == TutorialController::CurrentStepCar() && TutorialController::Approve(delta)) {
        movable->TryMove(delta);
        // Disarmed only on an approved swipe: after a wrong one the same press stays armed, and
        // the finger can still reach the right direction without lifting.
        isMouseDown = false;
        TutorialController::NextStep();
    }
}

void UITouchHandler::OnPointerUp(engine::PointerEventData& eventData) {
    // Cleared before the ray test, whose early return would otherwise leave the drag armed.
    isMouseDown = false;
    engine::RaycastHit hit;
    if (!CastScreenRay(eventData.position, PROPS_RAY_LENGTH, SceneContract::PROPS_LAYER_MASK, hit)) return;
    if (auto* prop = hit.gameObject->GetComponent<EnvironmentProp>()) prop->Tap();
}
