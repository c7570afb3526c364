#pragma once
#include <vector>

namespace Velnora {
class Level;
}

// How the cars of a level can leave. A car leaves by driving straight forwards or backwards once
// no car and no obstacle stands between it and the edge of the lot. (The player's full set of
// moves, with cars slid partway and barriers that open, is SolveSwipes in swipe_solver.h.)
struct LevelSolution {
    std::vector<int> order;      // indices into the level's MovableObjects(), in an order that clears the lot
    std::vector<bool> forwards;  // forwards[k]: car order[k] leaves driving forwards (else backwards)
    int waves = 0;               // rounds in which every free car leaves at once; 1: no car has to wait
    std::vector<int> stuck;      // cars that can never leave

    bool Solvable() const { return stuck.empty(); }
};

// Solves a level whose elements lie inside the lot (as the loader guarantees). A car that leaves
// only frees cells, so a car that is free stays free: taking every free car, round by round,
// clears the lot whenever any order does, and the rounds are the fewest possible.
LevelSolution SolveLevel(const Velnora::Level& level);
