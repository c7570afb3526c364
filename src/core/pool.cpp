/*
 * Creates copies of templates, lends them out and takes them back, with a copy's active state as
 * the only record of whether it is in use. A request fills the pool if that has not happened yet,
 * searches the list for a free copy, and otherwise adds one when growth is allowed. Both ways end
 * in SetupPooledObject, which places and activates the copy. Single and Multi pools share these
 * steps and differ in which list they use and how the template is chosen.
 */
#include "core/pool.h"

#include <algorithm>
#include <stdexcept>

#include "core/pool_manager.h"
#include "core/pool_settings.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/scene/engine.h"

namespace Velnora {

// isRuntimeCreated is decided by whether the name is registered at this moment. AddPool constructs
// a pool before registering it, so pools added that way get true.
Pool::Pool(const PoolSettings& builder)
    : name(builder.name),
      type(builder.type),
      singlePoolTemplate(builder.singlePoolTemplate),
      multiPoolTemplatesList(builder.multiPoolTemplatesList),
      size(builder.size),
      autoSizeIncrement(builder.autoSizeIncrement),
      objectsContainer(builder.objectsContainer ? &builder.objectsContainer->GetGameObject() : nullptr),
      isRuntimeCreated(!PoolManager::PoolExists(builder.name)) {}

void Pool::Initialize() {
    if (type == PoolType::Single) InitializeAsSingleTypePool();
    else InitializeAsMultiTypePool();
}

void Pool::InitializeAsSingleTypePool() {
    pooledObjects.clear();
    if (!singlePoolTemplate) {
        engine::Log::Error("[PoolManager] There's no attached prefab at pool: \"" + name + "\"");
        return;
    }
    for (int i = 0; i < size; ++i) AddObjectToPoolSingleType(" ");
    // Set even when size is 0: the pool then starts empty and its first request goes straight to
    // growth. A missing template leaves it false.
    inited = true;
}

void Pool::InitializeAsMultiTypePool() {
    // One list per template, in the same order, so a template's index is also its list's index. An
    // entry without a template keeps an empty list in its place.
    multiPooledObjects.assign(multiPoolTemplatesList.size(), {});
    for (std::size_t i = 0; i < multiPoolTemplatesList.size(); ++i) {
        if (!multiPoolTemplatesList[i].objectTemplate) {
            engine::Log::Error("[PoolManager] There's not attached prefab at pool: \"" + name + "\"");
            continue;
        }
        for (int j = 0; j < size; ++j) AddObjectToPoolMultiType(static_cast<int>(i), " ");
        // One usable template is enough to count as initialised. If no entry has one, the flag
        // stays false and the next request runs the whole initialisation again.
        inited = true;
    }
}

engine::GameObject* Pool::GetPooledObject(bool activateObject) {
    return GetPooledObject(true, activateObject, false, glm::vec3(0.0f));
}

engine::GameObject* Pool::GetPooledObject(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                                          const glm::vec3& position) {
    PooledObjectSettings settings(activateObject, !checkTypeActiveSelf);
    if (setPosition) settings.SetPosition(position);
    return GetPooledObject(settings);
}

engine::GameObject* Pool::GetPooledObject(const PooledObjectSettings& settings) {
    return type == PoolType::Single ? GetPooledObjectSingleType(settings) : GetPooledObjectMultiType(settings, -1);
}

engine::GameObject* Pool::GetPooledObjectSingleType(const PooledObjectSettings& settings) {
    if (!inited) Initialize();
    // Without its template the pool has nothing to hand out; Initialize has logged why, and the
    // next request tries again.
    if (!inited) return nullptr;
    if (engine::GameObject* free = HandOutFree(pooledObjects, settings)) return free;
    if (!autoSizeIncrement) return nullptr;
    // The new copy is set up directly instead of searching again, since it is known to be free.
    engine::GameObject* added = AddObjectToPoolSingleType(" e");
    if (added) SetupPooledObject(*added, settings);
    return added;
}

// The index is checked before anything is created, so misuse throws without side effects. Only the
// chosen template's list is searched: if its copies are all in use and growth is off, the result
// is nullptr even when another template has a free copy.
engine::GameObject* Pool::GetPooledObjectMultiType(const PooledObjectSettings& settings, int poolIndex) {
    if (poolIndex < -1 || poolIndex >= static_cast<int>(multiPoolTemplatesList.size()))
        throw std::out_of_range("Pool: template index out of range");
    if (!inited) Initialize();
    // No templates at all: nothing to draw from.
    if (multiPoolTemplatesList.empty()) return nullptr;
    int index = poolIndex == -1 ? TemplateIndexForDraw(engine::Random::Range(1, 101)) : poolIndex;
    auto slot = static_cast<std::size_t>(index);
    if (engine::GameObject* free = HandOutFree(multiPooledObjects[slot], settings)) return free;
    if (!autoSizeIncrement) return nullptr;
    // An entry without a template has no copies and cannot grow: the request gets nothing.
    engine::GameObject* added = AddObjectToPoolMultiType(index, " e");
    if (added) SetupPooledObject(*added, settings);
    return added;
}

// With weights 20, 30 and 50 the running sums are 20, 50 and 100, so draws 1..20 give index 0,
// 21..50 give index 1 and 51..100 give index 2. An entry of weight 0 does not raise the sum and is
// skipped, except as the fallback index 0.
int Pool::TemplateIndexForDraw(int draw) const {
    int sum = 0;
    for (std::size_t i = 0; i < multiPoolTemplatesList.size(); ++i) {
        sum += multiPoolTemplatesList[i].weight;
        if (sum >= draw) return static_cast<int>(i);
    }
    engine::Log::Error("[Pool Manager] Random value(" + std::to_string(draw) +
                       ") is out of weights sum range at pool: \"" + name + "\"");
    return 0;
}

engine::GameObject* Pool::HandOutFree(const ObjectList& objects, const PooledObjectSettings& settings) const {
    for (const auto& ref : objects) {
        engine::GameObject* object = ref.Get();
        if (!object || object->IsDestroying()) continue;  // destroyed outside the pool
        // The two tests differ for a copy that is switched on itself but sits under an inactive
        // parent: the hierarchy test calls it free, the copy's own flag calls it in use.
        bool inUse = settings.UseActiveOnHierarchy() ? object->ActiveInHierarchy() : object->ActiveSelf();
        if (inUse) continue;
        SetupPooledObject(*object, settings);
        return object;
    }
    return nullptr;
}

engine::GameObject* Pool::AddObjectToPoolSingleType(const std::string& nameAddition) {
    engine::GameObject* object = SpawnCopy(singlePoolTemplate, nameAddition);
    if (!object) return nullptr;
    pooledObjects.emplace_back(object);
    // The hook runs once the copy is named, inactive and already in the list.
    InitGenericSingleObject(*object);
    return object;
}

engine::GameObject* Pool::AddObjectToPoolMultiType(int poolIndex, const std::string& nameAddition) {
    if (poolIndex < 0 || poolIndex >= static_cast<int>(multiPoolTemplatesList.size()))
        throw std::out_of_range("Pool: template index out of range");
    auto slot = static_cast<std::size_t>(poolIndex);
    // Called before Initialize, the lists do not exist yet.
    if (multiPooledObjects.size() < multiPoolTemplatesList.size())
        multiPooledObjects.resize(multiPoolTemplatesList.size());
    engine::GameObject* object = SpawnCopy(multiPoolTemplatesList[slot].objectTemplate, nameAddition);
    if (!object) return nullptr;
    multiPooledObjects[slot].emplace_back(object);
    InitGenericMultiObject(poolIndex, *object);
    return object;
}

engine::GameObject* Pool::SpawnCopy(const engine::TemplateRef& objectTemplate, const std::string& nameAddition) {
    if (!objectTemplate) return nullptr;
    // SpawnObject raises the manager's count first, so the number added to the name below already
    // includes this copy.
    engine::GameObject* object = PoolManager::SpawnObject(objectTemplate, ContainerTransform());
    // Initial copies end in " <number>", copies made on demand in " e<number>".
    object->SetName(object->Name() + nameAddition + std::to_string(PoolManager::SpawnedObjectsAmount()));
    object->SetActive(false);
    return object;
}

engine::Transform* Pool::ContainerTransform() const {
    engine::GameObject* container = objectsContainer.Get();
    return container ? &container->GetTransform() : nullptr;
}

// The order matters: the parent comes first because local values are relative to it, and a local
// position overrides a world position when both are given. Activation comes last, so the copy is
// in place when it switches on. A copy handed out with activation off still counts as free, and
// the next request can return it again until someone activates it.
void Pool::SetupPooledObject(engine::GameObject& object, const PooledObjectSettings& settings) const {
    engine::Transform& transform = object.GetTransform();
    if (settings.ApplyParrent()) transform.SetParent(settings.Parrent(), true);
    if (settings.ApplyPosition()) transform.SetPosition(settings.Position());
    if (settings.ApplyLocalPosition()) transform.SetLocalPosition(settings.LocalPosition());
    if (settings.ApplyEulerRotation()) transform.SetEulerAngles(settings.EulerRotation());
    if (settings.ApplyLocalScale()) transform.SetLocalScale(settings.LocalScale());
    object.SetActive(settings.Activate());
}

void Pool::ReturnToPoolEverything(bool resetParrent) {
    auto takeBack = [&](const ObjectList& objects) {
        for (const auto& ref : objects) {
            engine::GameObject* object = ref.Get();
            if (!object) continue;
            if (resetParrent) object->GetTransform().SetParent(ContainerTransform());
            object->SetActive(false);
        }
    };
    takeBack(pooledObjects);
    for (const auto& objects : multiPooledObjects) takeBack(objects);
}

void Pool::Clear() {
    for (const auto& ref : pooledObjects) engine::Destroy(ref.Get());
    for (const auto& objects : multiPooledObjects)
        for (const auto& ref : objects) engine::Destroy(ref.Get());
    pooledObjects.clear();
    multiPooledObjects.clear();
    OnPoolCleared();
}

// Whole percents are shared out, and the remainder goes one each to the first unlocked entries.
// With nothing locked and three entries, share is 33 and rest is 1, giving 34, 33 and 33. With one
// entry locked at 40 and two unlocked, each of those gets 30.
void Pool::RecalculateWeights() {
    int remaining = 100;
    int unlocked = 0;
    for (const auto& entry : multiPoolTemplatesList) {
        if (entry.isWeightLocked) remaining -= entry.weight;
        else ++unlocked;
    }
    if (unlocked < 1) return;
    // Locked weights above 100 leave nothing to share (rather than negative weights).
    remaining = std::max(remaining, 0);
    int share = remaining / unlocked;
    int rest = remaining - share * unlocked;
    for (auto& entry : multiPoolTemplatesList) {
        if (entry.isWeightLocked) continue;
        entry.weight = share + (rest > 0 ? 1 : 0);
        if (rest > 0) --rest;
    }
}

bool Pool::IsAllTemplatesAssigned() const {
    if (type == PoolType::Single) return singlePoolTemplate != nullptr;
    // Needed because all_of is true for an empty range, which would report a pool without
    // templates as complete.
    if (multiPoolTemplatesList.empty()) return false;
    return std::all_of(multiPoolTemplatesList.begin(), multiPoolTemplatesList.end(),
                       [](const MultiPoolTemplate& entry) { return entry.objectTemplate != nullptr; });
}

}  // namespace Velnora
