#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "level/swipe_solver.h"
#include "level_layout.h"

namespace Velnora {
class LevelDatabase;
}

// What a generated level should look like and how hard it should be.
struct LevelTarget {
    glm::ivec2 size{6, 8};
    int cars = 6;  // every car of the level, vans and buses included
    int vans = 0;
    int buses = 0;
    int cones = 0;
    int planters = 0;
    int barriers = 0;
    // Difficulty: the rounds of the best solution (how many cars wait on others in a chain), the
    // swipes that only slide a car partway, and the length of the shortest solution.
    int minRounds = 1;
    int maxRounds = 1000;
    int minSlides = 0;
    int maxSlides = 1000;
    int minMoves = 0;
    // The difficulty measure (level_difficulty.h) of the solution, from the fewest to the most.
    double minMeasure = 0.0;
    double maxMeasure = 1e9;
    bool proveShortest = false;  // keep only levels whose shortest clearing order the search proved
    std::uint32_t seed = 1;
    int attempts = 20000;
    long long maxStates = 60000;  // per solve
};

struct GeneratedLevel {
    LevelLayout layout;
    SwipeSolution solution;
    int attempts = 0;
};

// Random lots, kept only once one meets the target; the same target and seed give the same level.
// Cars are put down one by one so that each can drive out past the ones before it (so the lot can
// be cleared in reverse order of placing), except a few, placed anywhere, when slides are wanted.
// The solver then has the last word. Nothing when no attempt meets the target.
std::optional<GeneratedLevel> GenerateLevel(const LevelTarget& target, const Velnora::LevelDatabase& catalogue);

// Why a target cannot be met at all (a problem with its numbers), or empty.
std::string CheckTarget(const LevelTarget& target);
