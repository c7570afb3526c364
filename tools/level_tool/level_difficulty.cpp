/*
 * Turns a level's solution into one difficulty number by replaying its swipes, averaging the
 * choices open at each step and adding up weighted counts. The solution must belong to the given
 * level, since its swipes are applied in order from that level's start.
 */
#include "level_difficulty.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "level/level.h"

namespace {

constexpr double SWIPE_WEIGHT = 1.0;
constexpr double SLIDE_WEIGHT = 6.0;
constexpr double ROUND_WEIGHT = 4.0;
constexpr double BLOCKED_WEIGHT = 1.0;
// A waiting swipe is also counted in swipes, so it adds 3 in total.
constexpr double WAIT_WEIGHT = 2.0;
constexpr double BRANCHING_WEIGHT = 0.5;

}  // namespace

Difficulty MeasureDifficulty(const Velnora::Level& level, const SwipeSolution& solution) {
    Difficulty d;
    d.swipes = static_cast<int>(solution.swipes.size());
    d.slides = solution.slides;
    d.rounds = solution.rounds;
    d.blocked = solution.blockedAtStart;
    d.waits = static_cast<int>(
        std::count_if(solution.swipes.begin(), solution.swipes.end(), [](const Swipe& s) { return s.barrier >= 0; }));
    const Lot lot(level);
    Lot::State state = lot.Start();
    long long choices = 0;
    for (const Swipe& swipe : solution.swipes) {
        // Counted before Apply, so the choices are those the player had when making this swipe.
        choices += static_cast<long long>(lot.Swipes(state).size());
        lot.Apply(state, swipe);
    }
    // An empty solution skips the division by zero.
    if (d.swipes > 0) d.branching = static_cast<double>(choices) / d.swipes;
    const double sum = SWIPE_WEIGHT * d.swipes + SLIDE_WEIGHT * d.slides + ROUND_WEIGHT * d.rounds +
                       BLOCKED_WEIGHT * d.blocked + WAIT_WEIGHT * d.waits + BRANCHING_WEIGHT * d.branching;
    d.measure = std::round(sum * 10.0) / 10.0;
    return d;
}

std::string MeasureText(double measure) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", measure);
    return text;
}
