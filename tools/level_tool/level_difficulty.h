#pragma once
#include <string>

#include "level/swipe_solver.h"

namespace Velnora {
class Level;
}

// How hard a level plays, as one number made of what its solution counts. Each term with its weight:
//
//   swipes      x1   the swipes of the solution (cars to clear, plus the slides)
//   slides      x6   swipes that only move a car partway: the moves a player has to find
//   rounds      x4   the longest chain of swipes in which each needs the one before it
//   blocked     x1   cars that cannot drive out at the start
//   waits       x2   swipes that wait for a barrier's arm to open or shut
//   branching   x0.5   the mean number of swipes the player could make at each step of the solution
//
// rounded to one decimal, so the number printed is the number compared. The same level and
// solution always give the same number.
struct Difficulty {
    int swipes = 0;
    int slides = 0;
    int rounds = 0;
    int blocked = 0;
    int waits = 0;
    double branching = 0.0;
    double measure = 0.0;
};

Difficulty MeasureDifficulty(const Velnora::Level& level, const SwipeSolution& solution);

// "37.5", one decimal.
std::string MeasureText(double measure);
