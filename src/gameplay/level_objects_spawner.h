#pragma once
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

class MovableController;
class ObstacleController;

// Puts the current level's cars and obstacles on the field from the pools, keeps the lists of
// those on the field, and plays the bounce sequences that reveal and clear them one after another
// with a rising sound. One component in the game scene; its state is static.
class LevelObjectsSpawner : public engine::Component {
public:
    // The cars on the field in the level's order; cars that left the lot are removed.
    static const std::vector<MovableController*>& Movables();
    static const std::vector<ObstacleController*>& Obstacles();

    static int MovablesCount();
    static bool IsMovablesEmpty();
    static MovableController* GetCar(int index);

    // Takes the level's objects from the pools; unscaled they wait at scale 0 for a bounce.
    static void SpawnObstacles(bool scaled);
    static void SpawnCars(bool scaled);
    static void RemoveCar(MovableController& movable);
    static void DisableMovables();
    // Only that car accepts swipes (the tutorial).
    static void SetInteractables(const MovableController* interactableCar);
    static void ResetInteractables();

    static engine::Routine SpawnBounceCars();
    static engine::Routine HideBounceCars();
    static engine::Routine SpawnBounceObstacles();
    static engine::Routine HideBounceObstacles();

    // Snapshots the cars and takes them off the field; RestoreCarsFromSave puts them back.
    static void SaveCars();
    static void RestoreCarsFromSave();

    // The pause between two objects of a bounce sequence of `count` objects.
    static float StepDelay(int count);

protected:
    void Awake() override;
};
