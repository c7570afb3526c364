#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace Velnora {
class Level;
}
namespace engine {
class Transform;
}
class EnvironmentController;
class MovableController;

// Runs the level on screen: owns the current level and the environment around the lot, builds a
// level plainly, behind the start screen or out of the win screen, reveals and replays the cars,
// counts the cars that left and hands the won level over to the win presentation. One component in
// the game scene; its state is static and its component only hosts the level's routines.
class LevelController : public engine::Component {
public:
    // The scene's component, host of the bounce and replay routines.
    inline static LevelController* instance = nullptr;
    // A replay routine is running.
    inline static bool isReplaying = false;
    inline static engine::RoutineHandle replayRoutine;

    // The environment around the lot; nullptr before Init.
    static EnvironmentController* Environment();
    // The level being played; nullptr before the first level is built.
    static const Velnora::Level* CurrentLevel();

    // Instantiates the selected environment skin and builds the pools. Once, at start-up.
    static void Init();
    // The level at once, every object at full size.
    static void InitLevel(const Velnora::Level& level);
    // The start screen of the level: the environment only, the lot empty until the first tap.
    static void InitLevelWithLogo(const Velnora::Level& level);
    // The level out of the win screen, its objects bouncing in.
    static void InitLevelWithTransition(const Velnora::Level& level);
    // The first tap on the start screen: the objects bounce in, touch returns one second later.
    static void LoadObstaclesAndCars();
    // A car has driven off the screen; the last one wins the level.
    static void MovableFinished(MovableController& movable);
    // Win presentation, reward and leaderboard.
    static void FinishLevel();
    // The cars bounce out and back in at their start cells; obstacles stay.
    static void ReplayLevel();
    static engine::Routine ReplayLevelRoutine();
    // Empties the field at once.
    static void DestroyLevel();
    // Replaces the environment after an environment skin change.
    static void ResetEnvironment();
    static glm::vec3 GetFinishPosition(engine::Transform* roadTransform);
    // Whether another car leaving by the same road is close enough that `current` must wait.
    static bool IsOtherFinishingMovableClose(const MovableController& current);

    // The coins a won level pays: twice its cars, kept within 14/15 .. 24/25 by the counter's parity.
    static int CoinsReward(int carsCount, int levelCounter);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
