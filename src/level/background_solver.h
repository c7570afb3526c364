#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <thread>

#include "level/swipe_solver.h"

// Solves a lot away from the frame: Start hands the lot and where its cars stand to a worker
// thread, and the main loop picks the answer up with Take once it is there. Where the build has
// no threads (the browser) the solve runs at once inside Start. One solve at a time: a new Start
// waits for the one before it to end and drops its answer; so does the destructor.
class BackgroundSolver {
public:
    BackgroundSolver() = default;
    ~BackgroundSolver();
    BackgroundSolver(const BackgroundSolver&) = delete;
    BackgroundSolver& operator=(const BackgroundSolver&) = delete;

    void Start(const Lot& lot, const Lot::State& from, const SwipeSolverOptions& options);
    // The answer, once, when the solve has ended; nothing while it runs or when none was started.
    std::optional<SwipeSolution> Take();
    // A solve was started and its answer not yet taken.
    bool Busy() const { return job_ != nullptr; }
    // Waits for a running solve and drops its answer.
    void Cancel();

private:
    // What the worker and the main loop share: the worker writes the solution, then sets `done`.
    struct Job {
        Job(const Lot& solvedLot, const Lot::State& start, const SwipeSolverOptions& solveOptions)
            : lot(solvedLot), from(start), options(solveOptions) {}
        Lot lot;
        Lot::State from;
        SwipeSolverOptions options;
        SwipeSolution solution;
        std::atomic<bool> done{false};
    };
    static void Run(Job& job);

    std::shared_ptr<Job> job_;
    std::thread worker_;
};
