#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/tween_handle.h"
#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "presentation/tutorial_database.h"

namespace engine {
class Canvas;
class Image;
class RectTransform;
}  // namespace engine
namespace Velnora {
class Level;
}  // namespace Velnora
class MovableController;

// Runs the scripted tutorial of the levels that have one: only the current step's car can be
// touched, only a swipe in the step's direction is accepted, and a hand pointer keeps sliding over
// that car in the required direction. One component in the scene; its state is static.
class TutorialController : public engine::Component {
public:
    static constexpr float POINTER_FADE_DURATION = 0.5f;
    static constexpr float POINTER_MOVE_DURATION = 1.5f;
    static constexpr float POINTER_HIDDEN_DURATION = 2.0f;

    // A step of the running tutorial with its car found on the field.
    struct TutorialStep {
        engine::Ref<MovableController> movable;
        TutorialInfo::SwipeDirection direction = TutorialInfo::SwipeDirection::Left;
    };

    std::shared_ptr<TutorialDatabase> database;
    engine::Ref<engine::Canvas> tutorialCanvas;             // enabled only while a tutorial runs
    engine::Ref<engine::RectTransform> tutorialCanvasRect;  // its size turns pixels into canvas units
    engine::Ref<engine::Image> pointerImage;

    static TutorialController* Instance();
    static TutorialDatabase* Database();
    static engine::Canvas* TutorialCanvas();
    static engine::RectTransform* TutorialCanvasRect();
    static engine::Image* PointerImage();

    // A tutorial is running.
    static bool Active();
    // Index of the current step; -1 when none.
    static std::int32_t CurrentStepId();
    static const std::vector<TutorialStep>& Steps();
    // The tutorial of the current level, or nullptr.
    static const TutorialInfo* Tutorial();
    // The pointer's latest fade or move.
    static Velnora::TweenHandle<> PointerCase();

    // Starts the level's tutorial, or clears it when the level has none.
    static void Init(const Velnora::Level& level);
    // The swipe (press point minus current point, pixels) matches the current step.
    static bool Approve(glm::vec2 inputDelta);
    // Goes on after an approved swipe has moved the car.
    static void NextStep();
    // Lets only the current step's car be touched and starts the pointer.
    static void SetInteractables();
    static engine::Routine PointerAnimation();
    static glm::vec2 ScreenToCanvasPosition(glm::vec3 screenPosition);

    // The car the current step asks for; nullptr while no tutorial runs.
    static MovableController* CurrentStepCar();
    // The direction a swipe delta stands for.
    static TutorialInfo::SwipeDirection Classify(glm::vec2 inputDelta);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The replay and skip buttons stay hidden while the tutorial runs.
    static void HideHudButtons();
    // Finds the steps' cars on the field; false (logged) when one is missing.
    static bool ResolveSteps(const TutorialInfo& info);
};
