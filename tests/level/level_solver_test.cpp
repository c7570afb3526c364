#include <gtest/gtest.h>

#include "level/level_solver.h"
#include "level_test_support.h"

namespace {

constexpr glm::ivec2 CAR{1, 2};

TEST(LevelSolver, CarBlockedInFrontLeavesBackwards) {
    LevelBuilder builder({3, 4});
    builder.Cone({1, 0}).Car(CAR, {1, 1}, 0);  // facing up, the cone right in front
    LevelSolution solution = SolveLevel(builder.level);
    EXPECT_TRUE(solution.Solvable());
    EXPECT_EQ(solution.waves, 1);
    EXPECT_EQ(solution.forwards, std::vector<bool>{false});
}

TEST(LevelSolver, CarsWaitForTheCarsInTheirWay) {
    // Row 1: a cone, then car 0 facing right; car 1 stands across its way, car 2 across car 1's way down.
    LevelBuilder builder({4, 5});
    builder.Cone({0, 1}).Car(CAR, {2, 1}, 90).Car(CAR, {3, 1}, 0).Cone({3, 0}).Car(CAR, {2, 4}, 270);
    LevelSolution solution = SolveLevel(builder.level);
    EXPECT_TRUE(solution.Solvable());
    EXPECT_EQ(solution.order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(solution.forwards, (std::vector<bool>{true, false, true}));  // car 1 backs out past where car 2 stood
    EXPECT_EQ(solution.waves, 3);
}

TEST(LevelSolver, CarsThatBlockEachOtherAreStuck) {
    // One column sealed by cones at both ends, two cars in it; a third car is free.
    LevelBuilder builder({2, 6});
    builder.Cone({0, 0}).Cone({0, 5}).Car(CAR, {0, 1}, 0).Car(CAR, {0, 4}, 180).Car(CAR, {1, 0}, 0);
    LevelSolution solution = SolveLevel(builder.level);
    EXPECT_FALSE(solution.Solvable());
    EXPECT_EQ(solution.stuck, (std::vector<int>{0, 1}));
    EXPECT_EQ(solution.order, std::vector<int>{2});
}

TEST(LevelSolver, EveryColumnOfAWideCarNeedsAFreeLane) {
    // A 2 x 2 car facing up over columns 1 and 2: one cone ahead of its right half, one behind its left half.
    LevelBuilder builder({4, 4});
    builder.Car({2, 2}, {1, 1}, 0).Cone({2, 0}).Cone({1, 3});
    EXPECT_FALSE(SolveLevel(builder.level).Solvable());
}

}  // namespace
