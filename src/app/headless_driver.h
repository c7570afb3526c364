#pragma once
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_session.h"
#include "app/script.h"

// The screen point (pixels, origin bottom-left) of a scene object or UI element: a UI element's
// centre, else where the main camera sees the object; none when the camera does not.
std::optional<glm::vec2> ScreenPointOf(const engine::GameObject& object);

// Plays the game in fixed frames of 1/60 s and turns script commands into the pointer events a
// finger would make. Nothing here reaches into the game's logic: it only presses, moves and
// releases, like a player. Without a window the frames are the session's and the finger's events
// go straight into the engine's input queue; a window installs its own frame (events, game frame,
// drawing) and finger (events into the window's queue, so they travel a player's way).
class HeadlessDriver {
public:
    enum class FingerAction { Press, Move, Release };
    using FrameRunner = std::function<void(double seconds)>;
    using Finger = std::function<void(FingerAction action, glm::vec2 point)>;
    // Draws the game as it stands and writes it to `file` as a PNG; false when it cannot.
    using PictureTaker = std::function<bool(const std::filesystem::path& file)>;

    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr float SWIPE_LENGTH = 150.0f;  // pixels
    static constexpr double SWIPE_SECONDS = 0.1;
    static constexpr int POINTER = 0;

    // `frameBudget`: frames to run at most; -1 for no limit.
    HeadlessDriver(GameSession& session, long long frameBudget);

    // Runs one command; false once the run should end (quit, or the frame budget is spent).
    bool Run(const ScriptCommand& command, const std::string& scriptName);
    // Runs `count` frames (fewer when the frame budget runs out); false when it ran out.
    bool Frames(long long count);
    bool Tap(glm::vec2 point);
    bool Drag(glm::vec2 from, glm::vec2 to, double seconds);
    // A screen point (pixels, origin bottom-left) on car `index` of the spawner's list where a
    // finger reaches the field: its centre unless a screen element covers it there, else
    // another point along its body.
    std::optional<glm::vec2> CarScreenPoint(int index) const;
    // The screen point of a named active scene object or UI element.
    std::optional<glm::vec2> ObjectScreenPoint(std::string_view name) const;

    // From here on every finger action and the frames between them are written to `out` as lines
    // of a play script (`frames N`, `tap X Y`, `drag X1 Y1 X2 Y2 SECONDS`), headed by the screen's
    // size, so that --script plays the same run again; null stops. The caller owns the stream.
    void RecordTo(std::ostream* out);
    // Writes the frames run since the last finger action to the recording.
    void FlushRecording();

    // A flag a signal handler sets (SIGINT, SIGTERM): once set, no further frame runs and every
    // command ends, so the run closes as a quit does.
    void SetStopFlag(const volatile std::sig_atomic_t* flag) { stopFlag_ = flag; }
    void SetFrameRunner(FrameRunner runner) { frameRunner_ = std::move(runner); }
    void SetFinger(Finger finger) { finger_ = std::move(finger); }
    // A window pictures a script's shots; without one a shot is only logged.
    void SetPictureTaker(PictureTaker taker) { pictureTaker_ = std::move(taker); }
    // The folder a shot's relative file name lands in (empty: the working folder).
    void SetShotsFolder(std::filesystem::path folder) { shotsFolder_ = std::move(folder); }

    bool BudgetLeft() const { return frameBudget_ < 0 || framesRun_ < frameBudget_; }
    // Whether another frame may run: budget left, no quit asked for, no stop signal.
    bool MayRun() const;
    long long FramesRun() const { return framesRun_; }

private:
    // Whether a press there lands on the field's touch surface rather than on a screen element.
    bool ReachesTheField(glm::vec2 point) const;

    // Frames(count) without recording them: a tap's or drag's own frames replay with it.
    bool RunFrames(long long count);
    // Writes one recorded line after the frames that came before it.
    void Record(const std::string& line);
    void Touch(FingerAction action, glm::vec2 point);
    // The script's `hint`: presses the hint button and watches the video until it has answered.
    bool AskForHint(const ScriptCommand& command, const std::string& scriptName);
    // Engine::Find, remembered per name while nothing that could change its answer happens (the
    // bot asks for the same few ad and consent buttons every frame).
    engine::GameObject* FindObject(std::string_view name) const;

    GameSession& session_;
    FrameRunner frameRunner_;
    Finger finger_;
    PictureTaker pictureTaker_;
    std::filesystem::path shotsFolder_;
    const volatile std::sig_atomic_t* stopFlag_ = nullptr;
    long long frameBudget_;  // -1: none
    long long framesRun_ = 0;
    std::ostream* recording_ = nullptr;
    long long framesUnrecorded_ = 0;  // frames run since the last recorded line
    struct Found {
        std::string name;
        std::uint64_t hierarchyChanges;
        engine::GameObject* object;
    };
    mutable std::vector<Found> found_;
};
