#pragma once
#include <cstdint>

#include "core/tween_case.h"
#include "engine/base/color.h"

namespace Velnora {

// Animates nothing: a timer whose completion callbacks are the point (DelayedCall).
class TweenCaseDefault final : public TweenCase {
public:
    TweenCaseDefault() : TweenCase(Kind::Timer) {}

    bool Validate() override { return true; }
    void Invoke(float) override {}
    void DefaultComplete() override {}
};

// Hands itself to `callback` every pass until the callback calls Complete on it.
class TweenCaseCondition final : public TweenCase {
public:
    explicit TweenCaseCondition(TweenConditionCallback onPass) : callback(std::move(onPass)) {}

    bool Validate() override { return true; }
    void Invoke(float) override;
    void DefaultComplete() override {}

    TweenConditionCallback callback;
};

// Passes the eased value to `callback` every pass, and exactly `resultValue` on completion.
class TweenCaseFloat final : public TweenCase {
public:
    TweenCaseFloat(float from, float to, TweenFloatCallback onValue)
        : TweenCase(Kind::Float), startValue(from), resultValue(to), callback(std::move(onValue)) {}

    bool Validate() override { return true; }
    void Invoke(float) override { Apply(); }
    void DefaultComplete() override;
    // What Invoke does, for the loops to call directly.
    void Apply() {
        if (callback) callback(Lerp(startValue, resultValue));
    }

    float startValue;
    float resultValue;
    TweenFloatCallback callback;
};

// Passes the eased colour (all four channels) to `callback` every pass.
class TweenCaseColor final : public TweenCase {
public:
    TweenCaseColor(engine::Color from, engine::Color to, TweenColorCallback onValue)
        : startValue(from), resultValue(to), callback(std::move(onValue)) {}

    bool Validate() override { return true; }
    void Invoke(float) override;
    void DefaultComplete() override;

    engine::Color startValue;
    engine::Color resultValue;
    TweenColorCallback callback;
};

// Calls `callback` once its loop's frame counter reaches the counter at start + `framesOffset`.
// The three kinds below differ only in whose counter they read.
class TweenCaseNextFrame : public TweenCase {
public:
    TweenCaseNextFrame(TweenCallback onFrame, std::int32_t frames)
        : callback(std::move(onFrame)), framesOffset(frames) {}

    TweenCase& StartTween() override;
    bool Validate() override { return true; }
    void Invoke(float) override;
    void DefaultComplete() override;
    virtual bool CheckFrameState() { return resultFrame <= FramesCount(); }

    TweenCallback callback;
    std::int32_t resultFrame = 0;
    std::int32_t framesOffset;

protected:
    virtual std::int32_t FramesCount() const = 0;
};

class TweenCaseUpdateNextFrame final : public TweenCaseNextFrame {
public:
    using TweenCaseNextFrame::TweenCaseNextFrame;

protected:
    std::int32_t FramesCount() const override;
};

class TweenCasePhysicsUpdateNextFrame final : public TweenCaseNextFrame {
public:
    using TweenCaseNextFrame::TweenCaseNextFrame;

protected:
    std::int32_t FramesCount() const override;
};

class TweenCasePostUpdateNextFrame final : public TweenCaseNextFrame {
public:
    using TweenCaseNextFrame::TweenCaseNextFrame;

protected:
    std::int32_t FramesCount() const override;
};

}  // namespace Velnora
