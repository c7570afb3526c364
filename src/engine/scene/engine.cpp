/*
 * Owns the game objects and the engine's services, and takes components through waking, enabling,
 * starting, the frame and destruction. Activation calls Awake and OnEnable and queues a Start;
 * RunStarts then puts the component on the lists of per-frame callbacks it needs. Destroy only
 * marks and queues, and FlushDestroys frees at the end of the frame. Destroyed entries first
 * become null slots, which are closed up later so that loops by index are not shifted. Only one
 * Engine may exist at a time, and the free functions act on that one.
 */
#include "engine/scene/engine.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/audio_backend.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/render/render_world.h"
#include "engine/sqlite/sqlite_prefs_store.h"

namespace engine {
namespace {
// Set in the constructor and cleared last in the destructor, so Current still works in callbacks
// that run while the objects are destroyed.
Engine* current = nullptr;
}

Engine::Engine(EngineConfig config)
    : routines_(std::make_unique<RoutineScheduler>()),
      physics_(std::make_unique<PhysicsWorld>()),
      events_(std::make_unique<EventSystem>()),
      rendering_(std::make_unique<RenderWorld>()),
      audio_(MakeNullAudioBackend()) {
    // Checked before ResetAll, which would otherwise wipe the statics the existing engine is
    // using.
    if (current) throw std::logic_error("engine: only one Engine may exist at a time");
    Statics::ResetAll();
    current = this;
    // A seed in the config makes the random sequence repeat from run to run; without one it starts
    // from std::random_device.
    random_.seed(config.seed ? *config.seed : std::random_device{}());
    Application::SetPersistentDataPath(config.dataFolder.empty() ? files::DefaultDataFolder() : config.dataFolder);
    Application::SetContentPath(config.contentFolder.empty() ? Application::DefaultContentPath()
                                                             : config.contentFolder);
    if (config.persistentPrefs) {
        // The data path has to be set and its folder made before the store opens its database
        // there.
        files::EnsurePrivateFolder(Application::PersistentDataPath());
        prefs_ = std::make_unique<SqlitePrefsStore>(Application::PersistentDataPath() / "prefs.sqlite");
    } else {
        prefs_ = std::make_unique<MemoryPrefsStore>();
    }
    Prefs::SetStore(prefs_.get());
}

Engine::~Engine() {
    ++constructionDepth_;  // nothing new wakes up while everything goes
    // The size is read on each turn because a callback may create objects; a new root is then
    // destroyed as well. Children go with their root.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (GameObject* object = objects_[i].get(); object && !object->GetTransform().Parent())
            DestroyObjectNow(*object);
    objects_.clear();
    components_.clear();
    pendingStart_.clear();
    fixedUpdaters_.clear();
    updaters_.clear();
    lateUpdaters_.clear();
    routines_->Clear();
    // The services outlive the objects, whose OnDisable may still call them, as MeshRenderer does
    // with Rendering().
    rendering_.reset();
    audio_.reset();
    events_.reset();
    physics_.reset();
    Statics::ResetAll();  // also uninstalls the preferences store
    prefs_.reset();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("engine: no Engine exists");
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

// ---- objects -------------------------------------------------------------------------------

GameObject* Engine::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = object.get();
    Register(std::move(object));
    if (parent) raw->GetTransform().SetParent(parent, false);
    return raw;
}

void Engine::Register(std::unique_ptr<GameObject> object) {
    objects_.push_back(std::move(object));
    ++hierarchyChanges_;
}

GameObject* Engine::Instantiate(const Template& recipe, Transform* parent) {
    // Holds back Awake and OnEnable until the whole copy is built. The scope closes on return, so
    // the caller gets a root whose active components have woken, unless an outer scope is still
    // open.
    ConstructionScope scope(*this);
    GameObject* root = CreateGameObject(recipe.Name(), parent);
    recipe.BuildInto(*root);
    return root;
}

// Slots emptied by a destroy stay null until Compact and are left out; objects only marked for
// destruction still count.
std::size_t Engine::ObjectCount() const {
    return static_cast<std::size_t>(
        std::count_if(objects_.begin(), objects_.end(), [](const auto& object) { return object != nullptr; }));
}

// Returns a separate list, so LoadSceneNow can destroy roots while it walks the result.
std::vector<GameObject*> Engine::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_)
        if (object && !object->GetTransform().Parent()) roots.push_back(object.get());
    return roots;
}

// Compares names one by one in order of registration, so the oldest match wins.
GameObject* Engine::Find(std::string_view name) const {
    for (const auto& object : objects_)
        if (object && object->ActiveInHierarchy() && !object->IsDestroying() && object->Name() == name)
            return object.get();
    return nullptr;
}

// The flag goes on the root because LoadSceneNow looks only at roots and destroys each with its
// whole subtree.
void Engine::DontDestroyOnLoad(GameObject& object) { object.GetTransform().Root()->GetGameObject().persistent_ = true; }

// ---- construction and activation -----------------------------------------------------------

Engine::ConstructionScope::ConstructionScope(Engine& engine) : engine_(engine) { ++engine_.constructionDepth_; }

Engine::ConstructionScope::~ConstructionScope() {
    // Scopes nest, and only the outermost one wakes what was built: a template instantiated inside
    // a scene's build waits for the whole scene.
    if (--engine_.constructionDepth_ == 0) engine_.EndConstruction();
}

void Engine::RegisterComponent(Component& component) {
    ++structureVersion_;
    // Serials only grow, so sorting by them gives creation order whenever a component gets
    // started.
    component.serial_ = componentsAdded_++;
    components_.push_back(&component);
    if (constructionDepth_ > 0) {
        pendingAwake_.push_back(&component);
        return;
    }
    if (component.GetGameObject().ActiveInHierarchy()) ActivateComponent(component);
}

void Engine::EndConstruction() {
    // Awake the whole copy first, then enable it, so OnEnable sees its siblings awake.
    ++constructionDepth_;
    // References instead of plain pointers, because an Awake may destroy a component further down
    // the list; Get then gives null.
    std::vector<Ref<Component>> woken;
    for (std::size_t i = 0; i < pendingAwake_.size(); ++i) {
        Component* component = pendingAwake_[i];
        woken.emplace_back(component);
    }
    pendingAwake_.clear();
    for (auto& ref : woken) {
        Component* component = ref.Get();
        if (!component || component->Is(Lifecycle::Destroying) || component->Is(Lifecycle::Awoken)) continue;
        // Passed over here, such a component wakes through RefreshActivation once its object
        // becomes active.
        if (!component->GetGameObject().ActiveInHierarchy()) continue;
        // Marked before the call, so an Awake that switches its own object off and on does not run
        // a second time.
        component->Mark(Lifecycle::Awoken);
        component->Awake();
    }
    // Until here a scope closed inside an Awake could not bring the depth to 0, so what it built
    // is still in pendingAwake_ for a later round.
    --constructionDepth_;
    for (auto& ref : woken) {
        Component* component = ref.Get();
        if (component && component->Is(Lifecycle::Awoken)) ActivateComponent(*component);
    }
    // Components added by those Awake / OnEnable calls while the scope was still counted.
    if (!pendingAwake_.empty()) EndConstruction();
}

// Keeps the list sorted by serial and returns where the entry went: serial 8 put into 3, 7, 9
// lands at index 2.
std::size_t Engine::InsertByCreation(std::vector<Entry>& list, Component& component) {
    // Nearly always the newest, so nearly always at the end.
    auto at = std::upper_bound(list.begin(), list.end(), component.serial_,
                               [](std::uint64_t serial, const Entry& entry) { return serial < entry.serial; });
    // Worked out before the insert, which makes the iterator invalid.
    const auto index = static_cast<std::size_t>(at - list.begin());
    list.insert(at, Entry{component.serial_, &component});
    return index;
}

void Engine::ForgetIn(std::vector<Entry>& list, const Component& component) {
    // A slot RunStarts has just emptied may sit before the component's own.
    auto at = std::lower_bound(list.begin(), list.end(), component.serial_,
                               [](const Entry& entry, std::uint64_t serial) { return entry.serial < serial; });
    // Matches are nulled, not erased, because a pass may be walking this list by index and an
    // erase would make it skip an entry.
    for (; at != list.end() && at->serial == component.serial_; ++at)
        if (at->component == &component) at->component = nullptr;
}

void Engine::ForgetComponent(const Component& component) {
    ForgetIn(pendingStart_, component);
    for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_}) ForgetIn(*list, component);
    // Set even if the component was on none of the three lists; the next RunStarts then sweeps
    // them once for nothing.
    updatersHaveGaps_ = true;
}

void Engine::QueueStart(Component& component) {
    // StartQueued keeps a component that is switched off and on several times before its Start
    // from entering the list twice.
    if (component.Is(Lifecycle::Started) || !component.Mark(Lifecycle::StartQueued)) return;
    // A component older than the one RunStarts is at waits for the next pass, as it would in
    // a walk over every component.
    if (InsertByCreation(pendingStart_, component) <= startCursor_ && inStarts_) ++startCursor_;
}

void Engine::ActivateComponent(Component& component) {
    if (component.Is(Lifecycle::Destroying)) return;
    GameObject& object = component.GetGameObject();
    if (!object.ActiveInHierarchy()) return;
    if (!component.Is(Lifecycle::Awoken)) {
        if (constructionDepth_ > 0) return;  // woken when the construction ends
        component.Mark(Lifecycle::Awoken);
        component.Awake();
        // Awake may have destroyed the component or switched its object off, so both are looked at
        // again.
        if (component.Is(Lifecycle::Destroying) || !object.ActiveInHierarchy()) return;
    }
    // Read after Awake, so a component that disables itself there gets neither OnEnable nor a
    // place in the Start queue.
    if (!component.Is(Lifecycle::Enabled)) return;
    QueueStart(component);
    // If Awake turned the component off and on again, SetComponentEnabled has already sent
    // OnEnable; the flag prevents a second one.
    if (component.Mark(Lifecycle::EnableSent)) component.OnEnable();
}

void Engine::DeactivateComponent(Component& component) {
    routines_->StopAll(component);
    // OnDisable answers an earlier OnEnable only, so deactivating a component that is already off,
    // as destruction may do, sends nothing.
    if (component.Mark(Lifecycle::EnableSent, false)) component.OnDisable();
}

void Engine::SetComponentEnabled(Component& component, bool enabled) {
    if (!component.Mark(Lifecycle::Enabled, enabled)) return;
    // Before Awake or on an inactive object only the flag changes; ActivateComponent reads it when
    // the time comes.
    if (!component.Is(Lifecycle::Awoken) || !component.GetGameObject().ActiveInHierarchy()) return;
    if (enabled) QueueStart(component);
    if (!component.Mark(Lifecycle::EnableSent, enabled)) return;
    // Unlike DeactivateComponent, disabling does not stop the component's routines.
    if (enabled) component.OnEnable();
    else component.OnDisable();
}

void Engine::RefreshActivation(GameObject& object) {
    Transform* parent = object.GetTransform().Parent();
    bool active = object.activeSelf_ && (!parent || parent->GetGameObject().activeInHierarchy_);
    // The children's state depends on this object's, so when it stays the same the whole subtree
    // can be skipped.
    if (active == object.activeInHierarchy_) return;
    // Set before the callbacks, since ActivateComponent does nothing while the object still counts
    // as inactive.
    object.activeInHierarchy_ = active;
    ++hierarchyChanges_;
    // A callback may destroy the object itself; the reference then turns false, and neither its
    // components nor its children may be touched.
    Ref<GameObject> alive(&object);
    for (std::size_t i = 0; i < object.components_.size() && alive; ++i) {
        Component& component = *object.components_[i];
        if (active) ActivateComponent(component);
        else DeactivateComponent(component);
    }
    if (!alive) return;
    // A copy, because a callback that adds or moves a child would change the transform's own list
    // during the loop.
    std::vector<Transform*> children = object.GetTransform().Children();
    for (Transform* child : children) RefreshActivation(child->GetGameObject());
}

// ---- destruction ---------------------------------------------------------------------------

void Engine::Destroy(GameObject& object) {
    if (object.destroying_) return;
    ++structureVersion_;
    // The whole subtree stops taking part in the frame now; it goes when the frame ends.
    std::vector<GameObject*> pending{&object};
    while (!pending.empty()) {
        GameObject* next = pending.back();
        pending.pop_back();
        next->destroying_ = true;
        ++hierarchyChanges_;
        // Routines end at once, while OnDisable and OnDestroy wait for FlushDestroys.
        for (auto& component : next->components_) routines_->StopAll(*component);
        for (Transform* child : next->GetTransform().Children()) pending.push_back(&child->GetGameObject());
    }
    // Only the top object is queued, since DestroyObjectNow gathers the subtree again. The
    // reference gives null if the object is freed before the flush.
    destroyObjects_.emplace_back(&object);
}

void Engine::Destroy(Component& component) {
    // A second Destroy finds the flag already set and does not queue the component again.
    if (!component.Mark(Lifecycle::Destroying)) return;
    ++structureVersion_;
    routines_->StopAll(component);
    destroyComponents_.emplace_back(&component);
}

void Engine::DestroyImmediate(GameObject& object) {
    DestroyObjectNow(object);
    Compact();
}

void Engine::FlushDestroys() {
    // OnDisable and OnDestroy may ask for more destroys, so each round takes both lists away,
    // works through them and looks again.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        auto components = std::move(destroyComponents_);
        auto objects = std::move(destroyObjects_);
        destroyComponents_.clear();
        destroyObjects_.clear();
        for (auto& ref : components)
            if (Component* component = ref.Get()) DestroyComponentNow(*component);
        for (auto& ref : objects)
            if (GameObject* object = ref.Get()) DestroyObjectNow(*object);
    }
    if (needsCompact_) Compact();
}

void Engine::DestroyObjectNow(GameObject& root) {
    ++structureVersion_;
    std::vector<GameObject*> subtree;
    std::vector<GameObject*> pending{&root};
    while (!pending.empty()) {
        GameObject* object = pending.back();
        pending.pop_back();
        subtree.push_back(object);
        object->destroying_ = true;
        ++hierarchyChanges_;
        const auto& children = object->GetTransform().Children();
        // Pushed in reverse so the first child is popped first. For A with children B and C, and D
        // under B, the subtree reads A, B, D, C and is freed as C, D, B, A.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(&(*it)->GetGameObject());
    }
    // The whole subtree gets OnDisable before the first OnDestroy, and nothing is freed until both
    // rounds are over, so callbacks can still reach their siblings and parents.
    for (GameObject* object : subtree)
        for (auto& component : object->components_) {
            // From here on ActivateComponent and StartRoutine turn the component away, whatever
            // the callbacks below try.
            component->Mark(Lifecycle::Destroying);
            DeactivateComponent(*component);
        }
    for (GameObject* object : subtree)
        for (auto& component : object->components_)
            if (component->Is(Lifecycle::Awoken)) component->OnDestroy();
    // A parent that lives on must not keep a child pointer to a transform about to be freed.
    root.GetTransform().DetachFromParent();
    // One pass over each registry (a pool's Clear or a scene load destroys many objects at once),
    // then the objects go children first, so no destructor meets a freed parent.
    std::unordered_set<const Component*> doomedComponents;
    std::unordered_map<const GameObject*, std::size_t> slots;
    for (GameObject* object : subtree) {
        slots.emplace(object, objects_.size());  // none yet
        for (auto& component : object->components_) doomedComponents.insert(component.get());
    }
    // Nulled in place because ForEachLiveComponent may be in the middle of this list.
    for (Component*& component : components_)
        if (component && doomedComponents.contains(component)) component = nullptr;
    for (const Component* component : doomedComponents) ForgetComponent(*component);
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (auto slot = slots.find(objects_[i].get()); slot != slots.end()) slot->second = i;
    // An object not found in objects_ still has the list's size as its slot and is passed over.
    // The reset leaves a null, so the other slots keep their index.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        if (std::size_t slot = slots[*it]; slot < objects_.size()) objects_[slot].reset();
    needsCompact_ = true;
}

void Engine::DestroyComponentNow(Component& component) {
    DeactivateComponent(component);
    if (component.Is(Lifecycle::Awoken)) component.OnDestroy();
    std::replace(components_.begin(), components_.end(), &component, static_cast<Component*>(nullptr));
    ForgetComponent(component);
    auto& owned = component.GetGameObject().components_;
    // Erasing the owning pointer frees the component, so it had to leave the registries first and
    // must not be used after this.
    std::erase_if(owned, [&](const auto& candidate) { return candidate.get() == &component; });
    ++structureVersion_;
    needsCompact_ = true;
}

void Engine::Compact() {
    // Erasing keeps the remaining entries in order, so walks still go from oldest to newest.
    std::erase(components_, nullptr);
    std::erase(objects_, nullptr);
    std::erase(pendingAwake_, nullptr);
    needsCompact_ = false;
}

// ---- scenes --------------------------------------------------------------------------------

void Engine::LoadScene(Scene scene) {
    // Loading at once would free objects whose callbacks are still running. A second request in
    // the same frame replaces the first.
    if (inFrame_) pendingScene_ = std::move(scene);
    else LoadSceneNow(std::move(scene));
}

void Engine::LoadSceneNow(Scene scene) {
    for (GameObject* root : RootObjects())
        if (!root->persistent_) DestroyObjectNow(*root);
    Compact();
    activeScene_ = scene.name;
    // The new scene wakes as a whole after build has returned: first each Awake, then the OnEnable
    // calls.
    ConstructionScope scope(*this);
    if (scene.build) scene.build();
}

// ---- the frame -----------------------------------------------------------------------------

template <class Callback>
void Engine::ForEachLiveComponent(Callback&& callback) {
    // Components added during the pass wait for the next one.
    const std::size_t count = components_.size();
    // The slot is read by index each time, since a callback that adds a component may reallocate
    // the list.
    for (std::size_t i = 0; i < count; ++i)
        if (Component* component = components_[i]; component && component->IsLive()) callback(*component);
}

template <class Callback>
void Engine::ForEachLiveIn(const std::vector<Entry>& list, Callback&& callback) {
    // Nothing starts during these passes; components destroyed in one leave a null slot.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (Component* component = list[i].component; component && component->IsLive()) callback(*component);
}

void Engine::RunStarts() {
    // In creation order; components woken by a Start get theirs in the same pass when they are
    // newer than it, those not live (disabled, or on an inactive object) wait for a later pass.
    inStarts_ = true;
    for (startCursor_ = 0; startCursor_ < pendingStart_.size(); ++startCursor_) {
        Component* component = pendingStart_[startCursor_].component;
        if (!component) continue;
        pendingStart_[startCursor_].component = nullptr;
        // A component that is not live leaves the queue without starting; with the flag cleared,
        // QueueStart can take it again when it is enabled or its object activated.
        component->Mark(Lifecycle::StartQueued, false);
        if (!component->IsLive() || !component->Mark(Lifecycle::Started)) continue;
        // Joining these lists only now is what keeps Update and FixedUpdate from running before
        // Start. A late starter is still placed by its serial, ahead of newer components.
        if (component->frameCallbacks_ & detail::FIXED_UPDATE) InsertByCreation(fixedUpdaters_, *component);
        if (component->frameCallbacks_ & detail::UPDATE) InsertByCreation(updaters_, *component);
        if (component->frameCallbacks_ & detail::LATE_UPDATE) InsertByCreation(lateUpdaters_, *component);
        component->Start();
    }
    inStarts_ = false;
    startCursor_ = 0;
    std::erase_if(pendingStart_, [](const Entry& entry) { return !entry.component; });
    // RunStarts is called between the passes over these lists, not from inside one, so closing the
    // gaps shifts no index in use.
    if (updatersHaveGaps_)
        for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
            std::erase_if(*list, [](const Entry& entry) { return !entry.component; });
    updatersHaveGaps_ = false;
}

void Engine::RunFixedSteps() {
    clock_.fixedAccumulator += clock_.deltaTime;
    // With 2.5 steps saved up the loop runs twice and leaves half a step for later frames. The
    // 1e-9 lets a sum that rounding left just short of a step count as full.
    while (clock_.fixedAccumulator >= TimeState::FIXED_STEP - 1e-9) {
        clock_.fixedAccumulator -= TimeState::FIXED_STEP;
        clock_.inFixedStep = true;
        ForEachLiveIn(fixedUpdaters_, [](Component& component) { component.FixedUpdate(); });
        physics_->Step(static_cast<float>(TimeState::FIXED_STEP));
        clock_.inFixedStep = false;
        // Components created during this step start before the next one, so they can take part in
        // its FixedUpdate.
        RunStarts();
    }
}

void Engine::RunFrame(double unscaledDelta) {
    if (inFrame_) throw std::logic_error("engine: RunFrame called from inside a frame");
    inFrame_ = true;
    ++clock_.frameCount;
    clock_.realtime += unscaledDelta;
    // A long stall is cut to MAX_DELTA, which limits how many fixed steps one frame has to catch
    // up on; realtime keeps the full length.
    clock_.unscaledDeltaTime = std::min(unscaledDelta, TimeState::MAX_DELTA);
    // A time scale of 0 gives a delta of 0: no fixed step falls due, but Update and LateUpdate
    // still run.
    clock_.deltaTime = clock_.unscaledDeltaTime * clock_.timeScale;
    clock_.unscaledTime += clock_.unscaledDeltaTime;
    clock_.scaledTime += clock_.deltaTime;

    events_->ProcessInput();
    RunStarts();
    RunFixedSteps();
    // Gives components that had to wait in an earlier pass, being older than the one that woke
    // them, their Start before this frame's Update.
    RunStarts();
    ForEachLiveIn(updaters_, [](Component& component) { component.Update(); });
    routines_->ResumeDue();
    ForEachLiveIn(lateUpdaters_, [](Component& component) { component.LateUpdate(); });
    // Runs after LateUpdate so that the box tests use the places objects end the frame in.
    rendering_->UpdateVisibility();
    // inFrame_ is still true here, so a LoadScene called from an OnDestroy is put off to the check
    // below.
    FlushDestroys();
    inFrame_ = false;
    if (pendingScene_) {
        Scene scene = std::move(*pendingScene_);
        // Cleared before loading, or the next frame would load the scene again.
        pendingScene_.reset();
        LoadSceneNow(std::move(scene));
    }
}

void Engine::RunFrames(int count, double unscaledDelta) {
    for (int i = 0; i < count; ++i) RunFrame(unscaledDelta);
}

void Engine::RunSeconds(double seconds, double unscaledDelta) {
    // Ten additions of 0.1 come to slightly less than 1, so without the 1e-9 one second at 0.1
    // would take an eleventh frame. The delta must be above zero for the clock to reach the
    // target.
    double target = clock_.unscaledTime + seconds - 1e-9;
    while (clock_.unscaledTime < target) RunFrame(unscaledDelta);
}

void Engine::SendApplicationFocus(bool hasFocus) {
    ForEachLiveComponent([hasFocus](Component& component) { component.OnApplicationFocus(hasFocus); });
}

void Engine::SendApplicationQuit() {
    if (quitSent_) return;
    // Set before the callbacks, so one that asks to quit again does not send a second round.
    quitSent_ = true;
    ForEachLiveComponent([](Component& component) { component.OnApplicationQuit(); });
}

void Engine::SetAudioBackend(std::unique_ptr<AudioBackend> backend) {
    // Null leaves the present backend in place, so the engine is not left without one.
    if (backend) audio_ = std::move(backend);
}

// ---- free functions ------------------------------------------------------------------------

GameObject* Instantiate(const Template& recipe, Transform* parent) {
    return Engine::Current().Instantiate(recipe, parent);
}

GameObject* Instantiate(const TemplateRef& recipe, Transform* parent) {
    // An empty recipe gives null before Current is asked, so it does not throw even when no engine
    // exists.
    return recipe ? Engine::Current().Instantiate(*recipe, parent) : nullptr;
}

void Destroy(GameObject* object) {
    // Null is ignored; for a real object an engine must exist, because Current throws without one.
    if (object) Engine::Current().Destroy(*object);
}

void Destroy(Component* component) {
    if (component) Engine::Current().Destroy(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object) Engine::Current().DontDestroyOnLoad(*object);
}

}  // namespace engine
