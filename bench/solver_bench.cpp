// The solver proving the shortest clearing order of shipped levels: the hardest few one by one,
// and every shipped level in one run. Reports per level the time (the benchmark's own), the peak
// resident memory the solve adds, the length found and whether it was proven shortest.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "largest_level.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/swipe_solver.h"

namespace {

// Kilobytes of one line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return 0;
}

struct Measured {
    SwipeSolution solution;
    double peakMb = 0;
};

// One proof with the resident high-water mark reset first, so the peak is this solve's own. Only
// the solve itself is timed.
Measured SolveMeasured(benchmark::State& state, const Velnora::Level& level, const SwipeSolverOptions& options) {
    state.PauseTiming();
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = StatusKb("VmRSS");
    state.ResumeTiming();
    Measured measured{SolveSwipes(level, options), 0};
    state.PauseTiming();
    measured.peakMb = static_cast<double>(std::max(0L, StatusKb("VmHWM") - before)) / 1024.0;
    state.ResumeTiming();
    return measured;
}

SwipeSolverOptions Proving() {
    SwipeSolverOptions options;
    options.maxStates = 1LL << 40;  // no limit: the search runs until it has its proof
    return options;
}

// Argument: the level's index in the database.
void BM_SolverProveShortest(benchmark::State& state) {
    const Velnora::Level& level = *bench::ShippedLevels().GetLevel(static_cast<int>(state.range(0)));
    const SwipeSolverOptions options = Proving();
    Measured measured;
    for (auto _ : state) measured = SolveMeasured(state, level, options);
    state.SetLabel(level.Name());
    state.counters["swipes"] = static_cast<double>(measured.solution.swipes.size());
    state.counters["proven"] = measured.solution.shortest;
    state.counters["states"] = static_cast<double>(measured.solution.statesSearched);
    state.counters["peak_MB"] = measured.peakMb;
}
// The four hardest shipped levels: 10 x 14 lots with two or three slides.
BENCHMARK(BM_SolverProveShortest)->Arg(49)->Arg(55)->Arg(59)->Arg(62)->Unit(benchmark::kMillisecond);

// Every shipped level, one after the other: the slowest level's time and the largest peak.
void BM_SolverProveEveryLevel(benchmark::State& state) {
    const Velnora::LevelDatabase& database = bench::ShippedLevels();
    const SwipeSolverOptions options = Proving();
    double slowestMs = 0, peakMb = 0, unproven = 0;
    for (auto _ : state) {
        for (int i = 0; i < database.LevelsCount(); ++i) {
            const auto start = std::chrono::steady_clock::now();
            const Measured measured = SolveMeasured(state, *database.GetLevel(i), options);
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            slowestMs = std::max(slowestMs, took.count());
            peakMb = std::max(peakMb, measured.peakMb);
            unproven += !measured.solution.shortest;
        }
    }
    state.counters["levels"] = database.LevelsCount();
    state.counters["slowest_ms"] = slowestMs;
    state.counters["largest_peak_MB"] = peakMb;
    state.counters["unproven"] = unproven;
}
BENCHMARK(BM_SolverProveEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
