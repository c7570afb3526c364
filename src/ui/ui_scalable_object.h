#pragma once
#include <memory>

#include "core/tween_case.h"
#include "engine/base/object.h"
#include "engine/ui/rect_transform.h"

namespace Velnora {

// Pops a rectangle in (0 -> overshoot -> 1) and out (1 -> overshoot -> 0) by scaling it.
class UIScalableObject {
public:
    float showHideDuration = 0.55f;
    engine::Ref<engine::RectTransform> rect;

    void Show(bool immediately, float scaleMultiplier);
    // onCompleted (may be empty) runs once the rectangle is gone.
    void Hide(bool immediately, float scaleMultiplier, TweenCallback onCompleted);

private:
    void StopScaling();
    void SetScale(float scale);

    // The running pop: a new Show or Hide replaces it, so the last call decides the end scale.
    TweenHandle<> scaleTween_;
};

}  // namespace Velnora
