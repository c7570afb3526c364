/*
 * Keeps the scene's pools and serves callers through static methods. poolsList owns the pools
 * while poolsDictionary maps names to plain pointers into it, so the two must change together. The
 * instance is set in Awake, or searched for in the scene when a call comes earlier. Pools create
 * their copies through SpawnObject, which keeps the count used in the copies' names.
 */
#include "core/pool_manager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/scene/engine.h"

namespace Velnora {

PoolManager* PoolManager::instance = nullptr;
static engine::StaticReset resetPoolManager([] { PoolManager::instance = nullptr; });

void PoolManager::Awake() {
    instance = this;
    Init();
}

void PoolManager::OnDestroy() {
    // A manager that is no longer the current one must not clear the pointer to its successor.
    if (instance == this) instance = nullptr;
}

void PoolManager::Init() {
    if (!instance) return;
    // Scene pool names are content and expected unique; with a duplicate the first one is registered.
    for (auto& pool : instance->poolsList) instance->poolsDictionary.emplace(pool->Name(), pool.get());
    // A pool added before the manager started has its copies already. By index: a copy's Awake
    // may add pools.
    auto& pools = instance->poolsList;
    for (std::size_t i = 0; i < pools.size(); ++i)
        if (!pools[i]->Inited()) pools[i]->Initialize();
}

void PoolManager::InitSingletone() {
    if (auto* found = engine::Engine::Current().FindObjectOfType<PoolManager>()) instance = found;
}

PoolManager& PoolManager::RequireInstance() {
    if (!instance) InitSingletone();
    if (!instance) throw std::logic_error("[PoolManager] There's no PoolManager in the scene");
    return *instance;
}

Pool* PoolManager::AddPool(const PoolSettings& settings) {
    PoolManager& manager = RequireInstance();
    if (auto found = manager.poolsDictionary.find(settings.name); found != manager.poolsDictionary.end()) {
        engine::Log::Error("[Pool manager] Adding a new pool failed. Name \"" + settings.name + "\" already exists.");
        return found->second;
    }
    // The pool is listed and registered before its copies are made, so code that runs while a copy
    // is created can already find the pool by name.
    Pool* pool = manager.poolsList.emplace_back(std::make_unique<Pool>(settings)).get();
    manager.poolsDictionary.emplace(pool->Name(), pool);
    pool->Initialize();
    return pool;
}

Pool* PoolManager::GetPoolByName(const std::string& poolName) {
    if (!instance) InitSingletone();
    if (!instance) return nullptr;
    auto found = instance->poolsDictionary.find(poolName);
    return found == instance->poolsDictionary.end() ? nullptr : found->second;
}

bool PoolManager::PoolExists(const std::string& name) { return instance && instance->poolsDictionary.contains(name); }

void PoolManager::DestroyPool(Pool* pool) {
    if (!pool) return;
    PoolManager& manager = RequireInstance();
    pool->Clear();
    // Scene pools can share a name although only the first is registered, so the entry is removed
    // only if it points at this pool. The list entry goes last, because erasing it deletes the
    // pool whose name is read here.
    if (auto found = manager.poolsDictionary.find(pool->Name());
        found != manager.poolsDictionary.end() && found->second == pool)
        manager.poolsDictionary.erase(found);
    std::erase_if(manager.poolsList, [pool](const std::unique_ptr<Pool>& owned) { return owned.get() == pool; });
}

engine::GameObject* PoolManager::SpawnObject(const engine::TemplateRef& objectTemplate, engine::Transform* parent) {
    PoolManager& manager = RequireInstance();
    ++manager.spawnedObjectAmount;
    return engine::Instantiate(objectTemplate, parent);
}

int PoolManager::SpawnedObjectsAmount() { return instance ? instance->spawnedObjectAmount : 0; }

bool PoolManager::IsAllTemplatesAssignedAtPool(int poolIndex) const {
    // An index outside the list answers true, so false means an existing pool lacks a template.
    if (poolIndex < 0 || poolIndex >= static_cast<int>(poolsList.size())) return true;
    return poolsList[static_cast<std::size_t>(poolIndex)]->IsAllTemplatesAssigned();
}

void PoolManager::RecalculateWeightsAtPool(int poolIndex) {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(poolsList.size())) return;
    poolsList[static_cast<std::size_t>(poolIndex)]->RecalculateWeights();
}

}  // namespace Velnora
