#pragma once
#include <string>
#include <vector>

#include "core/pooled_object_settings.h"
#include "engine/base/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template.h"

namespace Velnora {

struct PoolSettings;

// Copies of scene templates kept for reuse: the pool creates `size` inactive copies up front,
// hands out the first inactive one on request (placed and activated as asked), grows by one copy
// when all are in use (if allowed) and takes all of them back at once. A copy is free purely by
// being inactive: whoever deactivates a copy has returned it.
//
// A Single pool holds copies of one template; a Multi pool keeps one list per template and picks
// the template of a request by percentage weights.
//
// The engine owns the copies; the pool only refers to them weakly, so a copy destroyed elsewhere
// (or by a scene load) simply drops out of the pool. Copies are numbered through the scene's
// PoolManager, which must exist before a pool creates its first copy.
class Pool {
public:
    enum class PoolType { Single = 0, Multi = 1 };

    struct MultiPoolTemplate {
        engine::TemplateRef objectTemplate;  // named so because `template` is a C++ keyword
        int weight = 0;                      // share of the requests, in percent
        bool isWeightLocked = false;         // kept as it is by RecalculateWeights
    };

    using ObjectList = std::vector<engine::Ref<engine::GameObject>>;

    // Creates no copies; they are made by Initialize (or on the first request).
    explicit Pool(const PoolSettings& builder);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    void Initialize();

    // nullptr when there is nothing to hand out: no free copy and growth disabled, or no template
    // to copy (a Single pool without its template logs the error again on every request, a Multi
    // pool returns nothing for an entry without a template).
    engine::GameObject* GetPooledObject(bool activateObject = true);
    engine::GameObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                        const glm::vec3& position);
    engine::GameObject* GetPooledObject(const PooledObjectSettings& settings);
    engine::GameObject* GetPooledObjectSingleType(const PooledObjectSettings& settings);
    // poolIndex -1 picks a template by weight; any other index outside the template list is misuse
    // (std::out_of_range).
    engine::GameObject* GetPooledObjectMultiType(const PooledObjectSettings& settings, int poolIndex);

    // One more inactive copy; nullptr when the template is missing.
    engine::GameObject* AddObjectToPoolSingleType(const std::string& nameAddition);
    engine::GameObject* AddObjectToPoolMultiType(int poolIndex, const std::string& nameAddition);

    void SetupPooledObject(engine::GameObject& object, const PooledObjectSettings& settings) const;

    // Deactivates every copy; with resetParrent each copy first goes back under the container.
    void ReturnToPoolEverything(bool resetParrent = false);
    // Destroys every copy (through the engine) and empties the lists. A cleared pool is done with.
    void Clear();

    // Shares 100 percent among the unlocked templates, keeping the locked weights.
    void RecalculateWeights();
    bool IsAllTemplatesAssigned() const;

    // The template index for a draw of 1..100: the first entry whose running weight sum reaches
    // the draw; when the weights sum below it, logs the error and answers 0.
    int TemplateIndexForDraw(int draw) const;

    const std::string& Name() const { return name; }
    PoolType Type() const { return type; }
    bool Inited() const { return inited; }
    bool IsRuntimeCreated() const { return isRuntimeCreated; }
    const std::vector<MultiPoolTemplate>& MultiPoolTemplatesList() const { return multiPoolTemplatesList; }
    const ObjectList& PooledObjects() const { return pooledObjects; }
    const std::vector<ObjectList>& MultiPooledObjects() const { return multiPooledObjects; }

protected:
    // Hooks for pools that prepare their copies: each new copy right after it is created, and the
    // end of Clear.
    virtual void InitGenericSingleObject(engine::GameObject& /*object*/) {}
    virtual void InitGenericMultiObject(int /*poolIndex*/, engine::GameObject& /*object*/) {}
    virtual void OnPoolCleared() {}

    std::string name;
    PoolType type = PoolType::Single;
    engine::TemplateRef singlePoolTemplate;
    std::vector<MultiPoolTemplate> multiPoolTemplatesList;
    int size = 10;
    bool autoSizeIncrement = true;
    engine::Ref<engine::GameObject> objectsContainer;  // none: the scene root
    bool isRuntimeCreated = false;
    bool inited = false;
    ObjectList pooledObjects;
    std::vector<ObjectList> multiPooledObjects;

private:
    void InitializeAsSingleTypePool();
    void InitializeAsMultiTypePool();
    engine::Transform* ContainerTransform() const;
    engine::GameObject* SpawnCopy(const engine::TemplateRef& objectTemplate, const std::string& nameAddition);
    engine::GameObject* HandOutFree(const ObjectList& objects, const PooledObjectSettings& settings) const;
};

}  // namespace Velnora
