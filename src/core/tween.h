#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/tween_case.h"
#include "core/tween_case_collection.h"
#include "core/tween_cases.h"
#include "core/tween_handle.h"
#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace Velnora {

// The tween engine's host. It runs three independent loops of tweens: Update (in its Update),
// PhysicsUpdate (in its FixedUpdate, once per physics step) and PostUpdate (in its LateUpdate,
// after every Update of the frame). Each loop keeps its live tweens packed at the front of a slot
// array that grows in steps of 50, and removes finished tweens only at the end of a pass, so
// callbacks may start and kill tweens freely while a pass runs.
//
// The loops are static: tweens can be started before the host exists and run once it does. The
// first host set up (Init) or woken becomes the instance and survives scene loads; any later host
// stays idle.
class Tween : public engine::Component {
public:
    // Allocates the three slot arrays with exactly these lengths (tweens already started keep
    // their slots) and keeps `systemLogs`.
    void Init(int tweensUpdateCount, int tweensPhysicsUpdateCount, int tweensPostUpdateCount, bool systemLogs);

    static Tween* Instance();
    bool SystemLogs() const { return systemLogs; }

    static void AddTween(TweenCase& tween, TweenType tweenType);
    // Queues the tween for removal at the end of its loop's pass; the removal also destroys it.
    static void MarkForKilling(TweenCase& tween);

    static void Pause(TweenType tweenType);
    static void Resume(TweenType tweenType);
    static void PauseAll();
    static void ResumeAll();
    // Kills every registered tween of the loop.
    static void Remove(TweenType tweenType);
    static void RemoveAll();

    static void ReorganizeUpdateActiveTweens();
    static void ReorganizeFixedActiveTweens();
    static void ReorganizeLateActiveTweens();

    static std::int32_t UpdateFramesCount();
    static std::int32_t PhysicsUpdateFramesCount();
    static std::int32_t PostUpdateFramesCount();
    static const std::vector<TweenCase*>& UpdateTweens();
    static const std::vector<TweenCase*>& FixedTweens();
    static const std::vector<TweenCase*>& LateTweens();

    // Every tween registered until EndTweenCaseCollection joins the returned collection.
    static std::shared_ptr<TweenCaseCollection> BeginTweenCaseCollection();
    static void EndTweenCaseCollection();

    // Runs a routine on the host, for code that has no component of its own. With no host yet it
    // logs an error and returns an empty handle.
    static engine::RoutineHandle InvokeRoutine(engine::Routine routine);
    static void StopCustomRoutine(engine::RoutineHandle handle);

    // Calls `callback` after `delay` seconds; with no delay, calls it now and returns nothing.
    static TweenHandle<TweenCaseDefault> DelayedCall(float delay, TweenCallback callback, bool unscaledTime = false,
                                                     TweenType tweenType = TweenType::Update);
    // Calls `callback` `framesOffset` passes of the chosen loop from now; nothing for an unknown loop.
    static TweenHandle<TweenCaseNextFrame> NextFrame(TweenCallback callback, int framesOffset = 1,
                                                     bool unscaledTime = false,
                                                     TweenType updateMethod = TweenType::Update);
    static TweenHandle<TweenCaseFloat> DoFloat(float startValue, float resultValue, float time,
                                               TweenFloatCallback callback, bool unscaledTime = false,
                                               TweenType tweenType = TweenType::Update);
    static TweenHandle<TweenCaseColor> DoColor(engine::Color startValue, engine::Color resultValue, float time,
                                               TweenColorCallback callback, bool unscaledTime = false,
                                               TweenType tweenType = TweenType::Update);
    // Hands the tween to `callback` every pass until the callback calls Complete on it.
    static TweenHandle<TweenCaseCondition> DoWaitForCondition(TweenConditionCallback callback,
                                                              bool unscaledTime = false,
                                                              TweenType tweenType = TweenType::Update);

    // What every factory does: makes the tween in its pool from `args`, sets the duration, the
    // loop and the time mode, and starts it. A tween its loop does not take (an unknown loop) is
    // dropped at once and the handle is empty.
    template <class Case, class... Args>
    static TweenHandle<Case> Launch(float time, bool unscaledTime, TweenType tweenType, Args&&... args) {
        return Start(TweenPool<Case>::Make(std::forward<Args>(args)...), time, unscaledTime, tweenType);
    }
    template <class Case>
    static TweenHandle<Case> Start(Case& tween, float time, bool unscaledTime, TweenType tweenType) {
        tween.delay = time;
        tween.tweenType = tweenType;
        tween.isUnscaled = unscaledTime;
        tween.StartTween();
        if (tween.activeId < 0) [[unlikely]] {
            Drop(tween);
            return {};
        }
        return TweenHandle<Case>(tween);
    }

protected:
    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void Drop(TweenCase& tween);

    bool systemLogs = false;
};

}  // namespace Velnora
