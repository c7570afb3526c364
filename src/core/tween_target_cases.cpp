/*
 * Drives the two-leg scale push. Each pass turns overall progress into elapsed seconds, picks the
 * leg they fall in and eases within that leg alone.
 */
#include "core/tween_target_cases.h"

#include <algorithm>

namespace Velnora {
namespace {
// Where v lies between a and b, clamped to 0..1; 0 when a = b.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : std::clamp((v - a) / (b - a), 0.0f, 1.0f); }
}  // namespace

TweenCaseTransfomPushScale::TweenCaseTransfomPushScale(engine::Transform& target, glm::vec3 firstScale,
                                                       glm::vec3 secondScale, float firstDuration, float secondDuration,
                                                       Ease::Type firstEasing, Ease::Type secondEasing)
    : parentObject(&target.GetGameObject()),
      tweenObject(&target),
      startValue(target.LocalScale()),
      firstScaleValue(firstScale),
      secondScaleValue(secondScale),
      firstTime(firstDuration),
      secondTime(secondDuration),
      firstScaleEasing(firstEasing),
      secondScaleEasing(secondEasing) {
    // Makes the loop call Validate; without it Invoke could write through tweenObject after the
    // object is gone.
    hasTarget = true;
}

void TweenCaseTransfomPushScale::Invoke(float) {
    // With a first leg of 1 second and a delay of 4, progress 0.625 is 2.5 seconds, which is (2.5
    // - 1) / 3 = 0.5 of the second leg.
    relativeState = delay * state;
    glm::vec3 from = firstScaleValue;
    glm::vec3 to = secondScaleValue;
    float eased;
    if (relativeState <= firstTime) {
        from = startValue;
        to = firstScaleValue;
        eased = Ease::Interpolate(InverseLerp(0.0f, firstTime, relativeState), firstScaleEasing);
    } else {
        // Ends at delay rather than at firstTime + secondTime, so this leg always reaches its end
        // at progress 1.
        eased = Ease::Interpolate(InverseLerp(firstTime, delay, relativeState), secondScaleEasing);
    }
    tweenObject->SetLocalScale(from + (to - from) * eased);
}

}  // namespace Velnora
