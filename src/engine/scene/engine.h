#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/template.h"
#include "engine/scene/time.h"

namespace engine {

class AudioBackend;
class EventSystem;
class PhysicsWorld;
class PrefsStore;
class RenderWorld;

struct EngineConfig {
    std::optional<std::uint32_t> seed;    // none: a seed from the system
    std::filesystem::path dataFolder;     // empty: the default data folder
    std::filesystem::path contentFolder;  // empty: the default content folder
    bool persistentPrefs = false;         // SQLite preferences (<data>/prefs.sqlite); else in memory
};

// The engine: owns every game object, runs the frame and keeps the clock, the random generator,
// the routines and the stored preferences. One engine is current at a time; creating one resets
// every registered static, so each engine starts a fresh game.
//
// One RunFrame, in order:
//   pointer and key events -> Start of new components -> fixed steps due (each: FixedUpdate of
//   every component, then the physics step and its contact / trigger events; a step is 0.02 s of
//   scaled time) -> Update -> routines resume -> LateUpdate -> visibility and rendering ->
//   deferred destroys -> a requested scene load.
class Engine {
public:
    static constexpr double DEFAULT_FRAME = 1.0 / 60.0;

    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    void RunFrame(double unscaledDelta = DEFAULT_FRAME);
    void RunFrames(int count, double unscaledDelta = DEFAULT_FRAME);
    // Runs frames until `seconds` of unscaled time have passed (whole frames).
    void RunSeconds(double seconds, double unscaledDelta = DEFAULT_FRAME);

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& recipe, Transform* parent = nullptr);
    // Destroy takes effect at the end of the frame (or at the end of the next frame when called
    // between frames); DestroyImmediate at once, and must not be called from the object itself.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(GameObject& object);
    void DontDestroyOnLoad(GameObject& object);

    // Replaces every object that does not survive scene loads with the scene's objects. Inside a
    // frame the load happens at its end.
    void LoadScene(Scene scene);
    const std::string& ActiveSceneName() const { return activeScene_; }

    std::vector<GameObject*> RootObjects() const;
    // An active object of that name, or nullptr.
    GameObject* Find(std::string_view name) const;
    // Counts the changes that can alter what Find answers (objects made, renamed, switched on or
    // off, destroyed): while it stands still, so does every answer.
    std::uint64_t HierarchyChanges() const { return hierarchyChanges_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_)
            if (object && !object->IsDestroying() && (includeInactive || object->ActiveInHierarchy()))
                if (T* found = object->GetComponent<T>()) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& object : objects_)
            if (object && !object->IsDestroying() && (includeInactive || object->ActiveInHierarchy()))
                for (const auto& component : object->Components())
                    if (T* typed = GameObject::As<T>(*component)) found.push_back(typed);
        return found;
    }
    std::size_t ObjectCount() const;

    // Sent by the platform: focus gained or lost, and the application about to quit.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationQuit();

    TimeState& Clock() { return clock_; }
    const TimeState& Clock() const { return clock_; }
    RoutineScheduler& Routines() { return *routines_; }
    std::mt19937& RandomGenerator() { return random_; }
    PrefsStore& Preferences() { return *prefs_; }
    PhysicsWorld& Physics() { return *physics_; }
    EventSystem& Events() { return *events_; }
    RenderWorld& Rendering() { return *rendering_; }
    AudioBackend& Audio() { return *audio_; }
    // Replaces the audio backend (the windowed game installs OpenAL); voices of the old one are dropped.
    void SetAudioBackend(std::unique_ptr<AudioBackend> backend);
    bool InFrame() const { return inFrame_; }
    // Goes up whenever the hierarchy or an object's components change (a component added or
    // destroyed, an object reparented or destroyed), so look-ups cached up the hierarchy know
    // when to look again.
    std::uint64_t StructureVersion() const { return structureVersion_; }

    // While a construction scope is open, new components wait with Awake / OnEnable until the
    // outermost scope closes (Instantiate and LoadScene open one).
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& engine);
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& engine_;
    };

private:
    friend class GameObject;
    friend class Component;
    using Lifecycle = Component::Lifecycle;

    void Register(std::unique_ptr<GameObject> object);
    void RegisterComponent(Component& component);
    void RefreshActivation(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void SetComponentEnabled(Component& component, bool enabled);
    void EndConstruction();

    void RunStarts();
    void RunFixedSteps();
    void FlushDestroys();
    void DestroyObjectNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void Compact();
    void LoadSceneNow(Scene scene);

    template <class Callback>
    void ForEachLiveComponent(Callback&& callback);

    // Components in creation order (by serial), kept for the passes that concern only some of them.
    struct Entry {
        std::uint64_t serial;
        Component* component;  // nullptr once destroyed
    };
    static std::size_t InsertByCreation(std::vector<Entry>& list, Component& component);
    static void ForgetIn(std::vector<Entry>& list, const Component& component);
    // Calls `callback` for each live component of a per-frame list, in creation order.
    template <class Callback>
    static void ForEachLiveIn(const std::vector<Entry>& list, Callback&& callback);
    // Puts a component that may have become live on the list RunStarts looks at.
    void QueueStart(Component& component);
    void ForgetComponent(const Component& component);

    TimeState clock_;
    std::mt19937 random_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<EventSystem> events_;
    std::unique_ptr<RenderWorld> rendering_;
    std::unique_ptr<AudioBackend> audio_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null slots until Compact
    std::vector<Component*> components_;                // creation order; null slots until Compact
    std::vector<Component*> pendingAwake_;
    std::uint64_t componentsAdded_ = 0;
    std::uint64_t hierarchyChanges_ = 0;
    // Not started, and may have become live since the last RunStarts: only these can be due a
    // Start (null slots until RunStarts). A component not live when RunStarts looks leaves the
    // list; whatever makes it live later (waking, enabling, activation) puts it back.
    std::vector<Entry> pendingStart_;
    std::size_t startCursor_ = 0;  // where RunStarts is in pendingStart_
    bool inStarts_ = false;
    // Started, and with a FixedUpdate / Update / LateUpdate of their own: the only ones the frame
    // calls (null slots until RunStarts).
    std::vector<Entry> fixedUpdaters_;
    std::vector<Entry> updaters_;
    std::vector<Entry> lateUpdaters_;
    bool updatersHaveGaps_ = false;
    int constructionDepth_ = 0;
    std::uint64_t structureVersion_ = 1;
    std::vector<Ref<GameObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    bool needsCompact_ = false;
    std::optional<Scene> pendingScene_;
    std::string activeScene_;
    bool inFrame_ = false;
    bool quitSent_ = false;
};

// The calls game code makes, on the current engine.
GameObject* Instantiate(const Template& recipe, Transform* parent = nullptr);
GameObject* Instantiate(const TemplateRef& recipe, Transform* parent = nullptr);  // nullptr if missing
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
