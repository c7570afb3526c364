/*
 * Turns script commands and the bot's requests into presses, moves and releases, and runs the
 * frames in which the game reacts to them. Run picks the action for a command; names and car
 * indexes are first resolved to screen points, which then go through Tap or Drag. Those two write
 * their own line to the recording and use RunFrames, while waiting goes through Frames, which
 * counts the frames for the next "frames" line. A false result travels up from RunFrames to the
 * caller and means that the run should end.
 */
#include "app/headless_driver.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_dummy_canvas.h"
#include "ads/local_admob_screen.h"
#include "app/state_dump.h"
#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/movable_controller.h"
#include "gameplay/scene_contract.h"
#include "gameplay/ui_touch_handler.h"
#include "level/movable_object.h"
#include "presentation/hint_controller.h"

namespace {

// The shortest text that reads back as the same number, so a recorded run replays exactly.
std::string PointText(glm::vec2 point) { return engine::NumberToText(point.x) + " " + engine::NumberToText(point.y); }

}  // namespace

HeadlessDriver::HeadlessDriver(GameSession& session, long long frameBudget)
    : session_(session), frameBudget_(frameBudget) {}

bool HeadlessDriver::MayRun() const {
    // A negative budget counts as unlimited, and the stop flag is looked at only when one was
    // installed.
    return BudgetLeft() && !engine::Application::IsQuitRequested() && !(stopFlag_ && *stopFlag_);
}

bool HeadlessDriver::Frames(long long count) {
    const long long before = framesRun_;
    const bool more = RunFrames(count);
    // Counts what really ran instead of `count`: if 10 frames are asked for and the budget has 4
    // left, 4 are recorded.
    framesUnrecorded_ += framesRun_ - before;
    return more;
}

bool HeadlessDriver::RunFrames(long long count) {
    for (long long i = 0; i < count; ++i) {
        if (!MayRun()) return false;
        if (frameRunner_) frameRunner_(FRAME);
        else session_.RunFrame(FRAME);
        ++framesRun_;
    }
    // Asked again after the last frame, so spending the budget exactly also answers false: with 5
    // frames left, Frames(5) runs all five and returns false.
    return MayRun();
}

void HeadlessDriver::Touch(FingerAction action, glm::vec2 point) {
    // An installed finger replaces the engine's queue, so an event is never delivered twice.
    if (finger_) return finger_(action, point);
    switch (action) {
        case FingerAction::Press: engine::Input::QueuePointerPressed(POINTER, point); break;
        case FingerAction::Move: engine::Input::QueuePointerMoved(POINTER, point); break;
        case FingerAction::Release: engine::Input::QueuePointerReleased(POINTER, point); break;
    }
}

bool HeadlessDriver::Tap(glm::vec2 point) {
    if (recording_) Record("tap " + PointText(point));
    Touch(FingerAction::Press, point);
    // Press and release are both sent before the frame runs, so a tap takes one frame.
    Touch(FingerAction::Release, point);
    return RunFrames(1);
}

bool HeadlessDriver::Drag(glm::vec2 from, glm::vec2 to, double seconds) {
    if (recording_) Record("drag " + PointText(from) + " " + PointText(to) + " " + engine::NumberToText(seconds));
    // The small subtraction keeps a rounding error from adding a step: 0.1 s at 60 frames per
    // second gives 6 moves. With a frame each for the press and the release, that drag takes 8
    // frames. Even a drag of zero seconds makes one move.
    auto steps = std::max<long long>(1, static_cast<long long>(std::ceil(seconds / FRAME - 1e-9)));
    Touch(FingerAction::Press, from);
    if (!RunFrames(1)) return false;
    for (long long step = 1; step <= steps; ++step) {
        // Runs from 1/steps up to exactly 1, so the last move lands on the end point before the
        // release.
        float t = static_cast<float>(step) / static_cast<float>(steps);
        Touch(FingerAction::Move, from + (to - from) * t);
        if (!RunFrames(1)) return false;
    }
    Touch(FingerAction::Release, to);
    return RunFrames(1);
}

void HeadlessDriver::RecordTo(std::ostream* out) {
    // Frames still pending belong to the old stream, so they are written before it is replaced.
    FlushRecording();
    recording_ = out;
    framesUnrecorded_ = 0;
    if (recording_)
        *recording_ << "# recorded by lotbreak --record-script; points are pixels of this screen, origin bottom-left\n"
                    << "# screen " << engine::Screen::Width() << "x" << engine::Screen::Height() << "\n";
}

void HeadlessDriver::FlushRecording() {
    // Two actions with no waiting between them get no "frames 0" line.
    if (!recording_ || framesUnrecorded_ == 0) return;
    *recording_ << "frames " << framesUnrecorded_ << "\n";
    framesUnrecorded_ = 0;
    recording_->flush();
}

void HeadlessDriver::Record(const std::string& line) {
    // The waiting came before this action, so it must be written first for a replay to keep the
    // timing. Callers check that a recording is on.
    FlushRecording();
    *recording_ << line << "\n";
}

std::optional<glm::vec2> HeadlessDriver::CarScreenPoint(int index) const {
    if (index < 0 || index >= LevelObjectsSpawner::MovablesCount()) return std::nullopt;
    MovableController* car = LevelObjectsSpawner::GetCar(index);
    engine::Camera* camera = engine::Camera::Main();
    if (!car || !camera) return std::nullopt;
    const engine::Transform& transform = car->GetTransform();
    // Length of the car along its forward axis, or 1 when it has no data. For a length of 4, the
    // offset 0.3 samples a point 1.2 units ahead of the middle.
    const float length =
        car->Data() && car->Data()->MovableObject() ? static_cast<float>(car->Data()->MovableObject()->Size().y) : 1.0f;
    std::optional<glm::vec2> first;
    // Seen at an angle, a car's neighbours can stand in front of its footprint: look for a point
    // whose ray meets this car first, at roof height, then lower, the middle first, then towards
    // either end.
    for (float height : {0.8f, 0.4f, 0.0f})
        for (float along : {0.0f, 0.3f, -0.3f, 0.45f, -0.45f}) {
            glm::vec3 world = transform.Position() + transform.Forward() * (along * length) + glm::vec3(0, height, 0);
            glm::vec3 screen = camera->WorldToScreenPoint(world);
            // A point behind the camera has no usable place on the screen.
            if (screen.z <= 0.0f) continue;
            glm::vec2 point(screen.x, screen.y);
            // Kept as the fallback when all 15 samples fail the tests below, so the returned point
            // may still be covered. The result is empty when no sample lies in front of the
            // camera.
            if (!first) first = point;
            engine::RaycastHit hit;
            bool meetsThisCar =
                engine::Physics::Raycast(camera->ScreenPointToRay(point), engine::Physics::MAX_RAY_DISTANCE,
                                         SceneContract::CARS_LAYER_MASK, hit) &&
                hit.gameObject && hit.gameObject->GetComponentInParent<MovableController>() == car;
            // The ray test rules out other cars in front; the second test rules out screen
            // elements above the field.
            if (meetsThisCar && ReachesTheField(point)) return point;
        }
    return first;
}

bool HeadlessDriver::ReachesTheField(glm::vec2 point) const {
    auto hits = session_.Engine().Events().RaycastAll(point);
    // With nothing hit, no element can take the press. Otherwise the first hit decides, and it
    // must belong to the touch handler or sit beneath it.
    if (hits.empty()) return true;
    engine::GameObject* top = hits.front().gameObject.Get();
    return top && top->GetComponentInParent<UITouchHandler>() != nullptr;
}

engine::GameObject* HeadlessDriver::FindObject(std::string_view name) const {
    const engine::Engine& scene = session_.Engine();
    auto known = std::find_if(found_.begin(), found_.end(), [&](const Found& entry) { return entry.name == name; });
    if (known == found_.end()) {
        // A failed search is remembered too, as null, so asking for an absent object costs no new
        // search until the hierarchy changes.
        found_.push_back(Found{std::string(name), scene.HierarchyChanges(), scene.Find(name)});
        return found_.back().object;
    }
    // A changed count means the stored pointer may be out of date, so it is looked up again before
    // use.
    if (known->hierarchyChanges != scene.HierarchyChanges()) {
        known->object = scene.Find(name);
        known->hierarchyChanges = scene.HierarchyChanges();
    }
    return known->object;
}

std::optional<glm::vec2> ScreenPointOf(const engine::GameObject& object) {
    // Elements with a rect are placed on the screen already and need no camera.
    if (auto* rect = object.GetComponent<engine::RectTransform>()) return rect->ScreenRect().Center();
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    glm::vec3 screen = camera->WorldToScreenPoint(object.GetTransform().Position());
    if (screen.z <= 0.0f) return std::nullopt;
    return glm::vec2(screen.x, screen.y);
}

std::optional<glm::vec2> HeadlessDriver::ObjectScreenPoint(std::string_view name) const {
    engine::GameObject* object = FindObject(name);
    if (!object) return std::nullopt;
    return ScreenPointOf(*object);
}

bool HeadlessDriver::AskForHint(const ScriptCommand& command, const std::string& scriptName) {
    auto button = ObjectScreenPoint(HintController::BUTTON_NAME);
    if (!button) throw ScriptError(scriptName, command.line, "there is no hint button on the screen");
    if (!Tap(*button)) return false;
    // Watch the video to its reward, as a player who wants the hint does: the dummy network's
    // reward button, or the AdMob video to its end and then its close button.
    while (HintController::CurrentStage() == HintController::Stage::WaitingForVideo) {
        // Looked up anew in each round, since the button may appear or vanish between frames. A
        // tap runs a frame itself, so `continue` goes straight back to checking the stage.
        if (auto reward = ObjectScreenPoint(AdsDummyCanvas::REWARD_BUTTON_NAME)) {
            if (!Tap(*reward)) return false;
            continue;
        }
        // The close button is left alone until the reward is marked as earned, even if it is
        // visible earlier.
        if (ObjectScreenPoint(LocalAdMobScreen::REWARD_EARNED_NAME))
            if (auto close = ObjectScreenPoint(LocalAdMobScreen::CLOSE_BUTTON_NAME)) {
                if (!Tap(*close)) return false;
                continue;
            }
        // Uses Frames, not RunFrames, so the time spent watching is recorded between the taps.
        if (!Frames(1)) return false;
    }
    return true;
}

bool HeadlessDriver::Run(const ScriptCommand& command, const std::string& scriptName) {
    using Kind = ScriptCommand::Kind;
    switch (command.kind) {
        case Kind::Wait: {
            // Whole frames until at least that much time has passed.
            auto frames = static_cast<long long>(std::ceil(command.seconds / FRAME - 1e-9));
            return Frames(frames);
        }
        case Kind::Frames: return Frames(command.frames);
        case Kind::Tap: return Tap(command.from);
        case Kind::Drag: return Drag(command.from, command.to, command.seconds);
        case Kind::SwipeCar: {
            auto start = CarScreenPoint(command.index);
            if (!start)
                throw ScriptError(scriptName, command.line,
                                  "there is no car " + std::to_string(command.index) + " on the screen");
            // From x 540 with direction (1, 0), the finger ends at x 690.
            return Drag(*start, *start + command.direction * SWIPE_LENGTH, SWIPE_SECONDS);
        }
        case Kind::TapObject: {
            auto point = ObjectScreenPoint(command.text);
            if (!point)
                throw ScriptError(scriptName, command.line, "no active object is called \"" + command.text + "\"");
            return Tap(*point);
        }
        case Kind::Hint: return AskForHint(command, scriptName);
        case Kind::Dump: try { WriteStateDump(command.text, session_.Engine());
            } catch (const std::exception& error) {
                // Wrapped so that the message names the script and the line of the command.
                throw ScriptError(scriptName, command.line, "cannot write the dump: " + std::string(error.what()));
            }
            return true;
        case Kind::Shot: {
            const std::filesystem::path file = shotsFolder_ / command.text;
            // Without a window the script carries on, so the same script can run headless.
            if (!pictureTaker_) {
                engine::Log::Info("No window to picture " + file.string());
                return true;
            }
            if (!pictureTaker_(file))
                throw ScriptError(scriptName, command.line, "cannot write the picture \"" + file.string() + "\"");
            engine::Log::Info("Pictured " + file.string());
            return true;
        }
        // Gives the same answer as a spent budget, so the caller stops reading commands.
        case Kind::Quit: return false;
    }
    return true;
}
