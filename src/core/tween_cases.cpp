/*
 * Runs the tweens that work through a callback, skipping the call when the callback is empty. The
 * next-frame kinds fix a target frame at start, compare it with their loop's counter and run their
 * callback from DefaultComplete.
 */
#include "core/tween_cases.h"

#include "core/tween.h"

namespace Velnora {

void TweenCaseCondition::Invoke(float) {
    if (callback) callback(*this);
}

void TweenCaseFloat::DefaultComplete() {
    if (callback) callback(resultValue);
}

void TweenCaseColor::Invoke(float) {
    if (callback) callback(Lerp(startValue, resultValue));
}

void TweenCaseColor::DefaultComplete() {
    if (callback) callback(resultValue);
}

TweenCase& TweenCaseNextFrame::StartTween() {
    // Set before registering, so the target is ready for the first pass: counter 100 with offset 2
    // waits for 102.
    resultFrame = framesOffset + FramesCount();
    return TweenCase::StartTween();
}

void TweenCaseNextFrame::Invoke(float) {
    // Complete only marks the tween; the callback is left to DefaultComplete.
    if (CheckFrameState()) Complete();
}

void TweenCaseNextFrame::DefaultComplete() {
    if (callback) callback();
}

std::int32_t TweenCaseUpdateNextFrame::FramesCount() const { return Tween::UpdateFramesCount(); }

std::int32_t TweenCasePhysicsUpdateNextFrame::FramesCount() const { return Tween::PhysicsUpdateFramesCount(); }

std::int32_t TweenCasePostUpdateNextFrame::FramesCount() const { return Tween::PostUpdateFramesCount(); }

}  // namespace Velnora
