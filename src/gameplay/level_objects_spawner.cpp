/*
 * Fills the field from the pools and empties it again, with one shared list for cars and one for
 * obstacles. Each spawn clears its list and refills it from LevelController's current level, so
 * that level must be set first. The bounce routines start one object per step and suspend in
 * between, while cars may leave or objects be destroyed. The reveals therefore check the live list
 * size on each pass, and the hiding routines walk a copy made of weak references.
 */
#include "gameplay/level_objects_spawner.h"

#include <map>

#include "core/ease.h"
#include "core/pool.h"
#include "core/tween_extensions.h"
#include "engine/base/statics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_pool_handler.h"
#include "gameplay/movable_controller.h"
#include "gameplay/obstacle_controller.h"
#include "level/level.h"
#include "presentation/game_audio_controller.h"

using Velnora::Ease;
using Velnora::TweenExtensions::DOScale;

namespace {

// Neither list owns its objects.
std::vector<MovableController*> movables;
std::vector<ObstacleController*> obstacles;
// Keyed by the level's record of the car.
std::map<const Velnora::MovableObjectData*, MovableController::State> savedMovables;

engine::StaticReset resetSpawner([] {
    movables.clear();
    obstacles.clear();
    savedMovables.clear();
});

constexpr glm::vec3 HALF_SCALE{0.5f};
constexpr glm::vec3 FULL_SCALE{1.0f};
constexpr glm::vec3 NO_SCALE{0.0f};
constexpr float BOUNCE_PITCH = 0.75f;
constexpr float BOUNCE_PITCH_RANGE = 0.5f;
// As long as one whole bounce, 0.15 + 0.35 seconds, so the object started last can finish before
// the routine ends.
constexpr float CLOSING_WAIT = 0.5f;

// Spawning without a current level would dereference null.
const Velnora::Level& CurrentLevel() { return *LevelController::CurrentLevel(); }

// Rises evenly from 0.75 and stays below 1.25: of ten objects the first plays at 0.75, the sixth
// at 1.0 and the last at 1.2. A count of zero never gets here, because the loops that call it
// don't run then.
float Pitch(int index, float count) { return BOUNCE_PITCH + BOUNCE_PITCH_RANGE * static_cast<float>(index) / count; }

// A quick grow to half size, then an overshooting settle at full size.
void BounceIn(engine::Component& object) {
    // The tween may complete after the object has been destroyed, so the callback holds a weak
    // reference and checks it first.
    engine::Ref<engine::GameObject> target(&object.GetGameObject());
    DOScale(object.GetTransform(), HALF_SCALE, 0.15f).OnComplete([target] {
        if (engine::GameObject* alive = target.Get())
            DOScale(alive->GetTransform(), FULL_SCALE, 0.35f).SetEasing(Ease::Type::BackOut);
    });
}

// A wind-up to half size, then gone; `hidden` runs once the object is at scale 0.
template <class Controller>
void BounceOut(Controller& object) {
    // Both callbacks look the object up again, since it can be destroyed during either half of the
    // tween.
    engine::Ref<Controller> target(&object);
    DOScale(object.GetTransform(), HALF_SCALE, 0.35f).SetEasing(Ease::Type::BackIn).OnComplete([target] {
        Controller* alive = target.Get();
        if (!alive) return;
        DOScale(alive->GetTransform(), NO_SCALE, 0.15f).OnComplete([target] {
            Controller* hidden = target.Get();
            if (!hidden) return;
            // Deactivated before the scale is restored, so the object doesn't flash up at full
            // size. It goes back to full scale so that its next use doesn't start from 0.
            hidden->GetGameObject().SetActive(false);
            hidden->GetTransform().SetLocalScale(FULL_SCALE);
            hidden->Disable();
        });
    });
}

// The pool logs a missing template itself; such an object is left off the field.
template <class Controller>
Controller* TakeFromPool(Velnora::Pool& pool) {
    engine::GameObject* object = pool.GetPooledObject(true);
    return object ? object->GetComponent<Controller>() : nullptr;
}

}  // namespace

// A newly loaded scene must not start with pointers to the objects of the previous one.
void LevelObjectsSpawner::Awake() {
    movables.clear();
    obstacles.clear();
    savedMovables.clear();
}

const std::vector<MovableController*>& LevelObjectsSpawner::Movables() { return movables; }
const std::vector<ObstacleController*>& LevelObjectsSpawner::Obstacles() { return obstacles; }
int LevelObjectsSpawner::MovablesCount() { return static_cast<int>(movables.size()); }
bool LevelObjectsSpawner::IsMovablesEmpty() { return movables.empty(); }
// An index outside the list, negative ones included, throws std::out_of_range.
MovableController* LevelObjectsSpawner::GetCar(int index) { return movables.at(index); }

// Larger groups get shorter pauses, which keeps the whole sequence brief: 4 objects start within
// 0.2 seconds, 9 within 0.27 and 20 within 0.32.
float LevelObjectsSpawner::StepDelay(int count) { return count <= 4 ? 0.05f : count <= 9 ? 0.03f : 0.016f; }

void LevelObjectsSpawner::SpawnObstacles(bool scaled) {
    obstacles.clear();
    const Velnora::Level& level = CurrentLevel();
    for (int i = 0; i < level.ObstaclesCount(); ++i) {
        const Velnora::ObstacleData& data = level.GetObstacle(i);
        auto* obstacle = TakeFromPool<ObstacleController>(LevelPoolHandler::GetObstaclePool(*data.Obstacle()));
        if (!obstacle) continue;
        // Init runs at full scale whatever scale the pooled object was left with; the scale the
        // caller asked for is applied afterwards.
        obstacle->GetTransform().SetLocalScale(FULL_SCALE);
        obstacle->Init(data);
        obstacle->GetTransform().SetLocalScale(scaled ? FULL_SCALE : NO_SCALE);
        obstacles.push_back(obstacle);
    }
}

// A car the pool cannot supply is skipped, so the list can be shorter than the level's and its
// indices need not match the level's.
void LevelObjectsSpawner::SpawnCars(bool scaled) {
    movables.clear();
    for (const Velnora::MovableObjectData& data : CurrentLevel().MovableObjects()) {
        auto* car = TakeFromPool<MovableController>(LevelPoolHandler::GetMovablePool(*data.MovableObject()));
        if (!car) continue;
        car->Init(data);
        car->GetTransform().SetLocalScale(scaled ? FULL_SCALE : NO_SCALE);
        movables.push_back(car);
    }
}

// A car that is not on the list leaves the list unchanged but is still disabled.
void LevelObjectsSpawner::RemoveCar(MovableController& movable) {
    std::erase(movables, &movable);
    movable.Disable();
}

void LevelObjectsSpawner::DisableMovables() {
    for (MovableController* car : movables) car->Disable();
}

// A null argument matches no car and so locks them all; ResetInteractables undoes either case.
void LevelObjectsSpawner::SetInteractables(const MovableController* interactableCar) {
    for (MovableController* car : movables) car->SetInteractable(car == interactableCar);
}

void LevelObjectsSpawner::ResetInteractables() {
    for (MovableController* car : movables) car->SetInteractable(true);
}

engine::Routine LevelObjectsSpawner::SpawnBounceCars() {
    SpawnCars(false);
    // The count at the start fixes the step and the pitch scale. The second loop condition guards
    // the index, as the list may shrink during a wait.
    const int count = MovablesCount();
    const float step = StepDelay(count);
    for (int i = 0; i < count && i < MovablesCount(); ++i) {
        BounceIn(*movables[i]);
        GameAudioController::PlayBounceSpawn(Pitch(i, static_cast<float>(count)));
        co_await engine::WaitSeconds{step};
    }
    // With ten cars still listed this waits 0.16 + 0.5 = 0.66 seconds after the last step, so
    // ReplayLevelRoutine resumes once the cars have settled.
    co_await engine::WaitSeconds{step * static_cast<float>(MovablesCount()) + CLOSING_WAIT};
}

// Ends right after the last step, without a closing wait, so the last obstacles are still growing
// when it returns.
engine::Routine LevelObjectsSpawner::SpawnBounceObstacles() {
    SpawnObstacles(false);
    const int count = static_cast<int>(obstacles.size());
    const float step = StepDelay(count);
    for (int i = 0; i < count && i < static_cast<int>(obstacles.size()); ++i) {
        BounceIn(*obstacles[i]);
        GameAudioController::PlayBounceSpawn(Pitch(i, static_cast<float>(count)));
        co_await engine::WaitSeconds{step};
    }
}

engine::Routine LevelObjectsSpawner::HideBounceCars() {
    const float step = StepDelay(MovablesCount());
    const float count = static_cast<float>(MovablesCount());
    // A car that leaves meanwhile is hidden all the same.
    const std::vector<engine::Ref<MovableController>> cars(movables.begin(), movables.end());
    // A destroyed car is skipped but keeps its sound and its pause, so the rhythm stays even.
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        if (MovableController* car = cars[i].Get()) BounceOut(*car);
        GameAudioController::PlayBounceHide(Pitch(i, count));
        co_await engine::WaitSeconds{step};
    }
    co_await engine::WaitSeconds{step * static_cast<float>(MovablesCount()) + CLOSING_WAIT};
    // Until this point the cars remain listed while they shrink. Clearing the list directly
    // bypasses MovableFinished, so emptying it here does not win the level.
    movables.clear();
}

engine::Routine LevelObjectsSpawner::HideBounceObstacles() {
    const float step = StepDelay(static_cast<int>(obstacles.size()));
    const float count = static_cast<float>(obstacles.size());
    // The obstacles as they were: an environment skin change meanwhile destroys them, and the
    // pools take back whatever stands on the field at the end.
    const std::vector<engine::Ref<ObstacleController>> hidden(obstacles.begin(), obstacles.end());
    for (int i = 0; i < static_cast<int>(hidden.size()); ++i) {
        if (ObstacleController* obstacle = hidden[i].Get()) BounceOut(*obstacle);
        GameAudioController::PlayBounceHide(Pitch(i, count));
        co_await engine::WaitSeconds{step};
    }
    co_await engine::WaitSeconds{step * static_cast<float>(obstacles.size()) + CLOSING_WAIT};
    // The list is emptied before the pools take the obstacles back, so it never holds objects that
    // are free for reuse. The closing wait above lets the last one reach scale 0 first.
    obstacles.clear();
    LevelPoolHandler::ReturnObstaclesToPool();
}

void LevelObjectsSpawner::SaveCars() {
    // Only the latest snapshot is kept.
    savedMovables.clear();
    for (MovableController* car : movables) {
        // The state is captured before Disable, while the car is still in play.
        savedMovables[car->Data()] = car->CreateState();
        car->Disable();
    }
    movables.clear();
}

// Appends to the list, so it expects the empty one that SaveCars leaves. The snapshot survives the
// call, and a second restore without a new save would put the same cars on the field twice.
void LevelObjectsSpawner::RestoreCarsFromSave() {
    for (const auto& [data, state] : savedMovables) {
        auto* car = TakeFromPool<MovableController>(LevelPoolHandler::GetMovablePool(*data->MovableObject()));
        if (!car) continue;
        car->Init(state, *data);
        movables.push_back(car);
    }
}
