/*
 * Keeps two static maps from catalogue kind to object pool, one for obstacles and one for movable
 * objects, and builds, looks up, empties and destroys what they point to. InitPools fills both
 * from the level database, and the getters then search by the kind's address, so a lookup needs
 * the very object the database returned. A change of obstacle skins runs the whole cycle: return,
 * destroy, build anew and, if asked, spawn.
 */
#include "gameplay/level_pool_handler.h"

#include <set>
#include <string>

#include "core/pool.h"
#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "engine/base/statics.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "level/level_database.h"

using Velnora::Pool;
using Velnora::PoolManager;
using Velnora::PoolSettings;

namespace {

std::map<const Obstacle*, Pool*> obstaclePools;
std::map<const MovableObject*, Pool*> movablePools;

// Drops the map entries without destroying a pool; PoolManager creates and destroys the pools, the
// maps just point to them.
engine::StaticReset resetLevelPools([] {
    obstaclePools.clear();
    movablePools.clear();
});

Pool* AddPool(const std::string& name, engine::TemplateRef objectTemplate) {
    return PoolManager::AddPool(PoolSettings(name, std::move(objectTemplate), LevelPoolHandler::POOL_SIZE, true));
}

template <class Key>
void ReturnAll(const std::map<const Key*, Pool*>& pools) {
    for (const auto& [kind, pool] : pools) pool->ReturnToPoolEverything();
}

// Kinds of equal footprint map to the same pool: each pool is destroyed once.
template <class Key>
void DeleteAll(std::map<const Key*, Pool*>& pools) {
    std::set<Pool*> destroyed;
    for (const auto& [kind, pool] : pools)
        if (destroyed.insert(pool).second) PoolManager::DestroyPool(pool);
    // The pointers dangle once their pools are destroyed, so the entries must go too.
    pools.clear();
}

}  // namespace

const std::map<const Obstacle*, Pool*>& LevelPoolHandler::ObstaclePools() { return obstaclePools; }
const std::map<const MovableObject*, Pool*>& LevelPoolHandler::MovablePools() { return movablePools; }

void LevelPoolHandler::InitPools() {
    obstaclePools.clear();
    movablePools.clear();
    InitObstaclePools();
    InitMovablePools();
}

void LevelPoolHandler::InitObstaclePools() {
    const Velnora::LevelDatabase* database = GameController::LevelDatabase();
    // Without a database no pool is added, and a later lookup of a missing kind throws.
    if (!database) return;
    for (int i = 0; i < database->ObstaclesCount(); ++i) {
        const Obstacle* kind = database->GetObstacle(i);
        obstaclePools[kind] = AddPool("Obstacle_" + std::to_string(i), kind->Template());
    }
}

void LevelPoolHandler::InitMovablePools() {
    const Velnora::LevelDatabase* database = GameController::LevelDatabase();
    if (!database) return;
    for (int i = 0; i < database->MovableObjectsCount(); ++i) {
        const MovableObject* kind = database->GetMovableObject(i);
        // The name carries just the footprint, so two kinds of size 2 by 4 both ask for
        // "Movable_2x4", whereas obstacles are told apart by index.
        const std::string name = "Movable_" + std::to_string(kind->Size().x) + "x" + std::to_string(kind->Size().y);
        movablePools[kind] = AddPool(name, kind->Template());
    }
}

Pool& LevelPoolHandler::GetObstaclePool(const Obstacle& key) { return *obstaclePools.at(&key); }
Pool& LevelPoolHandler::GetMovablePool(const MovableObject& key) { return *movablePools.at(&key); }

void LevelPoolHandler::ReturnObstaclesToPool() { ReturnAll(obstaclePools); }
void LevelPoolHandler::ReturnMovablesToPool() { ReturnAll(movablePools); }

void LevelPoolHandler::ReturnEverythingToPool() {
    ReturnObstaclesToPool();
    ReturnMovablesToPool();
}

void LevelPoolHandler::DeleteObstaclePools() { DeleteAll(obstaclePools); }
void LevelPoolHandler::DeleteMovablesPools() { DeleteAll(movablePools); }

void LevelPoolHandler::ResetObstaclesSkinPools(bool withSpawn) {
    // The steps depend on each other: objects are returned while their pools still exist, and the
    // new pools take whatever Template() gives at this moment, so the skin has to be selected
    // before this call.
    ReturnObstaclesToPool();
    DeleteObstaclePools();
    InitObstaclePools();
    if (withSpawn) LevelObjectsSpawner::SpawnObstacles(true);
}
