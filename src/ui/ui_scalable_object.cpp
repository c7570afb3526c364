/*
 * Runs one scale tween at a time: Show and Hide first kill the running one, then either set the
 * end scale directly or start a two-stage push through k.
 */
#include "ui/ui_scalable_object.h"

#include "core/tween_extensions.h"

namespace Velnora {

void UIScalableObject::Show(bool immediately, float k) {
    StopScaling();
    if (immediately) {
        SetScale(1.0f);
        return;
    }
    // Starts from zero whatever the current scale; with the default 0.55 s, reaching k takes 0.352
    // s and settling at 1 takes 0.198 s.
    SetScale(0.0f);
    scaleTween_ =
        TweenExtensions::DOPushScale(rect->GetTransform(), glm::vec3(k), glm::vec3(1.0f), 0.64f * showHideDuration,
                                     0.36f * showHideDuration, Ease::Type::CubicOut, Ease::Type::CubicIn);
}

void UIScalableObject::Hide(bool immediately, float k, TweenCallback onCompleted) {
    StopScaling();
    if (immediately) {
        SetScale(0.0f);
        if (onCompleted) onCompleted();
        return;
    }
    // No start scale is set, so an interrupted Show shrinks from where it stood.
    scaleTween_ =
        TweenExtensions::DOPushScale(rect->GetTransform(), glm::vec3(k), glm::vec3(0.0f), 0.36f * showHideDuration,
                                     0.64f * showHideDuration, Ease::Type::CubicOut, Ease::Type::CubicIn);
    if (onCompleted) scaleTween_.OnComplete(std::move(onCompleted));
}

void UIScalableObject::StopScaling() {
    if (!scaleTween_.IsCompleted()) scaleTween_.Kill();
    scaleTween_ = nullptr;
}

void UIScalableObject::SetScale(float scale) { rect->GetTransform().SetLocalScale(glm::vec3(scale)); }

}  // namespace Velnora
