#pragma once
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>

#include <glm/vec2.hpp>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "engine/sdl/window.h"

namespace engine::sdl {
class Renderer;
}

// The game in its window: SDL events in, the game's frame, the GL picture out, sound through
// OpenAL. A player's run goes at the clock's pace with the frame rate and vertical sync the game
// asks for; a driven run (bot, script, --frames) steps fixed frames of 1/60 s, still drawn and
// paced to 60 Hz so it can be watched, with the driver's finger entering through the window's
// event queue like the mouse does.
class WindowedGame {
public:
    struct Options {
        GameSession::Options session;
        engine::sdl::Window::Options window;
        // Where the moments of a bot run are pictured: "start.png" (start screen), "play.png"
        // (during the first level) and "win.png" (win screen); empty: none.
        std::filesystem::path shotsFolder;
    };

    // Opens the window (engine::sdl::NoDisplayError without a display) and starts the session.
    explicit WindowedGame(const Options& options);
    ~WindowedGame();
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;

    GameSession& Session() { return *session_; }

    // Plays at the clock's pace until the game quits or `interrupted` is set.
    void Play(const volatile std::sig_atomic_t& interrupted);
    // One frame of the player's run: the window's events, then, unless the game is paused (in the
    // background), the game's frame of the time since the last one played and the picture shown.
    // False when paused.
    bool PlayFrame();
    // One frame of `seconds` at once: the window's events, the game's frame, the picture shown.
    void StepFrame(double seconds);
    // Lets `driver` play through this window: its frames, its finger and its shots go through here.
    void Attach(HeadlessDriver& driver);
    // Whether every moment of the shots folder has been pictured.
    bool ShotsDone() const { return shots_.win; }
    // Draws the game as it stands now and writes it as a PNG.
    bool SaveScreenshot(const std::filesystem::path& file);

private:
    void DriverFrame(double seconds);
    void DriverTouch(HeadlessDriver::FingerAction action, glm::vec2 point);
    void Draw();
    void AfterDraw();
    void TakeMomentShots();

    std::unique_ptr<engine::sdl::Window> window_;
    std::unique_ptr<engine::sdl::Renderer> renderer_;
    std::unique_ptr<GameSession> session_;
    std::filesystem::path shotsFolder_;
    int vsync_ = -1;
    std::optional<std::chrono::steady_clock::time_point> lastPlayed_;  // the last frame PlayFrame played
    struct Shots {
        int startFrames = 0, playFrames = 0, winFrames = 0;
        bool start = false, play = false, win = false;
    } shots_;
};
