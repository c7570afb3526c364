/*
 * Runs one solve at a time on a worker and hands its answer over through a shared job. Start, Take
 * and Cancel belong to a single thread, since job_ and worker_ have no lock. Only `done` is polled
 * across threads: its release store follows the writing of the solution, and Take's acquire load
 * precedes the reading.
 */
#include "level/background_solver.h"

#include <exception>

#include "engine/platform/threads.h"

BackgroundSolver::~BackgroundSolver() { Cancel(); }

void BackgroundSolver::Run(Job& job) {
    try {
        job.solution = SolveSwipes(job.lot, job.from, job.options);
    } catch (const std::exception&) {
        // Out of memory on a huge search: no answer (solved stays false) rather than a dead game.
        job.solution = SwipeSolution{};
    }
    job.done.store(true, std::memory_order_release);
}

void BackgroundSolver::Start(const Lot& lot, const Lot::State& from, const SwipeSolverOptions& options) {
    Cancel();
    job_ = std::make_shared<Job>(lot, from, options);
    if constexpr (engine::HAS_THREADS) worker_ = std::thread([job = job_] { Run(*job); });
    else Run(*job_);
}

std::optional<SwipeSolution> BackgroundSolver::Take() {
    if (!job_ || !job_->done.load(std::memory_order_acquire)) return std::nullopt;
    // `done` is the last thing Run sets, so this join waits only for the thread to wind up, not
    // for the search.
    if (worker_.joinable()) worker_.join();
    SwipeSolution solution = std::move(job_->solution);
    job_.reset();
    return solution;
}

void BackgroundSolver::Cancel() {
    if (worker_.joinable()) worker_.join();
    job_.reset();
}
