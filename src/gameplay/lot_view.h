#pragma once
#include "level/swipe_solver.h"

namespace Velnora {
class Level;
}
class MovableController;
class ObstacleController;

// The level on the field as the solver sees it: which of the level's cars still stand where, and
// what the barriers do. The bot and the play tests follow the solver's swipes with it.
class LotView {
public:
    // Where each car of `level` (the level on the field; `lot` built from it) stands now, snapped to
    // the grid along its axis; GONE once it is on its way out or has left. Written into `state`
    // (the bot looks every frame, so it keeps one).
    static void Observe(const Lot& lot, const Velnora::Level& level, Lot::State& state);
    // The car on the field for the level's car `car`; nullptr once it has left.
    static MovableController* Car(const Velnora::Level& level, int car);
    // The obstacle on the field for the level's obstacle `obstacle`; nullptr when there is none.
    static ObstacleController* Obstacle(const Velnora::Level& level, int obstacle);
    // Whether that barrier's arm blocks the way now.
    static bool ArmShut(const Velnora::Level& level, int obstacle);
    // Whether the barrier `swipe` waits for stands as the swipe needs it now (its arm up to drive
    // through, down to stop the car at it); true for a swipe that waits for none.
    static bool ArmAsSwipeNeeds(const Velnora::Level& level, const Swipe& swipe);
    // A car drives in the lot, springs back from a bump, or is on its way out but not yet on the
    // road (part of it may still stand in the lot): the next swipe should wait.
    static bool Busy();
};
