// Headless play on the largest shipped level: frames per second while the bot swipes cars that
// drive, collide and leave, and the cost of a frame in which nothing new starts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "allocation_counter.h"
#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "core/prefs_settings.h"
#include "engine/base/log.h"
#include "gameplay/game_controller.h"
#include "largest_level.h"
#include "level/level.h"
#include "level/level_database.h"

namespace {

using bench::LargestLevel;

struct Session {
    Session() : data(std::filesystem::temp_directory_path() / ("lotbreak-bench-" + std::to_string(::getpid()))) {
        engine::Log::SetEchoToStderr(false);
        std::filesystem::remove_all(data);
        GameSession::Options options;
        options.dataFolder = data;
        options.contentFolder = LOTBREAK_SOURCE_CONTENT_DIR;
        options.seed = 3;
        options.persistentPrefs = false;
        game = std::make_unique<GameSession>(options);
        driver = std::make_unique<HeadlessDriver>(*game, -1);
        driver->Frames(1);  // the game scene is loaded now; start it on the largest level
        int level = LargestLevel(*GameController::LevelDatabase());
        GameController::SetActualLevelId(level);
        GameController::SetCurrentLevelId(level);
        GameController::StartLevel(level, true);
        driver->Frames(180);
    }
    ~Session() {
        driver.reset();
        game.reset();
        std::filesystem::remove_all(data);
        engine::Log::SetEchoToStderr(true);
    }
    std::filesystem::path data;
    std::unique_ptr<GameSession> game;
    std::unique_ptr<HeadlessDriver> driver;
};

// The bot plays: swipes, cars driving, bumping and leaving, wins and the next levels. One bot plays
// on through every iteration, so it plans each level once, as in a real run.
void BM_HeadlessPlayWithBot(benchmark::State& state) {
    Session session;
    constexpr long long FRAMES = 600;
    Bot bot(*session.driver);
    std::uint64_t allocations = 0;
    long long frames = 0;
    for (auto _ : state) {
        const long long until = session.driver->FramesRun() + FRAMES;
        const long long from = session.driver->FramesRun();
        std::uint64_t before = bench::AllocationCount();
        bot.Play([&] { return session.driver->FramesRun() >= until; });
        allocations += bench::AllocationCount() - before;
        frames += session.driver->FramesRun() - from;
    }
    state.SetItemsProcessed(frames);
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessPlayWithBot)->Unit(benchmark::kMillisecond);

// A frame of the level on screen in which nothing new starts (cars parked, no input).
void BM_HeadlessIdleFrame(benchmark::State& state) {
    Session session;
    session.game->RunFrame(HeadlessDriver::FRAME);
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        std::uint64_t before = bench::AllocationCount();
        session.game->RunFrame(HeadlessDriver::FRAME);
        allocations += bench::AllocationCount() - before;
    }
    state.counters["frames_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeadlessIdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
