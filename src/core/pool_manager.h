#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/pool.h"
#include "core/pool_settings.h"
#include "engine/scene/component.h"
#include "engine/scene/template.h"
#include "engine/scene/transform.h"

namespace Velnora {

// Size statistics of one pool. Kept as data only: nothing at run time reads or writes them.
struct PoolCache {
    std::string poolName;
    bool ignoreCache = false;
    int poolSize = 0;
    int updatesCount = 0;
};

struct PoolManagerCache {
    std::map<std::string, std::vector<PoolCache>> poolsCache;
};

// The scene's registry of pools by name. The pools configured in the scene (`poolsList`, filled
// by the scene's code before the manager starts) are registered and initialised when the manager
// starts; AddPool registers more at run time. The manager owns every pool in `poolsList`: a pool
// lives until DestroyPool or until the manager goes with its scene. The static operations act on
// `instance`.
class PoolManager : public engine::Component {
public:
    static constexpr const char* CACHE_FILE_NAME = "PoolManagerCache";

    static PoolManager* instance;

    engine::Transform* objectsContainer = nullptr;  // not used by any operation
    std::vector<std::unique_ptr<Pool>> poolsList;
    std::unordered_map<std::string, Pool*> poolsDictionary;
    bool isInited = false;        // not used by any operation
    int spawnedObjectAmount = 0;  // copies created so far by all pools
    PoolManagerCache cache;
    std::string currentCacheId;

    // A new pool, registered and initialised at once; for a name already registered, logs the
    // error and returns the registered pool. Needs a manager in the scene (std::logic_error).
    static Pool* AddPool(const PoolSettings& settings);
    // The registered pool, or nullptr.
    static Pool* GetPoolByName(const std::string& poolName);
    static bool PoolExists(const std::string& name);
    // Clears the pool and unregisters it; a pool of the manager is deleted, so the caller's
    // pointer is dead afterwards. nullptr does nothing.
    static void DestroyPool(Pool* pool);

    // A new copy of the template under `parent` (the scene root when nullptr), counted. Needs a
    // manager in the scene (std::logic_error); nullptr for a missing template.
    static engine::GameObject* SpawnObject(const engine::TemplateRef& objectTemplate, engine::Transform* parent);
    static int SpawnedObjectsAmount();
    static engine::Transform* ObjectsContainerTransform() { return nullptr; }

    // Adopts the scene's PoolManager as `instance` when there is one.
    static void InitSingletone();
    // Builds the registry from `poolsList` and initialises its pools.
    static void Init();

    // Editor helpers on the pool at that position of `poolsList`.
    bool IsAllTemplatesAssignedAtPool(int poolIndex) const;
    void RecalculateWeightsAtPool(int poolIndex);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static PoolManager& RequireInstance();
};

}  // namespace Velnora
