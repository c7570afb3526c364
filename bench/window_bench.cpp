// The game in a window (SDL's offscreen driver, so no display is needed; Mesa's llvmpipe draws):
// the cost of a rendered frame of the largest level, the time from launch to the first frame, and
// the peak memory of a whole run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <epoxy/gl.h>

#include "app/game_session.h"
#include "app/headless_driver.h"
#include "app/windowed_game.h"
#include "engine/base/log.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/scene_renderer.h"
#include "engine/sdl/window.h"
#include "gameplay/game_controller.h"
#include "largest_level.h"
#include "level/level.h"
#include "level/level_database.h"

extern char** environ;

namespace {

void UseOffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

std::filesystem::path BenchData() {
    return std::filesystem::temp_directory_path() / ("lotbreak-window-bench-" + std::to_string(::getpid()));
}

GameSession::Options SessionOptions(glm::ivec2 size) {
    GameSession::Options options;
    options.dataFolder = BenchData();
    options.contentFolder = LOTBREAK_SOURCE_CONTENT_DIR;
    options.seed = 3;
    options.persistentPrefs = false;
    options.screenWidth = size.x;
    options.screenHeight = size.y;
    return options;
}

using bench::LargestLevel;

// One frame of the game on the largest level, drawn at the phone's 1080 x 1920 (and 540 x 960).
void BM_RenderedFrameLargestLevel(benchmark::State& state) {
    UseOffscreenVideo();
    engine::Log::SetEchoToStderr(false);
    const glm::ivec2 size(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    engine::sdl::Window::Options windowOptions;
    windowOptions.width = size.x;
    windowOptions.height = size.y;
    windowOptions.hidden = true;
    engine::sdl::Window window(windowOptions);
    engine::sdl::Renderer renderer;
    {
        GameSession game(SessionOptions(window.DrawableSize()));
        HeadlessDriver driver(game, -1);
        driver.Frames(1);
        const int level = LargestLevel(*GameController::LevelDatabase());
        GameController::SetActualLevelId(level);
        GameController::SetCurrentLevelId(level);
        GameController::StartLevel(level, true);
        driver.Frames(240);  // the cars have popped in and the camera has settled
        for (auto _ : state) {
            game.RunFrame(HeadlessDriver::FRAME);
            renderer.DrawFrame(window.DrawableSize());
            glFinish();
        }
        state.counters["cached_meshes"] = static_cast<double>(renderer.Scene().CachedMeshCount());
    }
    std::filesystem::remove_all(BenchData());
    engine::Log::SetEchoToStderr(true);
}
BENCHMARK(BM_RenderedFrameLargestLevel)->Args({1080, 1920})->Args({540, 960})->Unit(benchmark::kMillisecond);

// In the process: the windowed game as the player starts it (window, GL renderer, the game's
// content, sprites and scenes), up to its first frame shown.
void BM_StartupToFirstFrameInProcess(benchmark::State& state) {
    UseOffscreenVideo();
    engine::Log::SetEchoToStderr(false);
    for (auto _ : state) {
        WindowedGame::Options options;
        options.session = SessionOptions({540, 960});
        options.window.hidden = true;
        auto game = std::make_unique<WindowedGame>(options);
        game->StepFrame(HeadlessDriver::FRAME);
        glFinish();
        state.PauseTiming();
        game.reset();
        std::filesystem::remove_all(BenchData());
        state.ResumeTiming();
    }
    engine::Log::SetEchoToStderr(true);
}
BENCHMARK(BM_StartupToFirstFrameInProcess)->Unit(benchmark::kMillisecond)->Iterations(5);

struct ChildRun {
    double seconds = 0.0;
    long peakKilobytes = 0;
};

// Runs the game's executable and waits for it; its wall time and its peak resident memory.
ChildRun RunGame(std::vector<std::string> arguments) {
    const std::filesystem::path data = BenchData();
    arguments.insert(arguments.begin(), LOTBREAK_EXECUTABLE);
    arguments.insert(arguments.end(), {"--data-dir", data.string(), "--seed", "3"});
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    ChildRun run;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.peakKilobytes = usage.ru_maxrss;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.seconds = -1.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::remove_all(data);
    return run;
}

// From launching `lotbreak` to its first frame shown (and its exit, which the time includes).
void BM_LaunchToFirstFrame(benchmark::State& state) {
    UseOffscreenVideo();
    for (auto _ : state) {
        ChildRun run = RunGame({"--frames", "1", "--screen", "540x960"});
        if (run.seconds < 0) {
            state.SkipWithError("lotbreak did not run");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_LaunchToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Peak memory of the game playing the largest level at 1080 x 1920 for ten seconds.
void BM_PeakMemoryLargestLevel(benchmark::State& state) {
    UseOffscreenVideo();
    std::string level;
    {
        engine::Log::SetEchoToStderr(false);
        GameSession game(SessionOptions({1080, 1920}));
        game.RunFrame(HeadlessDriver::FRAME);
        level = std::to_string(LargestLevel(*GameController::LevelDatabase()) + 1);
        engine::Log::SetEchoToStderr(true);
    }
    std::filesystem::remove_all(BenchData());
    long peak = 0;
    for (auto _ : state) {
        ChildRun run = RunGame({"--frames", "600", "--bot", "--screen", "1080x1920", "--level", level});
        if (run.seconds < 0) {
            state.SkipWithError("lotbreak did not run");
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_PeakMemoryLargestLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
