/*
 * Translates between the running scene and the solver's model of a lot. Observe turns world
 * positions into whole-cell offsets from each car's starting place, Car and Obstacle find the
 * scene object behind a level index, and the remaining checks tell whether a swipe can be made
 * now. Nothing is stored here: each call reads the spawner's current lists.
 */
#include "gameplay/lot_view.h"

#include <cmath>

#include "engine/physics/box_collider.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_controller.h"
#include "level/level.h"
#include "level/movable_object.h"
#include "level/placement.h"

void LotView::Observe(const Lot& lot, const Velnora::Level& level, Lot::State& state) {
    state.assign(static_cast<std::size_t>(lot.CarsCount()), 0);
    const auto& cars = level.MovableObjects();
    for (int i = 0; i < lot.CarsCount(); ++i) {
        const MovableController* car = Car(level, i);
        if (!car || car->IsFinishing()) {
            state[static_cast<std::size_t>(i)] = Lot::GONE;
            continue;
        }
        const auto& data = cars[static_cast<std::size_t>(i)];
        // Home is computed from the level data with the same placement function that put the car
        // down, so the difference to its present position is the distance driven.
        const glm::vec3 home = PlaceOnGrid(data.position, data.angle, data.element->Size(), level.Size().y).position;
        const glm::vec3 now = car->Position();
        // Columns grow with x, rows against z.
        const glm::ivec2 moved{static_cast<int>(std::lround(now.x - home.x)),
                               -static_cast<int>(std::lround(now.z - home.z))};
        const glm::ivec2 step = lot.GetCar(i).step;
        // The dot product keeps the part along the car's axis, signed by its step. With step (1,
        // 0) and a car 2.1 units right of home, moved is (2, 0) and the state is 2.
        state[static_cast<std::size_t>(i)] = static_cast<std::int8_t>(moved.x * step.x + moved.y * step.y);
    }
}

MovableController* LotView::Car(const Velnora::Level& level, int car) {
    // Cars are matched by the address of their level data, so `level` must be the object they were
    // initialised from; a copy would match none.
    const auto* data = &level.MovableObjects()[static_cast<std::size_t>(car)];
    for (MovableController* candidate : LevelObjectsSpawner::Movables())
        if (candidate && candidate->Data() == data) return candidate;
    return nullptr;
}

ObstacleController* LotView::Obstacle(const Velnora::Level& level, int obstacle) {
    const auto* data = &level.obstacles[static_cast<std::size_t>(obstacle)];
    for (ObstacleController* candidate : LevelObjectsSpawner::Obstacles())
        if (candidate && candidate->Data() == data) return candidate;
    return nullptr;
}

bool LotView::ArmShut(const Velnora::Level& level, int obstacle) {
    const ObstacleController* barrier = Obstacle(level, obstacle);
    // A missing obstacle, or one without a blocking collider, counts as not shut.
    return barrier && barrier->blockingCollider && barrier->blockingCollider->Enabled();
}

bool LotView::ArmAsSwipeNeeds(const Velnora::Level& level, const Swipe& swipe) {
    // The two flags have opposite senses, so unequal means fitting: an arm that is down (true)
    // suits a swipe that wants it not open (false).
    return swipe.barrier < 0 || ArmShut(level, swipe.barrier) != swipe.barrierOpen;
}

bool LotView::Busy() {
    for (const MovableController* car : LevelObjectsSpawner::Movables()) {
        if (!car) continue;
        if (car->IsCollisionMovement()) return true;
        // A leaving car still has isMoving set, so its route stage decides instead; at FINISHING
        // it has completed its turn and no longer holds up the next swipe.
        if (car->IsFinishing() ? car->GetFinishSnap().stage != FinishSnap::FinishStage::FINISHING : car->IsMoving())
            return true;
    }
    return false;
}
