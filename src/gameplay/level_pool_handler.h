#pragma once
#include <map>

#include "engine/scene/component.h"

namespace Velnora {
class Pool;
}
class Obstacle;
class MovableObject;

// One pool per obstacle kind and per car kind of the catalogue, filled from the templates of the
// selected skins. One component in the game scene; its state is static.
class LevelPoolHandler : public engine::Component {
public:
    static constexpr int POOL_SIZE = 5;

    static const std::map<const ::Obstacle*, Velnora::Pool*>& ObstaclePools();
    static const std::map<const ::MovableObject*, Velnora::Pool*>& MovablePools();

    static void InitPools();
    static void InitObstaclePools();
    // Car kinds of equal footprint share the pool of the first of them.
    static void InitMovablePools();
    // The kind's pool; a kind without one is misuse (std::out_of_range).
    static Velnora::Pool& GetObstaclePool(const ::Obstacle& key);
    static Velnora::Pool& GetMovablePool(const ::MovableObject& key);
    // Deactivates every object of the pools, leaving it where it is.
    static void ReturnObstaclesToPool();
    static void ReturnMovablesToPool();
    static void ReturnEverythingToPool();
    // Destroys the pools and their objects.
    static void DeleteObstaclePools();
    static void DeleteMovablesPools();
    static void ResetObstaclesSkinPools(bool withSpawn);
};
