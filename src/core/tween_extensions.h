#pragma once

#include <glm/vec3.hpp>

#include "core/ease.h"
#include "core/tween_case.h"
#include "core/tween_handle.h"
#include "core/tween_target_cases.h"
#include "engine/base/color.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

// Tweens on scene objects and UI elements. Each reads the start value from the target now, starts
// at once and runs only while the target exists; `time` is the duration in seconds.
namespace Velnora::TweenExtensions {

TweenHandle<TweenCaseTransfomPosition> DOMove(engine::Transform& target, glm::vec3 resultValue, float time,
                                              bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenHandle<TweenCaseTransfomLocalMove> DOLocalMove(engine::Transform& target, glm::vec3 resultValue, float time,
                                                    bool unscaledTime = false, TweenType tweenType = TweenType::Update);
TweenHandle<TweenCaseTransfomScale> DOScale(engine::Transform& target, glm::vec3 resultValue, float time,
                                            bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// Scales to (resultValue, resultValue, resultValue).
TweenHandle<TweenCaseTransfomScale> DOScale(engine::Transform& target, float resultValue, float time,
                                            bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// Scales to firstScale over firstScaleTime, then to secondScale over secondScaleTime.
TweenHandle<TweenCaseTransfomPushScale> DOPushScale(engine::Transform& target, glm::vec3 firstScale,
                                                    glm::vec3 secondScale, float firstScaleTime, float secondScaleTime,
                                                    Ease::Type firstScaleEasing = Ease::Type::Linear,
                                                    Ease::Type secondScaleEasing = Ease::Type::Linear,
                                                    bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// Moves the anchored position to the x and y of resultValue.
TweenHandle<TweenCaseRectAnchoredPosition> DOAnchoredPosition(engine::RectTransform& target, glm::vec3 resultValue,
                                                              float time, bool unscaledTime = false,
                                                              TweenType tweenType = TweenType::Update);
TweenHandle<TweenCaseImageColor> DOColor(engine::Image& target, engine::Color resultValue, float time,
                                         bool unscaledTime = false, TweenType tweenType = TweenType::Update);
// The fades drive alpha only and keep whatever red, green and blue the target has meanwhile.
TweenHandle<TweenCaseImageFade> DOFade(engine::Image& target, float resultValue, float time, bool unscaledTime = false,
                                       TweenType tweenType = TweenType::Update);
TweenHandle<TweenCaseTextFade> DOFade(engine::Text& target, float resultValue, float time, bool unscaledTime = false,
                                      TweenType tweenType = TweenType::Update);
TweenHandle<TweenCaseCanvasGroupFade> DOFade(engine::CanvasGroup& target, float resultValue, float time,
                                             bool unscaledTime = false, TweenType tweenType = TweenType::Update);

}  // namespace Velnora::TweenExtensions
