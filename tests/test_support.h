#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>

#include <glm/vec2.hpp>

#include "app/game_boot.h"
#include "engine/input/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/engine.h"

// This test means to provoke error lines containing `fragment` (any number of them). Every other
// error line logged during a test fails it when it ends.
void ExpectErrorLines(std::string_view fragment);

// An engine configuration for tests: seeded, preferences in memory.
inline engine::EngineConfig TestConfig(std::uint32_t seed = 1) {
    engine::EngineConfig config;
    config.seed = seed;
    return config;
}

// The game booted on `engine` as the game session boots it, on a 1080 x 1920 screen: the start-up
// scene and its first frame, then `beforeGameScene` (what the device should hold before the game
// scene comes, say), the game scene and three frames for it to settle.
inline void BootGame(engine::Engine& engine, Velnora::ContentLibrary& library,
                     const std::function<void()>& beforeGameScene = {}) {
    engine::Screen::SetSize(1080, 1920);
    GameBoot boot(engine, library);
    engine.RunFrame();
    if (beforeGameScene) beforeGameScene();
    boot.FrameDone();
    engine.RunFrames(3);
}

// A finger on the screen (pointer 0): each call queues one pointer event and runs the frame that
// takes it.
inline void PressFrame(engine::Engine& engine, glm::vec2 point) {
    engine::Input::QueuePointerPressed(0, point);
    engine.RunFrame();
}
inline void MoveFrame(engine::Engine& engine, glm::vec2 point) {
    engine::Input::QueuePointerMoved(0, point);
    engine.RunFrame();
}
inline void ReleaseFrame(engine::Engine& engine, glm::vec2 point) {
    engine::Input::QueuePointerReleased(0, point);
    engine.RunFrame();
}

// A folder of its own for one test, removed when the test ends.
class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path_ = std::filesystem::temp_directory_path() / ("lotbreak-test-" + std::to_string(::getpid()) + "-" +
                                                          std::to_string(stamp) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};
