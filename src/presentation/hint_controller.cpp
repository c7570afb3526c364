/*
 * Gives the player one hint at a time: after a rewarded video it searches for an order of swipes
 * that clears the lot, then marks the first car with a glow and an arrow. The stage runs from None
 * through WaitingForVideo and Solving to Showing, and Reset leads back to None from anywhere.
 * Update drives the last two stages frame by frame. Observations of the resting lot tie them
 * together: a solution or a shown hint counts only while the lot still equals the one the search
 * started from.
 */
#include "presentation/hint_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "ads/ads_manager.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/lot_view.h"
#include "gameplay/movable_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "presentation/camera_controller.h"
#include "presentation/tutorial_controller.h"

namespace {

HintController* instance = nullptr;

engine::StaticReset resetHintController([] { instance = nullptr; });

// The glow breathes between these strengths of a warm yellow, added over the car's paint.
constexpr engine::Color GLOW{1.0f, 0.86f, 0.25f, 1.0f};
// These are alpha values: the pulse changes the strength of the glow, not its colour.
constexpr float GLOW_LOW = 0.25f;
constexpr float GLOW_HIGH = 0.65f;
constexpr float PULSES_PER_SECOND = 1.2f;
// The arrow stands this far (world units) past the car's end, and bobs along its way.
constexpr float ARROW_GAP = 0.9f;
constexpr float ARROW_BOB = 14.0f;  // canvas units
// While the swipe waits for a barrier the arrow stands still at this share of its strength.
constexpr float ARROW_WAITING_ALPHA = 0.45f;

engine::Camera* ViewCamera() {
    engine::Camera* camera = CameraController::MainCamera();
    return camera ? camera : engine::Camera::Main();
}

// The way a car drives on a swipe, forwards or backwards, in the world.
glm::vec3 WorldDirection(const MovableController& car, bool forwards) {
    const glm::vec3 forward = car.GetTransform().Forward();
    return forwards ? forward : -forward;
}

// Projects the car's position and a point one unit along its way, and takes the difference on
// screen. Without a camera, or when both points nearly coincide and normalizing would divide by
// almost zero, it answers straight up.
glm::vec2 ScreenDirection(const MovableController& car, bool forwards) {
    engine::Camera* camera = ViewCamera();
    if (!camera) return {0.0f, 1.0f};
    const glm::vec3 position = car.GetTransform().Position();
    const glm::vec3 ahead = camera->WorldToScreenPoint(position + WorldDirection(car, forwards));
    const glm::vec3 centre = camera->WorldToScreenPoint(position);
    const glm::vec2 direction(ahead.x - centre.x, ahead.y - centre.y);
    return glm::length(direction) > 1e-3f ? glm::normalize(direction) : glm::vec2(0.0f, 1.0f);
}

}  // namespace

HintController::Stage HintController::CurrentStage() { return instance ? instance->stage_ : Stage::None; }

const char* HintController::StageName(Stage stage) {
    switch (stage) {
        case Stage::None: return "none";
        case Stage::WaitingForVideo: return "waiting for the video";
        case Stage::Solving: return "solving";
        case Stage::Showing: return "showing";
    }
    return "none";
}

// The pointer leads into the controller's own hint, which Reset empties, so it should be read at
// once and not kept.
const HintController::Hint* HintController::Current() {
    return instance && instance->stage_ == Stage::Showing ? &instance->hint_ : nullptr;
}

MovableController* HintController::HintedCar() {
    if (!Current() || !instance->level_) return nullptr;
    return LotView::Car(*instance->level_, instance->hint_.swipe.car);
}

// False covers both no hint on show and a barrier that is not yet as the swipe needs it.
bool HintController::ReadyToSwipe() {
    const Hint* hint = Current();
    return hint && instance->level_ && LotView::ArmAsSwipeNeeds(*instance->level_, hint->swipe);
}

// The larger part decides, so (0.5, -0.8) reads "down". On a tie the vertical name wins.
const char* HintController::DirectionName(glm::vec2 direction) {
    if (std::abs(direction.x) > std::abs(direction.y)) return direction.x > 0.0f ? "right" : "left";
    return direction.y > 0.0f ? "up" : "down";
}

bool HintController::Available() {
    if (!LevelController::CurrentLevel() || GameController::StartStage() || GameController::WinStage() ||
        TutorialController::Active() || !UITouchHandler::Enabled())
        return false;
    // Some car still stands in the lot (the last ones may be on their way out).
    const auto& cars = LevelObjectsSpawner::Movables();
    return std::any_of(cars.begin(), cars.end(),
                       [](const MovableController* car) { return car && !car->IsFinishing(); });
}

void HintController::Request() {
    if (!instance || instance->stage_ != Stage::None || !Available()) return;
    // The stage changes before the video is asked for: a second press is then refused, and an
    // answer that comes straight away is still accepted by VideoAnswered.
    instance->stage_ = Stage::WaitingForVideo;
    engine::Ref<HintController> self(instance);
    AdsManager::ShowRewardBasedVideo(
        [self](bool rewarded) {
            if (HintController* hints = self.Get()) hints->VideoAnswered(rewarded);
        },
        true);
}

void HintController::Clear() {
    if (instance) instance->Reset();
}

void HintController::Awake() { instance = this; }

void HintController::OnDestroy() {
    // Reset comes first, as the marked car may outlive this controller and would keep its glow.
    Reset();
    if (instance == this) instance = nullptr;
}

// Returns to None from any stage and can be called twice without harm. The level and its lot are
// kept, so another search on the same level need not build them again.
void HintController::Reset() {
    if (MovableController* car = glowing_.Get()) car->SetGlow(engine::Color::Clear());
    glowing_ = nullptr;
    if (arrow) arrow->GetGameObject().SetActive(false);
    solver_.Cancel();
    stage_ = Stage::None;
    hint_ = Hint{};
}

void HintController::VideoAnswered(bool rewarded) {
    // If the request was cleared while the video played, the stage is None again and the late
    // answer is ignored.
    if (stage_ != Stage::WaitingForVideo) return;
    if (!rewarded || !Available()) {
        // Skipped, failed or no longer in play: no hint, and nothing was spent.
        stage_ = Stage::None;
        return;
    }
    GameController::SetTurnsAfterRewardVideo(0);
    stage_ = Stage::Solving;
}

void HintController::Update() {
    const bool available = Available();
    // The bulb is up only while pressing it can ask for a hint: not while one is asked for,
    // searched for or on show.
    const bool pressable = available && stage_ == Stage::None;
    // Compared with the last state, so the button's object is touched only when something changes.
    if (button && pressable != buttonShown_) {
        buttonShown_ = pressable;
        button->GetGameObject().SetActive(pressable);
    }
    // The stages below need a live level; the two left out here have no search or marks to look
    // after.
    if (stage_ == Stage::None || stage_ == Stage::WaitingForVideo) return;
    const Velnora::Level* level = LevelController::CurrentLevel();
    if (!available || !level) {
        Reset();
        return;
    }
    if (level != level_) {
        // Another level came while asking: a hint shown for the old one ends, a search starts anew.
        if (stage_ == Stage::Showing) Reset();
        solver_.Cancel();
        level_ = level;
        // The search works on a lot built from the level, so a new level needs a new one before
        // the next observation.
        lot_ = std::make_unique<Lot>(*level);
        if (stage_ == Stage::None) return;
    }
    if (stage_ == Stage::Solving) UpdateSolving(*level);
    else UpdateShowing(*level);
}

// A moving lot has no settled arrangement, so false means "try again later" and leaves the last
// observation untouched.
bool HintController::Observe(const Velnora::Level& level) {
    if (LotView::Busy()) return false;
    LotView::Observe(*lot_, level, observed_);
    return true;
}

void HintController::UpdateSolving(const Velnora::Level& level) {
    if (solver_.Busy()) {
        std::optional<SwipeSolution> solution = solver_.Take();
        // No result yet: look again in the next frame, so the search never holds up drawing.
        if (!solution) return;
        // The player may have swiped while it searched: then search again from where they are.
        if (!Observe(level)) return;
        // The solution is used only if the lot is still as it was at the start; otherwise control
        // falls through and a new search begins.
        if (observed_ == solvedFrom_) {
            Show(level, *solution);
            return;
        }
    }
    if (!Observe(level)) return;  // wait for the lot to come to rest
    // The starting arrangement is kept, both to check the result against and to notice later
    // swipes while the hint is shown.
    solvedFrom_ = observed_;
    SwipeSolverOptions options;
    // The cap bounds the work of a search on a crowded lot.
    options.maxStates = MAX_STATES;
    solver_.Start(*lot_, solvedFrom_, options);
}

void HintController::Show(const Velnora::Level& level, const SwipeSolution& solution) {
    // An empty solution has no first swipe to read; it gives a null car and ends in the same
    // branch as an unsolved lot.
    MovableController* car = solution.swipes.empty() ? nullptr : LotView::Car(level, solution.swipes.front().car);
    if (!solution.solved || !car) {
        engine::Log::Warning("[Hint] no clearing order from here");
        Reset();
        return;
    }
    hint_.swipe = solution.swipes.front();
    hint_.screenDirection = ScreenDirection(*car, hint_.swipe.forwards);
    // The count includes the swipe being shown, so the last one reads 1.
    hint_.swipesLeft = static_cast<int>(solution.swipes.size());
    hint_.shortest = solution.shortest;
    stage_ = Stage::Showing;
    shownSeconds_ = 0.0f;
    glowing_ = car;
    if (arrow) arrow->GetGameObject().SetActive(true);
    // A negative barrier means the swipe waits for none. Barrier 2 with barrierOpen set gives "
    // once barrier 2 is open".
    const std::string wait = hint_.swipe.barrier < 0 ? ""
                                                     : " once barrier " + std::to_string(hint_.swipe.barrier) +
                                                           (hint_.swipe.barrierOpen ? " is open" : " is shut");
    engine::Log::Info("[Hint] swipe car " + std::to_string(hint_.swipe.car) + " " +
                      DirectionName(hint_.screenDirection) + wait + ", " + std::to_string(hint_.swipesLeft) +
                      " swipes to go");
    // Run at once, so the arrow gets its place in the same frame in which it is switched on.
    UpdateShowing(level);
}

void HintController::UpdateShowing(const Velnora::Level& level) {
    MovableController* car = LotView::Car(level, hint_.swipe.car);
    shownSeconds_ += engine::Time::DeltaTime();
    // Any swipe, of this car or another, changes the lot the hint was made for.
    if (!car || car != glowing_.Get() || shownSeconds_ > SHOW_SECONDS || !Observe(level) || observed_ != solvedFrom_) {
        Reset();
        return;
    }
    // Maps the sine from -1..1 to 0..1, with 6.2831853 as one full turn. At 0 s the pulse is 0.5
    // and the alpha 0.45; at its peak the alpha is 0.65.
    const float pulse = 0.5f + 0.5f * std::sin(shownSeconds_ * PULSES_PER_SECOND * 6.2831853f);
    engine::Color glow = GLOW;
    glow.a = GLOW_LOW + (GLOW_HIGH - GLOW_LOW) * pulse;
    car->SetGlow(glow);
    PlaceArrow(*car);
}

void HintController::PlaceArrow(const MovableController& car) {
    engine::Camera* camera = ViewCamera();
    if (!arrow || !canvasRect || !camera) return;
    auto* rect = arrow->GetComponent<engine::RectTransform>();
    if (!rect) return;
    const bool forwards = hint_.swipe.forwards;
    // Starts at the nose or the tail, whichever leads on this swipe, then goes 0.9 units further
    // and 0.3 up.
    const glm::vec3 end = (forwards ? car.ForwardPosition() : car.BackPosition()) +
                          WorldDirection(car, forwards) * ARROW_GAP + glm::vec3(0.0f, 0.3f, 0.0f);
    const glm::vec3 screen = camera->WorldToScreenPoint(end);
    const engine::Rect area = canvasRect->Rect();
    // Screen pixels become canvas units by their share of the view: pixel 540 of 1080 on a canvas
    // 720 wide gives 360.
    const glm::vec2 onCanvas{screen.x / static_cast<float>(camera->PixelWidth()) * area.width,
                             screen.y / static_cast<float>(camera->PixelHeight()) * area.height};
    const glm::vec2 direction = ScreenDirection(car, forwards);
    const bool ready = ReadyToSwipe();
    // The bob swings up to 14 units either way along the drive direction. Together with the full
    // alpha it tells the player that the swipe can be made now.
    const float bob = ready ? ARROW_BOB * std::sin(shownSeconds_ * PULSES_PER_SECOND * 6.2831853f) : 0.0f;
    engine::Color color = engine::Color::White();
    if (!ready) color.a = ARROW_WAITING_ALPHA;
    arrow->SetColor(color);
    rect->SetAnchoredPosition(onCanvas + direction * bob);
    // The angle is counted from the right, in degrees: a direction of (0, 1) turns the arrow by
    // 90. The factor converts from radians.
    rect->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, std::atan2(direction.y, direction.x) * 57.2957795f});
}
