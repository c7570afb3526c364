#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/base/object.h"
#include "engine/scene/component.h"
#include "level/background_solver.h"
#include "level/swipe_solver.h"

namespace engine {
class Button;
class Image;
class RectTransform;
}  // namespace engine
namespace Velnora {
class Level;
}
class MovableController;

// The hint: the player presses the light bulb on the HUD, watches a rewarded video to its end and
// is shown the next swipe of a shortest clearing order from the lot as it stands now. That car
// glows and an arrow beside it points the way to swipe it, until the lot changes (the car is
// swiped, or any other car) or the hint has been up for SHOW_SECONDS. A video skipped or failed
// gives no hint and costs nothing. A swipe that needs a barrier's arm up (or down, to stop the car)
// shows its arrow faint while the arm is the other way, and full once it is time to swipe. The
// search runs on a worker thread and its answer is picked up by the frame; a lot that moved while
// it searched is searched again.
// One component on the HUD; the game reads the hint through the static functions.
class HintController : public engine::Component {
public:
    static constexpr const char* BUTTON_NAME = "HintButton";
    static constexpr const char* ARROW_NAME = "HintArrow";
    static constexpr float SHOW_SECONDS = 12.0f;
    // States one search may keep: enough to prove the shortest order on the largest lots, which
    // need a few hundred thousand. Past it the hint follows a good order, not a proven shortest.
    static constexpr long long MAX_STATES = 3'000'000;

    enum class Stage { None, WaitingForVideo, Solving, Showing };

    struct Hint {
        ::Swipe swipe;                    // swipe.car: index into the level's MovableObjects()
        glm::vec2 screenDirection{0.0f};  // the way to swipe on the screen (unit, y up)
        int swipesLeft = 0;               // of the clearing order the hint is the first swipe of
        bool shortest = false;            // that order is proven the shortest
    };

    // Set by the HUD's template. The button shows only while a hint can be asked for.
    engine::Button* button = nullptr;
    engine::Image* arrow = nullptr;
    engine::RectTransform* canvasRect = nullptr;  // the full-screen panel the arrow is placed on

    static Stage CurrentStage();
    // "none", "waiting for the video", "solving" or "showing".
    static const char* StageName(Stage stage);
    // The hint on show; nullptr in every other stage.
    static const Hint* Current();
    // The car on the field the hint points at; nullptr when none is shown.
    static MovableController* HintedCar();
    // A hint is shown and the barrier its swipe needs, if any, is as the swipe needs it now.
    static bool ReadyToSwipe();
    // "up", "down", "left" or "right": the screen direction nearest to `direction`.
    static const char* DirectionName(glm::vec2 direction);

    // Whether a hint can be asked for: a level in play, touch on, no tutorial running.
    static bool Available();
    // The hint button: asks the ads manager for a rewarded video; once it has paid, the search
    // starts. Nothing while a hint is asked for, searched for or shown, or outside play.
    static void Request();
    // Ends whatever stage the hint is in.
    static void Clear();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Reset();
    void VideoAnswered(bool rewarded);
    void UpdateSolving(const Velnora::Level& level);
    void UpdateShowing(const Velnora::Level& level);
    void Show(const Velnora::Level& level, const SwipeSolution& solution);
    // Where each car of the level stands now; false when a car is still on its way somewhere.
    bool Observe(const Velnora::Level& level);
    void PlaceArrow(const MovableController& car);

    Stage stage_ = Stage::None;
    Hint hint_;
    const Velnora::Level* level_ = nullptr;  // the level lot_ is built from
    std::unique_ptr<Lot> lot_;
    Lot::State solvedFrom_;  // how the lot stood when the search began
    Lot::State observed_;
    BackgroundSolver solver_;
    engine::Ref<MovableController> glowing_;
    float shownSeconds_ = 0.0f;
    bool buttonShown_ = true;
};
