#include "core/tween_extensions.h"

#include "core/tween.h"

namespace Velnora::TweenExtensions {

std::shared_ptr<TweenCaseTransfomPosition> DOMove(engine::Transform& target, glm::vec3 resultValue, float time,
                                                  bool unscaledTime, TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseTransfomPosition>(target, resultValue), time, unscaledTime,
                         tweenType);
}

std::shared_ptr<TweenCaseTransfomLocalMove> DOLocalMove(engine::Transform& target, glm::vec3 resultValue, float time,
                                                        bool unscaledTime, TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseTransfomLocalMove>(target, resultValue), time, unscaledTime,
                         tweenType);
}

std::shared_ptr<TweenCaseTransfomScale> DOScale(engine::Transform& target, glm::vec3 resultValue, float time,
                                                bool unscaledTime, TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseTransfomScale>(target, resultValue), time, unscaledTime, tweenType);
}

std::shared_ptr<TweenCaseTransfomScale> DOScale(engine::Transform& target, float resultValue, float time,
                                                bool unscaledTime, TweenType tweenType) {
    return DOScale(target, glm::vec3(resultValue), time, unscaledTime, tweenType);
}

std::shared_ptr<TweenCaseTransfomPushScale> DOPushScale(engine::Transform& target, glm::vec3 firstScale,
                                                        glm::vec3 secondScale, float firstScaleTime,
                                                        float secondScaleTime, Ease::Type firstScaleEasing,
                                                        Ease::Type secondScaleEasing, bool unscaledTime,
                                                        TweenType tweenType) {
    return Tween::Launch(
        std::make_shared<TweenCaseTransfomPushScale>(target, firstScale, secondScale, firstScaleTime, secondScaleTime,
                                                     firstScaleEasing, secondScaleEasing),
        firstScaleTime + secondScaleTime, unscaledTime, tweenType);
}

std::shared_ptr<TweenCaseRectAnchoredPosition> DOAnchoredPosition(engine::RectTransform& target, glm::vec3 resultValue,
                                                                  float time, bool unscaledTime, TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseRectAnchoredPosition>(target, resultValue), time, unscaledTime,
                         tweenType);
}

std::shared_ptr<TweenCaseImageColor> DOColor(engine::Image& target, engine::Color resultValue, float time,
                                             bool unscaledTime, TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseImageColor>(target, resultValue), time, unscaledTime, tweenType);
}

std::shared_ptr<TweenCaseImageFade> DOFade(engine::Image& target, float resultValue, float time, bool unscaledTime,
                                           TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseImageFade>(target, resultValue), time, unscaledTime, tweenType);
}

std::shared_ptr<TweenCaseTextFade> DOFade(engine::Text& target, float resultValue, float time, bool unscaledTime,
                                          TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseTextFade>(target, resultValue), time, unscaledTime, tweenType);
}

std::shared_ptr<TweenCaseCanvasGroupFade> DOFade(engine::CanvasGroup& target, float resultValue, float time,
                                                 bool unscaledTime, TweenType tweenType) {
    return Tween::Launch(std::make_shared<TweenCaseCanvasGroupFade>(target, resultValue), time, unscaledTime,
                         tweenType);
}

}  // namespace Velnora::TweenExtensions
