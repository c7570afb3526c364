/*
 * Turns a call such as "move this there in two seconds" into a running tween and returns a handle
 * to it. Each function picks the case class for its target and passes the timing settings to
 * Tween::Launch first, followed by the arguments of that class's constructor in their order. The
 * case reads its start value in that constructor, so a tween chained after another has to be
 * created when the first one ends, not beforehand.
 */
#include "core/tween_extensions.h"

#include "core/tween.h"

namespace Velnora::TweenExtensions {

// The end point is fixed in world space, so a parent that moves meanwhile does not shift it.
TweenHandle<TweenCaseTransfomPosition> DOMove(engine::Transform& target, glm::vec3 resultValue, float time,
                                              bool unscaledTime, TweenType tweenType) {
    return Tween::Launch<TweenCaseTransfomPosition>(time, unscaledTime, tweenType, target, resultValue);
}

// Both ends are relative to the parent, so the object keeps following a parent that moves.
TweenHandle<TweenCaseTransfomLocalMove> DOLocalMove(engine::Transform& target, glm::vec3 resultValue, float time,
                                                    bool unscaledTime, TweenType tweenType) {
    return Tween::Launch<TweenCaseTransfomLocalMove>(time, unscaledTime, tweenType, target, resultValue);
}

TweenHandle<TweenCaseTransfomScale> DOScale(engine::Transform& target, glm::vec3 resultValue, float time,
                                            bool unscaledTime, TweenType tweenType) {
    return Tween::Launch<TweenCaseTransfomScale>(time, unscaledTime, tweenType, target, resultValue);
}

TweenHandle<TweenCaseTransfomScale> DOScale(engine::Transform& target, float resultValue, float time, bool unscaledTime,
                                            TweenType tweenType) {
    // The explicit glm::vec3 selects the vector overload; passing the float on would call this
    // function again.
    return DOScale(target, glm::vec3(resultValue), time, unscaledTime, tweenType);
}

TweenHandle<TweenCaseTransfomPushScale> DOPushScale(engine::Transform& target, glm::vec3 firstScale,
                                                    glm::vec3 secondScale, float firstScaleTime, float secondScaleTime,
                                                    Ease::Type firstScaleEasing, Ease::Type secondScaleEasing,
                                                    bool unscaledTime, TweenType tweenType) {
    // The duration must be the sum of both legs because the case turns progress back into seconds
    // with it: legs of 1 and 3 seconds give 4, and progress 0.25 is the end of the first leg. A
    // later SetTime changes only the total, so the first leg keeps its length and the second one
    // ends at the new total.
    return Tween::Launch<TweenCaseTransfomPushScale>(firstScaleTime + secondScaleTime, unscaledTime, tweenType, target,
                                                     firstScale, secondScale, firstScaleTime, secondScaleTime,
                                                     firstScaleEasing, secondScaleEasing);
}

TweenHandle<TweenCaseRectAnchoredPosition> DOAnchoredPosition(engine::RectTransform& target, glm::vec3 resultValue,
                                                              float time, bool unscaledTime, TweenType tweenType) {
    return Tween::Launch<TweenCaseRectAnchoredPosition>(time, unscaledTime, tweenType, target, resultValue);
}

TweenHandle<TweenCaseImageColor> DOColor(engine::Image& target, engine::Color resultValue, float time,
                                         bool unscaledTime, TweenType tweenType) {
    // This writes alpha as well, so if a DOFade runs on the same image, whichever is invoked later
    // in a pass decides the alpha.
    return Tween::Launch<TweenCaseImageColor>(time, unscaledTime, tweenType, target, resultValue);
}

TweenHandle<TweenCaseImageFade> DOFade(engine::Image& target, float resultValue, float time, bool unscaledTime,
                                       TweenType tweenType) {
    return Tween::Launch<TweenCaseImageFade>(time, unscaledTime, tweenType, target, resultValue);
}

TweenHandle<TweenCaseTextFade> DOFade(engine::Text& target, float resultValue, float time, bool unscaledTime,
                                      TweenType tweenType) {
    return Tween::Launch<TweenCaseTextFade>(time, unscaledTime, tweenType, target, resultValue);
}

TweenHandle<TweenCaseCanvasGroupFade> DOFade(engine::CanvasGroup& target, float resultValue, float time,
                                             bool unscaledTime, TweenType tweenType) {
    // The group has an opacity of its own, so unlike the image and text fades no colour is read
    // back.
    return Tween::Launch<TweenCaseCanvasGroupFade>(time, unscaledTime, tweenType, target, resultValue);
}

}  // namespace Velnora::TweenExtensions
