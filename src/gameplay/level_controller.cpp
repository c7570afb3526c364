/*
 * Builds a level, runs it and presents its win, leaving the field itself to LevelObjectsSpawner
 * and the pools. The build functions store the level before anything spawns, because the spawner
 * reads it back through CurrentLevel(). Bounce and replay sequences are routines hosted by the
 * scene's component, so `instance` must be set before they start. A car that has left comes in
 * through MovableFinished; once the spawner's list is empty, control passes to GameController and
 * then to FinishLevel here.
 */
#include "gameplay/level_controller.h"

#include <glm/geometric.hpp>

#include "core/tween.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/level_pool_handler.h"
#include "gameplay/movable_controller.h"
#include "gameplay/ui_touch_handler.h"
#include "level/level.h"
#include "level/movable_object.h"
#include "presentation/camera_controller.h"
#include "presentation/environment_controller.h"
#include "presentation/environment_win_panel.h"
#include "presentation/tutorial_controller.h"
#include "presentation/ui_controller.h"
#include "services/gpgs_ui_controller.h"
#include "store/environment_skin_product.h"

namespace {

EnvironmentController* environment = nullptr;
// Borrowed from the caller of the build functions, so that level must stay alive until another one
// takes its place.
const Velnora::Level* currentLevel = nullptr;

// The flag and the handle are reset together, so the next ReplayLevel finds nothing to stop.
engine::StaticReset resetLevelController([] {
    LevelController::instance = nullptr;
    LevelController::isReplaying = false;
    LevelController::replayRoutine = {};
    environment = nullptr;
    currentLevel = nullptr;
});

// Touch stays off for this long after a reveal starts, however fast the bounces end.
constexpr float REVEAL_INPUT_DELAY = 1.0f;
constexpr int MIN_REWARD = 14;
constexpr int MAX_REWARD = 24;
// Extra distance, beyond half the two cars' lengths, that a leaving car keeps to the one ahead.
constexpr int FINISH_GAP = 10;

// A fresh environment from the selected environment skin; nullptr (logged) without one.
EnvironmentController* InstantiateEnvironment() {
    const EnvironmentSkinProduct* skin = GameController::EnvironmentSkinProduct();
    // Each step passes a null on, so a missing skin, a failed instantiation and a template without
    // the component all end in the one log line below.
    engine::GameObject* object = skin ? engine::Instantiate(skin->SkinTemplate()) : nullptr;
    EnvironmentController* created = object ? object->GetComponentInChildren<EnvironmentController>(true) : nullptr;
    if (!created) engine::Log::Error("[LevelController]: the selected environment skin has no environment");
    return created;
}

void StartOnInstance(engine::Routine routine) { LevelController::instance->StartRoutine(std::move(routine)); }

void StartReveal() {
    StartOnInstance(LevelObjectsSpawner::SpawnBounceCars());
    StartOnInstance(LevelObjectsSpawner::SpawnBounceObstacles());
}

// The lambda reads currentLevel when the delay ends, so the tutorial gets the level that is
// current then, not the one at the time of the call.
void EnableInputAfterReveal() {
    Velnora::Tween::DelayedCall(REVEAL_INPUT_DELAY, [] {
        UITouchHandler::SetEnabled(true);
        if (currentLevel) TutorialController::Init(*currentLevel);
    });
}

float CarLength(const MovableController& car) { return static_cast<float>(car.Data()->MovableObject()->Size().y); }

}  // namespace

void LevelController::Awake() { instance = this; }
void LevelController::Start() { instance = this; }
void LevelController::OnDestroy() {
    // Only the registered component clears the pointer; destroying an older one leaves its
    // successor in place.
    if (instance == this) instance = nullptr;
}

EnvironmentController* LevelController::Environment() { return environment; }
const Velnora::Level* LevelController::CurrentLevel() { return currentLevel; }

void LevelController::Init() {
    environment = InstantiateEnvironment();
    LevelPoolHandler::InitPools();
}

void LevelController::InitLevel(const Velnora::Level& level) {
    currentLevel = &level;
    if (environment) environment->Init(level, false);
    // The old objects go back first, so the spawner can draw them again for the new level.
    LevelPoolHandler::ReturnObstaclesToPool();
    LevelPoolHandler::ReturnMovablesToPool();
    LevelObjectsSpawner::SpawnObstacles(true);
    LevelObjectsSpawner::SpawnCars(true);
    TutorialController::Init(level);
}

// Leaves the lot empty; LoadObstaclesAndCars later fills it from the level stored here.
void LevelController::InitLevelWithLogo(const Velnora::Level& level) {
    currentLevel = &level;
    if (environment) environment->Init(level, true);
    LevelPoolHandler::ReturnObstaclesToPool();
    LevelPoolHandler::ReturnMovablesToPool();
}

void LevelController::InitLevelWithTransition(const Velnora::Level& level) {
    // Touch goes off before the lot changes and returns through the delayed call at the end, so no
    // swipe reaches a car that is still growing at the start of the reveal.
    UITouchHandler::SetEnabled(false);
    currentLevel = &level;
    if (environment) {
        if (::EnvironmentWinPanel* winPanel = environment->EnvironmentWinPanel()) winPanel->HideWinCanvas();
        environment->NewLevelTransition(level);
    }
    StartReveal();
    UIController::SetSkipButtonVisibility(true);
    if (CameraController::Instance()) CameraController::ChangeAngleToGamePosition(level);
    EnableInputAfterReveal();
}

void LevelController::LoadObstaclesAndCars() {
    UITouchHandler::SetEnabled(false);
    if (environment) environment->FirstTap();
    StartReveal();
    EnableInputAfterReveal();
}

// The car must be off the list before the test, or the last one would never win the level. A call
// for a car that was already removed would still find the list empty and finish the level again,
// so a car must report only once.
void LevelController::MovableFinished(MovableController& movable) {
    LevelObjectsSpawner::RemoveCar(movable);
    if (LevelObjectsSpawner::IsMovablesEmpty()) {
        GameController::FinishLevel();
        FinishLevel();
    }
}

int LevelController::CoinsReward(int carsCount, int levelCounter) {
    const int parity = levelCounter % 2 != 0 ? 1 : 0;  // a negative odd counter counts as odd too
    // Five cars at counter 3 give 10, which is below 15 and becomes 1 + 14 = 15; at counter 4 they
    // pay 14. Eight cars give 16 and pass unchanged, as does everything up to twelve cars with 24.
    // Thirteen give 26, above 25, and pay 24 or 25. A reward raised by the first test is at most
    // 15, so the second cannot touch it.
    int reward = 2 * carsCount;
    if (reward < MIN_REWARD + 1) reward = parity + MIN_REWARD;
    if (reward > MAX_REWARD + 1) reward = parity + MAX_REWARD;
    return reward;
}

// Needs a current level, which it dereferences for the reward, the win panel and the camera.
void LevelController::FinishLevel() {
    UITouchHandler::SetEnabled(false);
    StartOnInstance(LevelObjectsSpawner::HideBounceObstacles());
    if (environment) environment->BlendToClear();
    const int levelCounter = GameController::CurrentLevelId();
    // Counts the cars in the level's data, since the spawner's list is empty once the last car has
    // left.
    const int reward = CoinsReward(static_cast<int>(currentLevel->MovableObjects().size()), levelCounter);
    if (environment) environment->ShowWinPanel(*currentLevel, reward);
    UIController::SetReplayButtonVisibility(false);
    UIController::SetSkipButtonVisibility(false);
    if (CameraController::Instance()) CameraController::ChangeAngleToMenuPosition(*currentLevel);
    // The counter starts one below the number shown to the player, so counter 9 is posted as 10.
    if (GPGSUIController* services = GPGSUIController::Instance())
        services->PostToLeaderboard(static_cast<std::int64_t>(levelCounter) + 1);
}

void LevelController::ReplayLevel() {
    // A replay requested during a replay starts over. The stopped routine never reaches its own
    // last line, so the flag is cleared here.
    if (replayRoutine && isReplaying) {
        instance->StopRoutine(replayRoutine);
        isReplaying = false;
    }
    replayRoutine = instance->StartRoutine(ReplayLevelRoutine());
}

engine::Routine LevelController::ReplayLevelRoutine() {
    isReplaying = true;
    // The hiding must finish before the spawn begins: HideBounceCars empties the car list as its
    // last step and would otherwise drop the new cars from it.
    co_await LevelObjectsSpawner::HideBounceCars();
    co_await LevelObjectsSpawner::SpawnBounceCars();
    isReplaying = false;
}

// The spawner's list still holds the cars after they return to the pools, which lets
// DisableMovables reach them. The next spawn clears it.
void LevelController::DestroyLevel() {
    LevelPoolHandler::ReturnObstaclesToPool();
    LevelPoolHandler::ReturnMovablesToPool();
    LevelObjectsSpawner::DisableMovables();
}

// The replacement is created first, so a failure keeps the current environment. On the start or
// win screen it takes its state from the old environment, which therefore has to live until after
// Init; during play it is set up from the level instead.
void LevelController::ResetEnvironment() {
    EnvironmentController* replacement = InstantiateEnvironment();
    if (!replacement) return;
    if (environment && (GameController::WinStage() || GameController::StartStage())) replacement->Init(*environment);
    else if (currentLevel) replacement->Init(*currentLevel, false);
    if (environment) engine::Destroy(&environment->GetGameObject());
    environment = replacement;
}

// Valid only once an environment exists.
glm::vec3 LevelController::GetFinishPosition(engine::Transform* roadTransform) {
    return environment->GetFinishPosition(roadTransform);
}

bool LevelController::IsOtherFinishingMovableClose(const MovableController& current) {
    for (const MovableController* other : LevelObjectsSpawner::Movables()) {
        if (other == &current) continue;
        // Cars that are themselves waiting don't count, so two waiting cars cannot hold each other
        // up. Cars on another road never conflict.
        if (!other->IsFinishing() || other->IsWaitingForOtherCarToPass() || other->Road() != current.Road()) continue;
        const glm::vec3 finish = GetFinishPosition(current.Road());
        const float currentToFinish = glm::distance(current.Position(), finish);
        const float otherToFinish = glm::distance(other->Position(), finish);
        // With the other car 4 long and 20 from the finish, a car 30 away passes over it, since 30
        // > 24.
        if (currentToFinish > otherToFinish + CarLength(*other)) continue;  // the other car is well ahead
        // The margin is a whole number: lengths 2 and 3 give 12, with the half dropped.
        const int margin =
            (current.Data()->MovableObject()->Size().y + other->Data()->MovableObject()->Size().y) / 2 + FINISH_GAP;
        if (glm::distance(other->Position(), current.Position()) < static_cast<float>(margin)) return true;
    }
    return false;
}
