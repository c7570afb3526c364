#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "core/ease.h"
#include "core/tween_callback.h"
#include "core/tween_handle.h"
#include "engine/base/color.h"

namespace engine {
class GameObject;
}

namespace Velnora {

class TweenCaseCondition;

// The three loops of the tween engine.
enum class TweenType : std::int32_t {
    Update = 0,         // once per rendered frame
    PhysicsUpdate = 1,  // once per physics step
    PostUpdate = 2,     // once per frame, after every Update
};

using TweenCallback = TweenFunction<void()>;
using TweenFloatCallback = TweenFunction<void(float)>;
using TweenColorCallback = TweenFunction<void(engine::Color)>;
using TweenConditionCallback = TweenFunction<void(TweenCaseCondition&)>;

// A running tween: drives one value from a start to a result over `delay` seconds, shaped by an
// easing curve, and calls back when done. Tweens are made by the factories of Tween and
// TweenExtensions in pooled storage (TweenPool) and live from their start until their loop removes
// them at the end of the pass they finish or are killed in; callers hold them through a
// TweenHandle, which goes empty then. The fluent operations return the same tween so that calls
// chain.
class TweenCase {
public:
    // The kinds the loops step without a virtual call; every other kind is Custom.
    enum class Kind : std::uint8_t { Custom, Float, Timer };

    TweenCase() = default;
    explicit TweenCase(Kind stepKind) : kind(stepKind) {}
    TweenCase(const TweenCase&) = delete;
    TweenCase& operator=(const TweenCase&) = delete;
    virtual ~TweenCase() = default;

    // Read every pass, so kept together at the front.
    std::int32_t activeId = -1;  // slot in its loop while registered
    float delay = 0.0f;          // duration in seconds
    bool isActive = false;       // registered and running; cleared by Kill
    bool isPaused = false;
    bool isUnscaled = false;
    bool isCompleted = false;
    bool isKilling = false;  // queued for removal at the end of its loop's pass
    // Tweens on a target ask Validate() every pass; the others are always valid, so the loop
    // skips the call for them.
    bool hasTarget = false;
    const Kind kind = Kind::Custom;
    TweenType tweenType = TweenType::Update;
    float state = 0.0f;  // progress, 0 to 1
    EaseFunction::Curve easeFunction = Ease::GetFunction(Ease::Type::Linear).Pointer();
    TweenSlot* poolSlot = nullptr;  // where the pool keeps it (set by TweenPool)

    // Called once on completion; kept in its pool slot, away from what every pass reads.
    TweenCallbacks& OnCompleteCallback() { return poolSlot->onCompleteCallback; }
    // The animated object's scene object, for tweens on scene objects; nullptr for the others.
    virtual engine::GameObject* ParentObject() const { return nullptr; }

    // Registers the tween in the loop of its tweenType.
    virtual TweenCase& StartTween();
    // May the tween keep running (false once its target is gone).
    virtual bool Validate() = 0;
    // Applies the current progress.
    virtual void Invoke(float deltaTime) = 0;
    // Applies the exact final value.
    virtual void DefaultComplete() = 0;

    TweenCase& SetEasing(Ease::Type ease);
    TweenCase& SetTime(float newDelay);
    TweenCase& SetUnscaledMode(bool unscaled);
    // Only before the tween is registered: a registered tween stays in the loop it is in.
    TweenCase& SetType(TweenType type);
    // Adds a callback run once on completion, after those already added.
    TweenCase& OnComplete(TweenCallback callback);
    TweenCase& Pause();
    TweenCase& Resume();
    // Jumps to the end; the completion runs in the next pass of its loop.
    TweenCase& Complete();
    // Stops the tween without its final value or callbacks; later calls do nothing.
    TweenCase& Kill();

    float Interpolate(float p) const { return easeFunction(p); }

    void NextState(float deltaTime) {
        state += deltaTime / delay;
        if (state >= 1.0f) [[unlikely]] {
            state = 1.0f;
            isCompleted = true;
        } else if (!(state > 0.0f)) [[unlikely]] {
            state = 0.0f;  // also a zero step over a zero duration (NaN): no progress
        }
    }

protected:
    // start + (result - start) * eased progress, unclamped: overshooting eases overshoot the value.
    // The curve is evaluated first so that the values are read after it, not kept across the call.
    float Lerp(const float& start, const float& result) const {
        const float eased = Interpolate(state);
        return start + (result - start) * eased;
    }
    glm::vec3 Lerp(const glm::vec3& start, const glm::vec3& result) const {
        const float eased = Interpolate(state);
        return start + (result - start) * eased;
    }
    engine::Color Lerp(const engine::Color& start, const engine::Color& result) const {
        const float eased = Interpolate(state);
        return engine::Color::LerpUnclamped(start, result, eased);
    }
};

}  // namespace Velnora
