// The hint's search: from a position part way through a level, the worker thread's answer (the
// next swipe of a shortest clearing order), timed from the hand-over to the answer picked up, as
// the game's frame does it. Positions lie along the level's own shortest order, after 0, 1/4, 1/2
// and 3/4 of its swipes. The aim: under 100 ms on the largest lot, and on every shipped level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "largest_level.h"
#include "level/background_solver.h"
#include "level/level.h"
#include "level/level_database.h"
#include "level/swipe_solver.h"
#include "presentation/hint_controller.h"

namespace {

SwipeSolverOptions HintOptions() {
    SwipeSolverOptions options;
    options.maxStates = HintController::MAX_STATES;
    return options;
}

// Where the cars stand after the first `quarters` quarters of the level's shortest order.
Lot::State Position(const Lot& lot, int quarters) {
    const std::vector<Swipe> order = SolveSwipes(lot, lot.Start(), HintOptions()).swipes;
    Lot::State state = lot.Start();
    const std::size_t played = order.size() * static_cast<std::size_t>(quarters) / 4;
    for (std::size_t i = 0; i < played; ++i) lot.Apply(state, order[i]);
    return state;
}

// One hint: handed to the worker, the answer picked up as soon as it is there.
SwipeSolution AskWorker(BackgroundSolver& solver, const Lot& lot, const Lot::State& from) {
    solver.Start(lot, from, HintOptions());
    for (;;) {
        if (std::optional<SwipeSolution> answer = solver.Take()) return *answer;
        std::this_thread::yield();
    }
}

// Arguments: the quarters of the largest level's order already played.
void BM_HintSearchLargestLevel(benchmark::State& state) {
    const Velnora::Level& level = *bench::ShippedLevels().GetLevel(bench::LargestLevel(bench::ShippedLevels()));
    const Lot lot(level);
    const Lot::State from = Position(lot, static_cast<int>(state.range(0)));
    BackgroundSolver solver;
    SwipeSolution answer;
    for (auto _ : state) answer = AskWorker(solver, lot, from);
    state.SetLabel(level.Name());
    state.counters["swipes_left"] = static_cast<double>(answer.swipes.size());
    state.counters["proven"] = answer.shortest;
    state.counters["states"] = static_cast<double>(answer.statesSearched);
}
BENCHMARK(BM_HintSearchLargestLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// Every shipped level from every one of those positions: the slowest hint, and how many answers
// were not proven shortest.
void BM_HintSearchEveryLevel(benchmark::State& state) {
    const Velnora::LevelDatabase& database = bench::ShippedLevels();
    double slowestMs = 0, unproven = 0, hints = 0;
    std::string slowest;
    BackgroundSolver solver;
    for (auto _ : state) {
        for (int i = 0; i < database.LevelsCount(); ++i) {
            const Lot lot(*database.GetLevel(i));
            for (int quarters = 0; quarters < 4; ++quarters) {
                state.PauseTiming();
                const Lot::State from = Position(lot, quarters);
                state.ResumeTiming();
                const auto start = std::chrono::steady_clock::now();
                const SwipeSolution answer = AskWorker(solver, lot, from);
                const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
                if (took.count() > slowestMs) {
                    slowestMs = took.count();
                    slowest = database.GetLevel(i)->Name() + " after " + std::to_string(quarters) + "/4";
                }
                unproven += !answer.shortest;
                ++hints;
            }
        }
    }
    state.SetLabel("slowest: " + slowest);
    state.counters["hints"] = hints;
    state.counters["slowest_ms"] = slowestMs;
    state.counters["unproven"] = unproven;
}
BENCHMARK(BM_HintSearchEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
