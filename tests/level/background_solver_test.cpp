#include <gtest/gtest.h>

#include <thread>

#include "level/background_solver.h"
#include "level/swipe_solver.h"
#include "level_test_support.h"

namespace {

// Ring() (the solver's ring of four cars): five swipes, the first backing car 1 down one cell.

SwipeSolution Await(BackgroundSolver& solver) {
    for (;;) {
        if (std::optional<SwipeSolution> solution = solver.Take()) return *solution;
        std::this_thread::yield();
    }
}

// The answer handed back is the solver's own, from the position given, and is taken once.
TEST(BackgroundSolver, HandsBackTheShortestOrderFromThePositionGivenOnce) {
    LevelBuilder builder = Ring();
    const Lot lot(builder.level);
    BackgroundSolver solver;
    EXPECT_FALSE(solver.Take());

    solver.Start(lot, lot.Start(), {});
    EXPECT_TRUE(solver.Busy());
    const SwipeSolution fromStart = Await(solver);
    EXPECT_EQ(fromStart.swipes, SolveSwipes(lot, lot.Start()).swipes);
    ASSERT_EQ(fromStart.swipes.size(), 5u);
    EXPECT_FALSE(solver.Busy());
    EXPECT_FALSE(solver.Take());

    // One swipe on, the answer is the rest of the order.
    Lot::State after = lot.Start();
    lot.Apply(after, fromStart.swipes[0]);
    solver.Start(lot, after, {});
    const SwipeSolution rest = Await(solver);
    EXPECT_TRUE(rest.shortest);
    EXPECT_EQ(rest.swipes.size(), 4u);
}

// A new solve replaces the one running, whose answer never shows; cancelling drops the answer;
// a solver destroyed mid-solve waits for its worker.
TEST(BackgroundSolver, ANewStartOrCancelDropsTheAnswerBeforeIt) {
    LevelBuilder builder = Ring();
    const Lot lot(builder.level);
    Lot::State after = lot.Start();
    lot.Apply(after, SolveSwipes(lot, after).swipes[0]);

    BackgroundSolver solver;
    solver.Start(lot, lot.Start(), {});
    solver.Start(lot, after, {});
    EXPECT_EQ(Await(solver).swipes.size(), 4u);

    solver.Start(lot, lot.Start(), {});
    solver.Cancel();
    EXPECT_FALSE(solver.Busy());
    EXPECT_FALSE(solver.Take());

    BackgroundSolver leftRunning;
    leftRunning.Start(lot, lot.Start(), {});
}

}  // namespace
