#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <ostream>
#include <random>

#include "level/level_solver.h"
#include "level/placement.h"
#include "level/swipe_solver.h"
#include "level_test_support.h"

namespace {

constexpr glm::ivec2 CAR{1, 2};

TEST(SwipeSolver, SlidesACarPartwayWhenTheCarsLockEachOtherIn) {
    LevelBuilder builder = Ring();
    // Driving straight out in some order cannot work.
    EXPECT_FALSE(SolveLevel(builder.level).Solvable());

    SwipeSolution solution = SolveSwipes(builder.level);
    ASSERT_TRUE(solution.solved);
    EXPECT_TRUE(solution.shortest);
    // Y backs one cell down into the gap; then X, V, U and Y drive out, each after the one before.
    ASSERT_EQ(solution.swipes.size(), 5u);
    EXPECT_EQ(solution.swipes[0], (Swipe{1, false, 1, false, -1, false}));
    EXPECT_EQ(solution.slides, 1);
    EXPECT_EQ(solution.rounds, 5);
    EXPECT_EQ(solution.blockedAtStart, 4);
    EXPECT_TRUE(Clears(builder.level, solution.swipes));

    // The quick search finds a solution too, and stays within the rules.
    SwipeSolverOptions any;
    any.shortest = false;
    SwipeSolution quick = SolveSwipes(builder.level, any);
    ASSERT_TRUE(quick.solved);
    EXPECT_TRUE(Clears(builder.level, quick.swipes));
}

TEST(SwipeSolver, ALockWithNoRoomToSlideIsUnsolvable) {
    LevelBuilder builder = Ring();
    builder.Cone({3, 5});  // fills the gap under Y
    SwipeSolution solution = SolveSwipes(builder.level);
    EXPECT_FALSE(solution.solved);
    EXPECT_TRUE(solution.unsolvable);
    EXPECT_TRUE(solution.swipes.empty());
}

TEST(SwipeSolver, CarsThatCanAllDriveOutNeedOneSwipeEach) {
    // The solver's order is the round-by-round one: nothing is searched.
    LevelBuilder builder({4, 5});
    builder.Cone({0, 1}).Car(CAR, {2, 1}, 90).Car(CAR, {3, 1}, 0).Cone({3, 0}).Car(CAR, {2, 4}, 270);
    SwipeSolution solution = SolveSwipes(builder.level);
    ASSERT_TRUE(solution.solved);
    EXPECT_TRUE(solution.shortest);
    EXPECT_EQ(solution.swipes.size(), 3u);
    EXPECT_EQ(solution.slides, 0);
    EXPECT_EQ(solution.rounds, 3);
    EXPECT_EQ(solution.statesSearched, 0);
    EXPECT_TRUE(Clears(builder.level, solution.swipes));
}

// The swipes one car is offered in one direction, next to barriers.
TEST(SwipeSolver, ABarrierArmCanBeWaitedForShutOrOpen) {
    struct Case {
        const char* what;
        LevelBuilder (*build)();
        bool forwards;
        std::vector<Swipe> expected;
    };
    const Case cases[] = {
        {"an arm on the way out: stop at it shut, or drive under it open",
         [] {
             LevelBuilder b({2, 5});
             b.Barrier({0, 1}, 0).Car(CAR, {1, 3}, 0);
             return b;
         },
         true,
         {{0, true, 1, false, 0, false}, {0, true, 0, true, 0, true}}},
        {"a car under the arm holds it open: it is just a car",
         [] {
             LevelBuilder b({2, 5});
             b.Barrier({0, 1}, 0).Car(CAR, {1, 3}, 0).Car(CAR, {1, 0}, 0);
             return b;
         },
         true,
         {{0, true, 1, false, -1, false}}},
        {"two arms on one way: only the stop in front of the first",
         [] {
             LevelBuilder b({2, 7});
             b.Barrier({0, 3}, 0).Barrier({0, 1}, 0).Car(CAR, {1, 5}, 0);
             return b;
         },
         true,
         {{0, true, 1, false, 0, false}}},
        {"under the open arm and into its post, which always blocks",
         [] {
             LevelBuilder b({4, 1});
             b.Barrier({0, 0}, 0).Car(CAR, {3, 0}, 90);
             return b;
         },
         false,
         {{0, false, 1, false, 0, true}}},
        {"a barrier turned a quarter: the arm below its post",
         [] {
             LevelBuilder b({4, 3});
             b.Barrier({1, 0}, 90).Car(CAR, {2, 1}, 270);
             return b;
         },
         true,
         {{0, true, 0, true, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelBuilder builder = c.build();
        const Lot lot(builder.level);
        std::vector<Swipe> swipes;
        lot.SwipesOf(lot.Start(), 0, c.forwards, swipes);
        EXPECT_EQ(swipes, c.expected);
    }
}

TEST(SwipeSolver, ALotClearedOnlyUnderAnOpenArm) {
    // The car's back is against a cone; its only way out is under the arm.
    LevelBuilder builder({2, 4});
    builder.Barrier({0, 0}, 0).Car(CAR, {1, 1}, 0).Cone({1, 3});
    SwipeSolution solution = SolveSwipes(builder.level);
    ASSERT_TRUE(solution.solved);
    EXPECT_EQ(solution.swipes, (std::vector<Swipe>{{0, true, 0, true, 0, true}}));
}

// The fewest swipes that clear the lot, by plain breadth-first search over every state: -1 when
// none does, -2 when the lot has more than `most` states.
int FewestSwipes(const Lot& lot, std::size_t most) {
    std::map<Lot::State, int> depth{{lot.Start(), 0}};
    std::deque<Lot::State> queue{lot.Start()};
    while (!queue.empty()) {
        const Lot::State state = queue.front();
        queue.pop_front();
        const int d = depth[state];
        if (Lot::CarsLeft(state) == 0) return d;
        for (const Swipe& swipe : lot.Swipes(state)) {
            Lot::State next = state;
            lot.Apply(next, swipe);
            if (depth.emplace(next, d + 1).second) queue.push_back(next);
        }
        if (depth.size() > most) return -2;
    }
    return -1;
}

// The ring of four cars with a few random cars, cones and now and then a barrier around it: lots
// that need slides, or that nothing clears.
LevelBuilder AroundTheRing(std::mt19937& rng) {
    LevelBuilder builder = Ring();
    const glm::ivec2 size = builder.level.size;
    std::vector<glm::ivec2> taken;
    for (const auto& o : builder.level.obstacles) taken.push_back(o.position);
    for (const auto& car : builder.level.MovableObjects()) {
        const auto cells = FootprintCells(car.position, car.angle, car.element->Size());
        taken.insert(taken.end(), cells.begin(), cells.end());
    }
    const auto fits = [&](const std::vector<glm::ivec2>& cells) {
        for (glm::ivec2 c : cells)
            if (c.x < 0 || c.y < 0 || c.x >= size.x || c.y >= size.y ||
                std::find(taken.begin(), taken.end(), c) != taken.end())
                return false;
        taken.insert(taken.end(), cells.begin(), cells.end());
        return true;
    };
    const auto cell = [&] { return glm::ivec2(static_cast<int>(rng() % size.x), static_cast<int>(rng() % size.y)); };
    const auto angle = [&] { return 90 * static_cast<int>(rng() % 4); };
    if (rng() % 3 == 0) {
        const glm::ivec2 post = cell();
        const int turn = angle();
        if (fits(FootprintCells(post, turn, {2, 1}))) builder.Barrier(post, turn);
    }
    for (int cones = static_cast<int>(rng() % 3); cones > 0; --cones)
        if (const glm::ivec2 at = cell(); fits({at})) builder.Cone(at);
    for (int cars = 1 + static_cast<int>(rng() % 3); cars > 0; --cars) {
        const glm::ivec2 at = cell();
        const int turn = angle();
        if (fits(FootprintCells(at, turn, CAR))) builder.Car(CAR, at, turn);
    }
    return builder;
}

TEST(SwipeSolver, TheShortestSearchAgreesWithPlainBreadthFirstSearch) {
    std::mt19937 rng(11);
    int searched = 0, unsolvable = 0;
    for (int lot = 0; lot < 200; ++lot) {
        LevelBuilder builder = AroundTheRing(rng);
        SCOPED_TRACE("lot " + std::to_string(lot));
        const int fewest = FewestSwipes(Lot(builder.level), 200000);
        if (fewest == -2) continue;
        const SwipeSolution solution = SolveSwipes(builder.level);
        if (fewest == -1) {
            EXPECT_TRUE(solution.unsolvable);
            EXPECT_FALSE(solution.solved);
            ++unsolvable;
            continue;
        }
        ASSERT_TRUE(solution.solved);
        EXPECT_TRUE(solution.shortest);
        EXPECT_EQ(static_cast<int>(solution.swipes.size()), fewest);
        EXPECT_TRUE(Clears(builder.level, solution.swipes));
        searched += solution.slides > 0;
    }
    // The table reaches the search: lots that need slides, and lots locked for good.
    EXPECT_GE(searched, 20);
    EXPECT_GE(unsolvable, 10);
}

}  // namespace
