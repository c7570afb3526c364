#include "core/tween.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"

namespace Velnora {
namespace {

constexpr std::size_t SLOTS_STEP = 50;
constexpr float ENDLESS = std::numeric_limits<float>::max();  // the duration of tweens that end on a condition

// The state of one loop. Live tweens occupy slots 0 to tweensCount - 1 once packed.
struct TweenLoop {
    std::int32_t framesCount = 0;  // passes so far, counted also when no tween is live
    std::vector<TweenCase*> tweens;
    std::int32_t tweensCount = 0;
    bool hasActiveTweens = false;
    bool requiresActiveReorganization = false;  // a slot was freed since the last packing
    std::int32_t reorganizeFromID = -1;         // lowest freed slot since the last packing
    std::int32_t maxActiveLookupID = -1;        // highest occupied slot
    std::vector<TweenCase*> killingTweens;
};

// Indexed by TweenType; the names are the ones the growth warning uses.
constexpr std::array<const char*, 3> LOOP_NAMES{"update", "fixed", "late"};
std::array<TweenLoop, 3> loops;
engine::Ref<Tween> instance;  // the host in charge, set as soon as it is set up
std::shared_ptr<TweenCaseCollection> activeTweenCaseCollection;
bool isActiveTweenCaseCollectionEnabled = false;

// Destroys the tween and frees its pool slot: every handle on it goes empty.
void Release(TweenCase& tween) { tween.poolSlot->release(*tween.poolSlot); }

engine::StaticReset resetTween([] {
    std::array<TweenLoop, 3> old = std::move(loops);
    loops = {};
    instance.Reset();
    activeTweenCaseCollection.reset();
    isActiveTweenCaseCollectionEnabled = false;
    // First every old tween counts as removed, so that whatever their destruction sets off (a
    // late Kill on another one) finds nothing to do; then they go.
    for (TweenLoop& loop : old)
        for (TweenCase* tween : loop.tweens)
            if (tween) {
                tween->activeId = -1;
                tween->isActive = false;
                tween->isKilling = true;
            }
    for (TweenLoop& loop : old)
        for (TweenCase*& tween : loop.tweens)
            if (tween) Release(*std::exchange(tween, nullptr));
});

TweenLoop* LoopOf(TweenType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < loops.size() ? &loops[index] : nullptr;
}

// Moves the live tweens down over the freed slots, keeping their order, from the lowest freed slot.
void Reorganize(TweenLoop& loop) {
    if (!loop.requiresActiveReorganization) return;
    if (loop.tweensCount < 1) {
        loop.maxActiveLookupID = -1;
    } else if (loop.reorganizeFromID == loop.maxActiveLookupID) {
        --loop.maxActiveLookupID;  // only the top slot was freed
    } else {
        const std::int32_t oldMax = loop.maxActiveLookupID;
        loop.maxActiveLookupID = loop.reorganizeFromID - 1;
        std::int32_t gap = 1;
        for (std::int32_t i = loop.reorganizeFromID + 1; i <= oldMax; ++i) {
            TweenCase*& slot = loop.tweens[static_cast<std::size_t>(i)];
            if (!slot) {
                ++gap;
                continue;
            }
            const std::int32_t target = i - gap;
            slot->activeId = target;
            loop.maxActiveLookupID = target;
            loop.tweens[static_cast<std::size_t>(target)] = std::exchange(slot, nullptr);
        }
    }
    loop.reorganizeFromID = -1;
    loop.requiresActiveReorganization = false;
}

void RemoveActiveTween(TweenCase& tween) {
    TweenLoop* loop = LoopOf(tween.tweenType);
    const std::int32_t id = tween.activeId;
    if (!loop || id < 0) return;  // never registered, or already removed
    tween.activeId = -1;
    loop->requiresActiveReorganization = true;
    if (loop->reorganizeFromID == -1 || loop->reorganizeFromID > id) loop->reorganizeFromID = id;
    loop->tweens[static_cast<std::size_t>(id)] = nullptr;
    --loop->tweensCount;
    loop->hasActiveTweens = loop->tweensCount > 0;
}

void AllocateSlots(TweenLoop& loop, int length) {
    Reorganize(loop);
    const auto size = static_cast<std::size_t>(std::max({length, loop.tweensCount, 0}));
    std::vector<TweenCase*> slots(size, nullptr);
    std::copy_n(loop.tweens.begin(), loop.tweensCount, slots.begin());
    loop.tweens = std::move(slots);
}

// The end of a tween that reached its result: final value, completion callbacks, removal.
[[gnu::noinline]] void Finish(TweenCase& tween) {
    tween.DefaultComplete();
    tween.OnCompleteCallback().Invoke();
    tween.Kill();
}

void RunPass(TweenType type) {
    TweenLoop& loop = loops[static_cast<std::size_t>(type)];
    ++loop.framesCount;
    if (!loop.hasActiveTweens) return;
    Reorganize(loop);

    const bool physics = type == TweenType::PhysicsUpdate;
    const float scaledStep = physics ? engine::Time::FixedDeltaTime() : engine::Time::DeltaTime();
    const float unscaledStep = physics ? engine::Time::FixedUnscaledDeltaTime() : engine::Time::UnscaledDeltaTime();
    const engine::TimeState& clock = engine::Engine::Current().Clock();

    // The count is read again at every step: tweens started by callbacks run in this same pass.
    // Nothing frees or moves a slot before the pass ends, so `tween` stays valid throughout.
    for (std::int32_t i = 0; i < loop.tweensCount; ++i) {
        TweenCase* tween = loop.tweens[static_cast<std::size_t>(i)];
        if (!tween) [[unlikely]]
            continue;
        if (tween->hasTarget && !tween->Validate()) [[unlikely]] {
            tween->Kill();
            continue;
        }
        if (!tween->isActive || tween->isPaused) [[unlikely]]
            continue;
        // A scaled tween is left untouched while the game's time stands still.
        if (!tween->isUnscaled && clock.timeScale == 0.0) [[unlikely]]
            continue;
        const float step = tween->isUnscaled ? unscaledStep : scaledStep;
        tween->NextState(step);
        // The common kinds without a virtual call.
        switch (tween->kind) {
            case TweenCase::Kind::Float: static_cast<TweenCaseFloat*>(tween)->Apply(); break;
            case TweenCase::Kind::Timer: break;
            case TweenCase::Kind::Custom: tween->Invoke(step); break;
        }
        if (tween->isCompleted) [[unlikely]]
            Finish(*tween);
    }

    // Last queued first. Each tween leaves the list and its slot before it is destroyed, so
    // whatever its destruction sets off finds the loop in order.
    while (!loop.killingTweens.empty()) {
        TweenCase* tween = loop.killingTweens.back();
        loop.killingTweens.pop_back();
        RemoveActiveTween(*tween);
        Release(*tween);
    }
}

template <class Action>
void ForEachRegistered(TweenType type, Action action) {
    if (TweenLoop* loop = LoopOf(type))
        for (TweenCase* tween : loop->tweens)
            if (tween) action(*tween);
}

}  // namespace

// ---- host ----------------------------------------------------------------------------------

void Tween::Init(int tweensUpdateCount, int tweensPhysicsUpdateCount, int tweensPostUpdateCount, bool logs) {
    systemLogs = logs;
    if (instance && instance != this) return;  // the first host keeps the loops
    // In charge from here on, not only once awake: start-up modules that run after the tween
    // module, before the scene wakes its components, start routines on this host.
    instance = this;
    AllocateSlots(loops[0], tweensUpdateCount);
    AllocateSlots(loops[1], tweensPhysicsUpdateCount);
    AllocateSlots(loops[2], tweensPostUpdateCount);
}

Tween* Tween::Instance() { return instance.Get(); }

void Tween::Awake() {
    if (instance && instance != this) return;
    instance = this;
    engine::DontDestroyOnLoad(&GetGameObject());
}

void Tween::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Tween::FixedUpdate() {
    if (instance == this) RunPass(TweenType::PhysicsUpdate);
}

void Tween::Update() {
    if (instance == this) RunPass(TweenType::Update);
}

void Tween::LateUpdate() {
    if (instance == this) RunPass(TweenType::PostUpdate);
}

// ---- loops ---------------------------------------------------------------------------------

void Tween::AddTween(TweenCase& tween, TweenType tweenType) {
    TweenLoop* loop = LoopOf(tweenType);
    // A tween is registered once: a second registration would leave a slot nobody frees.
    if (!loop || tween.activeId >= 0 || tween.isKilling) return;
    if (loop->tweens.size() <= static_cast<std::size_t>(loop->tweensCount)) {
        const std::size_t size = loop->tweens.size() + SLOTS_STEP;
        loop->tweens.reserve(size);
        loop->tweens.resize(size);
        engine::Log::Warning(std::string("[Tween]: The amount of the tweens (") +
                             LOOP_NAMES[static_cast<std::size_t>(tweenType)] + ") was adjusted. Current size - " +
                             std::to_string(size) + ". Change the default amount to prevent performance leak!");
    }
    Reorganize(*loop);

    const std::int32_t slot = loop->tweensCount;
    tween.isActive = true;
    tween.activeId = slot;
    loop->maxActiveLookupID = slot;
    loop->tweens[static_cast<std::size_t>(slot)] = &tween;
    ++loop->tweensCount;
    loop->hasActiveTweens = true;

    if (isActiveTweenCaseCollectionEnabled && activeTweenCaseCollection) [[unlikely]]
        activeTweenCaseCollection->AddTween(tween);
}

// A tween that was never registered has no loop to remove it: it goes at once.
void Tween::Drop(TweenCase& tween) { Release(tween); }

void Tween::MarkForKilling(TweenCase& tween) {
    if (TweenLoop* loop = LoopOf(tween.tweenType)) loop->killingTweens.push_back(&tween);
}

void Tween::Pause(TweenType tweenType) {
    ForEachRegistered(tweenType, [](TweenCase& tween) { tween.isPaused = true; });
}

void Tween::Resume(TweenType tweenType) {
    ForEachRegistered(tweenType, [](TweenCase& tween) { tween.isPaused = false; });
}

void Tween::PauseAll() {
    Pause(TweenType::Update);
    Pause(TweenType::PhysicsUpdate);
    Pause(TweenType::PostUpdate);
}

void Tween::ResumeAll() {
    Resume(TweenType::Update);
    Resume(TweenType::PhysicsUpdate);
    Resume(TweenType::PostUpdate);
}

void Tween::Remove(TweenType tweenType) {
    ForEachRegistered(tweenType, [](TweenCase& tween) { tween.Kill(); });
}

void Tween::RemoveAll() {
    Remove(TweenType::Update);
    Remove(TweenType::PhysicsUpdate);
    Remove(TweenType::PostUpdate);
}

void Tween::ReorganizeUpdateActiveTweens() { Reorganize(loops[0]); }
void Tween::ReorganizeFixedActiveTweens() { Reorganize(loops[1]); }
void Tween::ReorganizeLateActiveTweens() { Reorganize(loops[2]); }

std::int32_t Tween::UpdateFramesCount() { return loops[0].framesCount; }
std::int32_t Tween::PhysicsUpdateFramesCount() { return loops[1].framesCount; }
std::int32_t Tween::PostUpdateFramesCount() { return loops[2].framesCount; }
const std::vector<TweenCase*>& Tween::UpdateTweens() { return loops[0].tweens; }
const std::vector<TweenCase*>& Tween::FixedTweens() { return loops[1].tweens; }
const std::vector<TweenCase*>& Tween::LateTweens() { return loops[2].tweens; }

// ---- collections and routines --------------------------------------------------------------

std::shared_ptr<TweenCaseCollection> Tween::BeginTweenCaseCollection() {
    activeTweenCaseCollection = std::make_shared<TweenCaseCollection>();
    isActiveTweenCaseCollectionEnabled = true;
    return activeTweenCaseCollection;
}

void Tween::EndTweenCaseCollection() {
    isActiveTweenCaseCollectionEnabled = false;
    activeTweenCaseCollection.reset();
}

engine::RoutineHandle Tween::InvokeRoutine(engine::Routine routine) {
    if (Tween* host = instance.Get()) return host->StartRoutine(std::move(routine));
    engine::Log::Error(
        "[Tween]: No tween host to run the routine on: the tween module must come before every module that starts "
        "routines.");
    return {};
}

void Tween::StopCustomRoutine(engine::RoutineHandle handle) {
    if (Tween* host = instance.Get()) host->StopRoutine(handle);
}

// ---- factories -----------------------------------------------------------------------------

TweenHandle<TweenCaseDefault> Tween::DelayedCall(float delay, TweenCallback callback, bool unscaledTime,
                                                 TweenType tweenType) {
    if (!(delay > 0.0f)) {
        if (callback) callback();
        return {};
    }
    // The callback comes first, ahead of a collection's that the start adds.
    TweenCaseDefault& tween = TweenPool<TweenCaseDefault>::Make();
    tween.OnComplete(std::move(callback));
    return Start(tween, delay, unscaledTime, tweenType);
}

TweenHandle<TweenCaseNextFrame> Tween::NextFrame(TweenCallback callback, int framesOffset, bool unscaledTime,
                                                 TweenType updateMethod) {
    switch (updateMethod) {
        case TweenType::Update:
            return Launch<TweenCaseUpdateNextFrame>(ENDLESS, unscaledTime, updateMethod, std::move(callback),
                                                    framesOffset);
        case TweenType::PhysicsUpdate:
            return Launch<TweenCasePhysicsUpdateNextFrame>(ENDLESS, unscaledTime, updateMethod, std::move(callback),
                                                           framesOffset);
        case TweenType::PostUpdate:
            return Launch<TweenCasePostUpdateNextFrame>(ENDLESS, unscaledTime, updateMethod, std::move(callback),
                                                        framesOffset);
    }
    return {};
}

TweenHandle<TweenCaseFloat> Tween::DoFloat(float startValue, float resultValue, float time, TweenFloatCallback callback,
                                           bool unscaledTime, TweenType tweenType) {
    return Launch<TweenCaseFloat>(time, unscaledTime, tweenType, startValue, resultValue, std::move(callback));
}

TweenHandle<TweenCaseColor> Tween::DoColor(engine::Color startValue, engine::Color resultValue, float time,
                                           TweenColorCallback callback, bool unscaledTime, TweenType tweenType) {
    return Launch<TweenCaseColor>(time, unscaledTime, tweenType, startValue, resultValue, std::move(callback));
}

TweenHandle<TweenCaseCondition> Tween::DoWaitForCondition(TweenConditionCallback callback, bool unscaledTime,
                                                          TweenType tweenType) {
    return Launch<TweenCaseCondition>(ENDLESS, unscaledTime, tweenType, std::move(callback));
}

}  // namespace Velnora
