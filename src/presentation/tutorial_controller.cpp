/*
 * Leads the player through a list of swipes held in file-level state, which the static methods
 * read and change. Init looks up the level's tutorial, binds each step to a car and starts the
 * first; Approve judges a swipe against the current step, and NextStep moves on or ends the
 * tutorial. One routine loops the pointer over the current car, with its latest tween in
 * pointerCase. The cars must be on the field before Init, since steps find them by index.
 */
#include "presentation/tutorial_controller.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/tween.h"
#include "core/tween_extensions.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/movable_controller.h"
#include "presentation/camera_controller.h"
#include "presentation/ui_controller.h"

namespace {

using Direction = TutorialInfo::SwipeDirection;

TutorialController* instance = nullptr;
std::vector<TutorialController::TutorialStep> steps;
// Points into the database's own list, so it is valid only while that asset lives and the list is
// unchanged.
const TutorialInfo* tutorial = nullptr;
bool active = false;
std::int32_t currentStepId = -1;
Velnora::TweenHandle<> pointerCase;

engine::StaticReset resetTutorialController([] {
    instance = nullptr;
    steps.clear();
    tutorial = nullptr;
    active = false;
    currentStepId = -1;
    pointerCase = nullptr;
});

// The step being played; nullptr when there is none.
const TutorialController::TutorialStep* CurrentStep() {
    if (currentStepId < 0 || currentStepId >= static_cast<std::int32_t>(steps.size())) return nullptr;
    return &steps[static_cast<std::size_t>(currentStepId)];
}

engine::Camera* ViewCamera() {
    engine::Camera* camera = CameraController::MainCamera();
    return camera ? camera : engine::Camera::Main();
}

void KillPointerCase() {
    pointerCase.Kill();
    pointerCase = nullptr;
}

// Ends the pointer loop of the step that was running.
void StopPointer() {
    // Both have to end: a routine left running would start its next tween after this one is
    // killed.
    if (instance) instance->StopAllRoutines();
    KillPointerCase();
}

// Fades the pointer out, then runs `then` (at once when there is no pointer to fade).
void FadePointerOut(Velnora::TweenCallback then) {
    engine::Image* pointer = TutorialController::PointerImage();
    if (!pointer) {
        then();
        return;
    }
    pointerCase = Velnora::TweenExtensions::DOFade(*pointer, 0.0f, TutorialController::POINTER_FADE_DURATION);
    pointerCase.OnComplete(std::move(then));
}

}  // namespace

TutorialController* TutorialController::Instance() { return instance; }
TutorialDatabase* TutorialController::Database() { return instance ? instance->database.get() : nullptr; }
engine::Canvas* TutorialController::TutorialCanvas() { return instance ? instance->tutorialCanvas.Get() : nullptr; }
engine::RectTransform* TutorialController::TutorialCanvasRect() {
    return instance ? instance->tutorialCanvasRect.Get() : nullptr;
}
engine::Image* TutorialController::PointerImage() { return instance ? instance->pointerImage.Get() : nullptr; }

bool TutorialController::Active() { return active; }
std::int32_t TutorialController::CurrentStepId() { return currentStepId; }
const std::vector<TutorialController::TutorialStep>& TutorialController::Steps() { return steps; }
const TutorialInfo* TutorialController::Tutorial() { return tutorial; }
Velnora::TweenHandle<> TutorialController::PointerCase() { return pointerCase; }

void TutorialController::Awake() {
    instance = this;
    currentStepId = -1;
    steps.clear();
}

void TutorialController::OnDestroy() {
    // A newer controller may have taken over in Awake; the shared state is then in its use and
    // must stay.
    if (instance != this) return;
    // The running tutorial belongs to this controller's asset.
    KillPointerCase();
    instance = nullptr;
    tutorial = nullptr;
    active = false;
    steps.clear();
    currentStepId = -1;
}

void TutorialController::Init(const Velnora::Level& level) {
    // A new level (or the same one again) starts from scratch: the old pointer loop ends here.
    StopPointer();
    TutorialDatabase* database = Database();
    tutorial = database ? database->GetTutorial(&level) : nullptr;
    steps.clear();
    currentStepId = -1;
    // A tutorial with a missing car counts as none: active becomes false, the canvas is switched
    // off and the interactables are reset.
    if (tutorial && !ResolveSteps(*tutorial)) tutorial = nullptr;
    active = tutorial != nullptr;
    if (engine::Canvas* canvas = TutorialCanvas()) canvas->SetEnabled(active);
    if (!active) {
        LevelObjectsSpawner::ResetInteractables();
        return;
    }
    currentStepId = 0;
    SetInteractables();
    HideHudButtons();
}

bool TutorialController::ResolveSteps(const TutorialInfo& info) {
    for (const TutorialInfo::TutorialStep& step : info.steps) {
        if (step.CarId() >= LevelObjectsSpawner::MovablesCount()) {
            // Without its car the step could never be done and every car would stay greyed out.
            engine::Log::Error("[Tutorial]: there is no car " + std::to_string(step.CarId()) +
                               " on the field; the tutorial is skipped");
            steps.clear();
            return false;
        }
        steps.push_back({LevelObjectsSpawner::GetCar(step.CarId()), step.Direction()});
    }
    return true;
}

MovableController* TutorialController::CurrentStepCar() {
    const TutorialStep* step = active ? CurrentStep() : nullptr;
    return step ? step->movable.Get() : nullptr;
}

void TutorialController::HideHudButtons() {
    UIController::SetReplayButtonVisibility(false);
    UIController::SetSkipButtonVisibility(false);
}

void TutorialController::SetInteractables() {
    const TutorialStep* step = CurrentStep();
    if (!step) return;
    LevelObjectsSpawner::SetInteractables(step->movable.Get());
    if (instance) instance->StartRoutine(PointerAnimation());
}

engine::Routine TutorialController::PointerAnimation() {
    if (!CurrentStep()) co_return;
    const TutorialStep step = *CurrentStep();
    engine::Camera* camera = ViewCamera();
    engine::Image* pointer = PointerImage();
    if (!step.movable || !camera || !pointer) co_return;
    auto* pointerRect = pointer->GetComponent<engine::RectTransform>();
    if (!pointerRect) co_return;

    // Both ends are taken one unit above the car and only once, so the path doesn't follow a car
    // or camera that moves later.
    const glm::vec3 lift(0.0f, 1.0f, 0.0f);
    const glm::vec2 front = ScreenToCanvasPosition(camera->WorldToScreenPoint(step.movable->ForwardPosition() + lift));
    const glm::vec2 back = ScreenToCanvasPosition(camera->WorldToScreenPoint(step.movable->BackPosition() + lift));
    // The pointer always travels along the car in the direction of the swipe asked for.
    glm::vec2 start = back;
    glm::vec2 end = front;
    const glm::vec2 d = front - back;
    // For a Left swipe with the back at x 100 and the front at x 300, d.x is 200, so the ends are
    // swapped and the pointer runs from 300 to 100. Only the axis of the asked direction is
    // tested; equal coordinates keep back to front.
    if ((step.direction == Direction::Left && d.x > 0.0f) || (step.direction == Direction::Top && d.y < 0.0f) ||
        (step.direction == Direction::Right && d.x < 0.0f) || (step.direction == Direction::Down && d.y > 0.0f))
        std::swap(start, end);

    // Doesn't end by itself; StopPointer stops it. One round takes 0.5 + 1.5 + 2 = 4 seconds, and
    // the last wait includes the 0.5-second fade, so the pointer is fully hidden for about 1.5.
    while (true) {
        pointerRect->SetAnchoredPosition(start);
        pointerCase = Velnora::TweenExtensions::DOFade(*pointer, 1.0f, POINTER_FADE_DURATION);
        co_await engine::WaitSeconds{POINTER_FADE_DURATION};
        pointerCase =
            Velnora::TweenExtensions::DOAnchoredPosition(*pointerRect, glm::vec3(end, 0.0f), POINTER_MOVE_DURATION)
                .SetEasing(Velnora::Ease::Type::SineInOut);
        co_await engine::WaitSeconds{POINTER_MOVE_DURATION};
        pointerCase = Velnora::TweenExtensions::DOFade(*pointer, 0.0f, POINTER_FADE_DURATION);
        co_await engine::WaitSeconds{POINTER_HIDDEN_DURATION};
    }
}

// Scales pixels by canvas size over camera size: x 540 on a camera 1080 pixels wide and a canvas
// 720 units wide gives 360. Without a camera or canvas rectangle the pixels come back unscaled.
glm::vec2 TutorialController::ScreenToCanvasPosition(glm::vec3 screenPosition) {
    engine::Camera* camera = ViewCamera();
    engine::RectTransform* canvasRect = TutorialCanvasRect();
    if (!camera || !canvasRect) return glm::vec2(screenPosition);
    const engine::Rect rect = canvasRect->Rect();
    return {screenPosition.x / static_cast<float>(camera->PixelWidth()) * rect.width,
            screenPosition.y / static_cast<float>(camera->PixelHeight()) * rect.height};
}

// The delta is press minus current point, so its signs run against the finger: pressed at (500,
// 300) and now at (420, 310) gives (80, -10), which is Left. The longer axis decides; a tie takes
// the vertical branch, so a zero delta gives Top.
TutorialInfo::SwipeDirection TutorialController::Classify(glm::vec2 inputDelta) {
    if (std::abs(inputDelta.x) > std::abs(inputDelta.y))
        return inputDelta.x > 0.0f ? Direction::Left : Direction::Right;
    return inputDelta.y > 0.0f ? Direction::Down : Direction::Top;
}

bool TutorialController::Approve(glm::vec2 inputDelta) {
    const TutorialStep* step = active ? CurrentStep() : nullptr;
    return step && Classify(inputDelta) == step->direction;
}

void TutorialController::NextStep() {
    if (!active) return;
    // Moves on at once, so Approve and CurrentStepCar already use the new step while the old
    // pointer fades; the spawner is told of the new car only after the fade.
    currentStepId += 1;
    // Must come before the fade: it stops the loop that would fade the pointer in again and kills
    // the tween pointerCase still holds.
    StopPointer();
    if (currentStepId < static_cast<std::int32_t>(steps.size())) {
        FadePointerOut([] { SetInteractables(); });
        return;
    }
    // The tutorial is complete: the level goes on as a normal one.
    currentStepId = -1;
    active = false;
    // The canvas stays enabled until the fade ends so that the fade can be seen; the interactables
    // are reset only then, though active is already false.
    FadePointerOut([] {
        if (engine::Canvas* canvas = TutorialCanvas()) canvas->SetEnabled(false);
        LevelObjectsSpawner::ResetInteractables();
    });
}
