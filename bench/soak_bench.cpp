// The soak: the bot plays 400 000 frames (nearly two hours of game time) signed in to an account,
// the game's resident memory sampled every 10 000 frames. It fails when the memory grows beyond a
// small allowance once the first levels are behind it, when an error line is logged, or when a
// level the bot started was not cleared. The curve goes to stderr, one sample a line.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/bot.h"
#include "app/game_session.h"
#include "app/headless_driver.h"
#include "engine/base/log.h"
#include "gameplay/game_controller.h"

namespace {

constexpr long long SOAK_FRAMES = 400000;
constexpr long long SAMPLE_FRAMES = 10000;
// The first samples take in what the first levels load once (skins, pools, caches).
constexpr long long SETTLED_AFTER_FRAMES = 50000;
constexpr double GROWTH_ALLOWANCE_MB = 8.0;

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_Soak(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("lotbreak-soak-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "account");
    engine::Log::SetEchoToStderr(false);
    int errors = 0;
    std::string firstError;
    engine::Log::SetObserver([&](const engine::LogLine& line) {
        if (line.level != engine::LogLevel::Error) return;
        if (errors++ == 0) firstError = line.text;
    });

    GameSession::Options options;
    options.dataFolder = root / "data";
    options.contentFolder = LOTBREAK_SOURCE_CONTENT_DIR;
    options.account = (root / "account").string();
    options.seed = 11;
    double settled = 0.0, peak = 0.0, last = 0.0;
    int levelsStarted = 0, levelsWon = 0, replans = 0;
    for (auto _ : state) {
        GameSession game(options);
        HeadlessDriver driver(game, SOAK_FRAMES);
        Bot bot(driver);
        int level = -1;
        bool won = false;
        for (long long frame = 0; frame < SOAK_FRAMES; frame += SAMPLE_FRAMES) {
            // One sample's worth of frames, watching each level begin and end.
            const long long until = frame + SAMPLE_FRAMES;
            bot.Play([&] {
                if (GameController::CurrentLevelId() != level) {
                    level = GameController::CurrentLevelId();
                    ++levelsStarted;
                    won = false;
                }
                if (GameController::WinStage() && !won) {
                    won = true;
                    ++levelsWon;
                }
                return driver.FramesRun() >= until;
            });
            last = ResidentMegabytes();
            std::fprintf(stderr, "soak frame %lld resident %.1f MB levels %d\n", until, last, levelsWon);
            if (until == SETTLED_AFTER_FRAMES) settled = last;
            if (until > SETTLED_AFTER_FRAMES) peak = std::max(peak, last);
        }
        replans = bot.Replans();
        game.Quit();
    }
    engine::Log::SetObserver({});
    engine::Log::SetEchoToStderr(true);
    std::filesystem::remove_all(root);

    state.counters["resident_settled_mb"] = settled;
    state.counters["resident_peak_mb"] = peak;
    state.counters["resident_end_mb"] = last;
    state.counters["levels_cleared"] = levelsWon;
    state.counters["error_lines"] = errors;
    if (errors > 0) state.SkipWithError(("an error line: " + firstError).c_str());
    else if (peak - settled > GROWTH_ALLOWANCE_MB)
        state.SkipWithError("resident memory grew by more than the allowance after the first levels");
    // Every level the bot started and left was won (the one on the lot at the end may be unfinished).
    else if (levelsWon < levelsStarted - 1) state.SkipWithError("a level the bot started was not cleared");
    else if (replans > 0) state.SkipWithError("a swipe played out otherwise than the solver planned");
}
BENCHMARK(BM_Soak)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
