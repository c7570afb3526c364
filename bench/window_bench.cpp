// The game in a window (SDL's offscreen driver, so no display is needed; Mesa's llvmpipe draws):
// the cost of a rendered frame of the largest level, the time from launch to the first frame, and
// the peak memory of a whole run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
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

constexpr double MEGABYTE = 1024.0 * 1024.0;

// CPU time this thread has used, in seconds (the GL driver's own threads are not in it).
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Bytes the process holds from malloc now (small blocks and mapped large ones).
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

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
        // The game's own heap: what its session holds on the largest level, before the renderer
        // has drawn any of it (the driver's copies of meshes and pictures are not the game's).
        const double heapBefore = HeapBytes();
        GameSession game(SessionOptions(window.DrawableSize()));
        HeadlessDriver driver(game, -1);
        driver.Frames(1);
        const int level = LargestLevel(*GameController::LevelDatabase());
        GameController::SetActualLevelId(level);
        GameController::SetCurrentLevelId(level);
        GameController::StartLevel(level, true);
        driver.Frames(240);  // the cars have popped in and the camera has settled
        state.counters["game_heap_MB"] = (HeapBytes() - heapBefore) / MEGABYTE;
        double cpu = 0.0;
        for (auto _ : state) {
            const double start = ThreadCpuSeconds();
            game.RunFrame(HeadlessDriver::FRAME);
            renderer.DrawFrame(window.DrawableSize());
            glFinish();
            cpu += ThreadCpuSeconds() - start;
        }
        // Main-thread CPU of a frame: the game's frame and the GL calls, without the driver's
        // rasteriser threads (glFinish waits for them without spending this thread's time).
        state.counters["main_cpu_ms"] =
            cpu * 1000.0 / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
        state.counters["heap_MB"] = HeapBytes() / MEGABYTE;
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
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = ThreadCpuSeconds();
        WindowedGame::Options options;
        options.session = SessionOptions({540, 960});
        options.window.hidden = true;
        auto game = std::make_unique<WindowedGame>(options);
        game->StepFrame(HeadlessDriver::FRAME);
        glFinish();
        cpu += ThreadCpuSeconds() - start;
        state.PauseTiming();
        game.reset();
        std::filesystem::remove_all(BenchData());
        state.ResumeTiming();
    }
    state.counters["main_cpu_ms"] = cpu * 1000.0 / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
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
        // The child's own high-water mark, read while it runs: its rusage would also count this
        // process's peak, which a spawned child inherits at exec.
        const std::string status = "/proc/" + std::to_string(child) + "/status";
        int exit = 0;
        while (waitpid(child, &exit, WNOHANG) == 0) {
            std::ifstream in(status);
            for (std::string line; std::getline(in, line);)
                if (line.rfind("VmHWM:", 0) == 0)
                    run.peakKilobytes = std::max(run.peakKilobytes, std::stol(line.substr(6)));
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(exit) || WEXITSTATUS(exit) != 0) run.seconds = -1.0;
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

// Peak resident memory of the game playing the largest level for ten seconds, at 1080 x 1920 and
// at 540 x 960.
void BM_PeakMemoryLargestLevel(benchmark::State& state) {
    const std::string screen = std::to_string(state.range(0)) + "x" + std::to_string(state.range(1));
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
        ChildRun run = RunGame({"--frames", "600", "--bot", "--screen", screen, "--level", level});
        if (run.seconds < 0) {
            state.SkipWithError("lotbreak did not run");
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_PeakMemoryLargestLevel)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
