/*
 * Plays the game through the driver one small step at a time: a tap, a drag or a frame of waiting.
 * Act takes the most pressing thing first, from the consent window and ads through the start and
 * win screens to the cars. Swipes come from the tutorial, from hints, or from a solver's plan that
 * is checked against the observed lot before each swipe and made anew when the two differ. The
 * driver's result is passed back up, and false ends Play.
 */
#include "app/bot.h"

#include <string>

#include <glm/geometric.hpp>

#include "ads/ads_dummy_canvas.h"
#include "ads/local_admob_screen.h"
#include "engine/base/log.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/lot_view.h"
#include "gameplay/movable_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"
#include "presentation/hint_controller.h"
#include "presentation/tutorial_controller.h"
#include "scenes/consent_template.h"

namespace {

constexpr const char* AD_CLOSE_BUTTON = AdsDummyCanvas::CLOSE_BUTTON_NAME;
constexpr const char* AD_REWARD_BUTTON = AdsDummyCanvas::REWARD_BUTTON_NAME;
constexpr const char* BONUS_BUTTON = "GetX3";

glm::vec2 ScreenCentre() {
    return {static_cast<float>(engine::Screen::Width()) * 0.5f, static_cast<float>(engine::Screen::Height()) * 0.5f};
}

glm::vec2 TutorialDirection(TutorialInfo::SwipeDirection direction) {
    switch (direction) {
        case TutorialInfo::SwipeDirection::Left: return {-1.0f, 0.0f};
        case TutorialInfo::SwipeDirection::Top: return {0.0f, 1.0f};
        case TutorialInfo::SwipeDirection::Right: return {1.0f, 0.0f};
        case TutorialInfo::SwipeDirection::Down: return {0.0f, -1.0f};
    }
    // Reached only by a value that matches none of the cases.
    return {0.0f, 1.0f};
}

// Where on the screen the car's nose points.
glm::vec2 ForwardOnScreen(const MovableController& car) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {0.0f, 1.0f};
    glm::vec3 position = car.GetTransform().Position();
    // Projects the car's position and a point ahead of it; the difference is the direction on the
    // screen. When the two nearly coincide there is nothing sound to normalize, so straight up is
    // used.
    glm::vec3 nose = camera->WorldToScreenPoint(position + car.GetTransform().Forward());
    glm::vec3 centre = camera->WorldToScreenPoint(position);
    glm::vec2 direction(nose.x - centre.x, nose.y - centre.y);
    return glm::length(direction) > 1e-3f ? glm::normalize(direction) : glm::vec2(0.0f, 1.0f);
}

// The driver finds cars by their place in this list; -1 means the car is not in it.
int ListIndexOf(const MovableController* car) {
    const auto& cars = LevelObjectsSpawner::Movables();
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i] == car) return static_cast<int>(i);
    return -1;
}

}  // namespace

void Bot::Play(const std::function<bool()>& done) {
    // `done` is asked before each step, so nothing is played if it already holds. Without it, play
    // runs until the budget is used up or a step returns false.
    while (driver_.BudgetLeft() && !(done && done()))
        if (!Act()) return;
}

std::optional<bool> Bot::CloseAd() {
    // A rewarded video the bot asked for itself (a shopping bot's store video, a hint, the win
    // screen's bonus) it watches to its reward; any other ad it closes as soon as it can.
    const bool wantsReward = shopper_ || hintsOnly_ || GameController::WinStage();
    if (wantsReward)
        if (auto reward = driver_.ObjectScreenPoint(AD_REWARD_BUTTON)) return driver_.Tap(*reward);
    // The AdMob network's video pays once it has run to its end.
    if (wantsReward && driver_.ObjectScreenPoint(LocalAdMobScreen::REWARDED_VIDEO_NAME) &&
        !driver_.ObjectScreenPoint(LocalAdMobScreen::REWARD_EARNED_NAME))
        return driver_.Frames(1);
    for (const char* close : {AD_CLOSE_BUTTON, LocalAdMobScreen::CLOSE_BUTTON_NAME})
        if (auto point = driver_.ObjectScreenPoint(close)) return driver_.Tap(*point);
    // The AdMob interstitial's close button comes after a moment.
    if (driver_.ObjectScreenPoint(LocalAdMobScreen::INTERSTITIAL_NAME)) return driver_.Frames(1);
    return std::nullopt;
}

bool Bot::Act() {
    // The ads consent window waits for a choice before anything else: the bot accepts.
    if (auto accept = driver_.ObjectScreenPoint(ConsentTemplate::ACCEPT_BUTTON_NAME)) return driver_.Tap(*accept);
    if (std::optional<bool> acted = CloseAd()) return *acted;
    if (!UITouchHandler::Enabled()) return driver_.Frames(1);
    if (GameController::StartStage() || GameController::WinStage()) {
        if (shopper_)
            if (std::optional<bool> acted = shopper_->Step()) return *acted;
        // With a pause of 3, three calls wait and the fourth goes on. New levels use the same
        // counter, so it has to be reset each time a pause ends.
        if (screenFramesSeen_++ < screenPauseFrames_) return driver_.Frames(1);
        screenFramesSeen_ = 0;
        if (shopper_) shopper_->NextVisit();
        // An offer counts once per level, however many times Act sees the same win screen. With
        // bonusEvery_ at 3, the third, sixth and ninth offers are taken and the others are passed
        // by with a tap on the centre.
        if (bonusEvery_ > 0 && GameController::WinStage() && GameController::CurrentLevelId() != bonusSeenAtLevel_)
            if (auto bonus = driver_.ObjectScreenPoint(BONUS_BUTTON)) {
                bonusSeenAtLevel_ = GameController::CurrentLevelId();
                if (++bonusOffers_ % bonusEvery_ == 0) return driver_.Tap(*bonus);
            }
        return driver_.Tap(ScreenCentre());
    }
    if (LotView::Busy()) return driver_.Frames(1);
    if (const Velnora::Level* level = LevelController::CurrentLevel(); level != levelLookedAt_) {
        if (screenFramesSeen_++ < screenPauseFrames_) return driver_.Frames(1);
        screenFramesSeen_ = 0;
        levelLookedAt_ = level;
    }
    return SwipeNextCar();
}

bool Bot::SwipeNextCar() {
    if (TutorialController::Active()) {
        const auto& steps = TutorialController::Steps();
        int step = TutorialController::CurrentStepId();
        // The step ID may lie outside the list, and the step's car may not be among the movables;
        // both cases fall through to ordinary play.
        if (step >= 0 && step < static_cast<int>(steps.size())) {
            const auto& current = steps[static_cast<std::size_t>(step)];
            const auto& cars = LevelObjectsSpawner::Movables();
            for (std::size_t i = 0; i < cars.size(); ++i)
                if (cars[i] == current.movable.Get())
                    return Swipe(static_cast<int>(i), TutorialDirection(current.direction));
        }
    }
    const Velnora::Level* level = LevelController::CurrentLevel();
    if (!level) return driver_.Frames(1);
    if (level != solvedLevel_) {
        lot_ = std::make_unique<Lot>(*level);
        plan_.clear();
        next_ = 0;
        // Barrier numbers belong to one lot, so what was seen in the last one must not count as a
        // movement here.
        barrierShut_.clear();
        solvedLevel_ = level;
        planned_ = false;
    }
    // Stays below the reset above, because FollowHint relies on barrierShut_ as well.
    if (hintsOnly_) return FollowHint(*level);
    Lot::State& now = observed_;
    LotView::Observe(*lot_, *level, now);
    if (Lot::CarsLeft(now) == 0) return driver_.Frames(1);  // every car is on its way out
    // A new lot has an empty plan, so the first test already holds and expected_, still from the
    // lot before, does not matter.
    if (next_ >= plan_.size() || now != expected_) {
        // The first look at this lot, or it does not stand as planned: plan from what is there.
        if (planned_) {
            ++replans_;
            engine::Log::Warning("[Bot] the lot does not stand as planned before swipe " + std::to_string(next_ + 1) +
                                 ": planning again");
        }
        planned_ = true;
        SwipeSolverOptions options;
        options.shortest = false;
        plan_ = SolveSwipes(*lot_, now, options).swipes;
        next_ = 0;
        expected_ = now;
        if (plan_.empty()) return driver_.Frames(1);
    }
    const ::Swipe& swipe = plan_[next_];
    // Asked before expected_ and next_ move on, so a held swipe is simply tried again at the next
    // call.
    if (HoldForBarrier(*level, swipe)) return driver_.Frames(1);
    MovableController* car = LotView::Car(*level, swipe.car);
    const int listIndex = ListIndexOf(car);
    if (listIndex < 0) return driver_.Frames(1);
    // Records how the lot should stand after the swipe. If the drag does not have that effect, the
    // next look differs from expected_ and leads to a new plan.
    lot_->Apply(expected_, swipe);
    ++next_;
    const glm::vec2 direction = ForwardOnScreen(*car);
    return Swipe(listIndex, swipe.forwards ? direction : -direction);
}

bool Bot::HoldForBarrier(const Velnora::Level& level, const ::Swipe& swipe) {
    if (swipe.barrier < 0) return false;
    // Right after the arm has moved the way the swipe needs: it then keeps still for seconds.
    const bool shut = LotView::ArmShut(level, swipe.barrier);
    // The earlier state has to be read before it is overwritten below. A first look never counts
    // as a movement: seen shut, shut, then open, the arm lets the swipe go at the third call,
    // provided open is what it needs. The go-ahead lasts for that one call.
    auto seen = barrierShut_.find(swipe.barrier);
    const bool justMoved = seen != barrierShut_.end() && seen->second != shut;
    barrierShut_[swipe.barrier] = shut;
    return !justMoved || !LotView::ArmAsSwipeNeeds(level, swipe);
}

bool Bot::FollowHint(const Velnora::Level& level) {
    const HintController::Hint* hint = HintController::Current();
    if (!hint) {
        // Ask for one when none is on its way; the video is watched to its reward (CloseAd).
        if (HintController::CurrentStage() != HintController::Stage::None) return driver_.Frames(1);
        auto button = driver_.ObjectScreenPoint(HintController::BUTTON_NAME);
        if (!button) return driver_.Frames(1);
        ++hintsAsked_;
        return driver_.Tap(*button);
    }
    if (HoldForBarrier(level, hint->swipe)) return driver_.Frames(1);
    const int listIndex = ListIndexOf(HintController::HintedCar());
    if (listIndex < 0) return driver_.Frames(1);
    return Swipe(listIndex, hint->screenDirection);
}

bool Bot::Swipe(int carListIndex, glm::vec2 screenDirection) {
    auto start = driver_.CarScreenPoint(carListIndex);
    if (!start) return driver_.Frames(1);
    // For a direction of length 1, the drag covers exactly SWIPE_LENGTH.
    return driver_.Drag(*start, *start + screenDirection * HeadlessDriver::SWIPE_LENGTH, HeadlessDriver::SWIPE_SECONDS);
}
