#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/ease.h"
#include "core/tween_case.h"
#include "engine/base/color.h"
#include "engine/base/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Velnora {

namespace tween_detail {
// What has to be alive for a tween on this target to run: a transform lives exactly as long as
// its game object, a UI component can also be removed from a living object on its own.
inline engine::Object* Lifetime(engine::Transform& target) { return &target.GetGameObject(); }
inline engine::Object* Lifetime(engine::Component& target) { return &target; }
}  // namespace tween_detail

// Base of the tweens on a target object. The start value is read from the target when the tween
// is made, not when it first runs. The tween runs only while its target exists; once the target
// is destroyed the tween is killed at its next pass, without final value or callbacks.
template <class Target, class Value>
class TweenCaseFunction : public TweenCase {
public:
    TweenCaseFunction(Target& target, Value from, Value to)
        : parentObject(&target.GetGameObject()),
          tweenObject(&target),
          startValue(from),
          resultValue(to),
          targetLifetime(tween_detail::Lifetime(target)) {
        hasTarget = true;
    }

    bool Validate() override { return static_cast<bool>(targetLifetime); }
    engine::GameObject* ParentObject() const override { return parentObject.Get(); }

    engine::Ref<engine::GameObject> parentObject;
    Target* tweenObject;
    Value startValue;
    Value resultValue;

protected:
    Value Current() const { return Lerp(startValue, resultValue); }

private:
    engine::Ref<engine::Object> targetLifetime;
};

// World position of a scene object.
class TweenCaseTransfomPosition final : public TweenCaseFunction<engine::Transform, glm::vec3> {
public:
    TweenCaseTransfomPosition(engine::Transform& target, glm::vec3 to)
        : TweenCaseFunction(target, target.Position(), to) {}
    void Invoke(float) override { tweenObject->SetPosition(Current()); }
    void DefaultComplete() override { tweenObject->SetPosition(resultValue); }
};

// Position relative to the parent.
class TweenCaseTransfomLocalMove final : public TweenCaseFunction<engine::Transform, glm::vec3> {
public:
    TweenCaseTransfomLocalMove(engine::Transform& target, glm::vec3 to)
        : TweenCaseFunction(target, target.LocalPosition(), to) {}
    void Invoke(float) override { tweenObject->SetLocalPosition(Current()); }
    void DefaultComplete() override { tweenObject->SetLocalPosition(resultValue); }
};

class TweenCaseTransfomScale final : public TweenCaseFunction<engine::Transform, glm::vec3> {
public:
    TweenCaseTransfomScale(engine::Transform& target, glm::vec3 to)
        : TweenCaseFunction(target, target.LocalScale(), to) {}
    void Invoke(float) override { tweenObject->SetLocalScale(Current()); }
    void DefaultComplete() override { tweenObject->SetLocalScale(resultValue); }
};

// The 2D anchored position of a UI element, carried as a vector whose z is ignored.
class TweenCaseRectAnchoredPosition final : public TweenCaseFunction<engine::RectTransform, glm::vec3> {
public:
    TweenCaseRectAnchoredPosition(engine::RectTransform& target, glm::vec3 to)
        : TweenCaseFunction(target, glm::vec3(target.AnchoredPosition(), 0.0f), to) {}
    void Invoke(float) override { tweenObject->SetAnchoredPosition(glm::vec2(Current())); }
    void DefaultComplete() override { tweenObject->SetAnchoredPosition(glm::vec2(resultValue)); }
};

// All four channels of an image's colour.
class TweenCaseImageColor final : public TweenCaseFunction<engine::Image, engine::Color> {
public:
    TweenCaseImageColor(engine::Image& target, engine::Color to) : TweenCaseFunction(target, target.GetColor(), to) {}
    void Invoke(float) override { tweenObject->SetColor(Current()); }
    void DefaultComplete() override { tweenObject->SetColor(resultValue); }
};

// The alpha of an image or a text. Red, green and blue are read back every pass, so a colour
// set elsewhere during the fade stays.
template <class Graphic>
class TweenCaseGraphicFade final : public TweenCaseFunction<Graphic, float> {
public:
    TweenCaseGraphicFade(Graphic& target, float to)
        : TweenCaseFunction<Graphic, float>(target, target.GetColor().a, to) {}
    void Invoke(float) override { SetAlpha(this->Current()); }
    void DefaultComplete() override { SetAlpha(this->resultValue); }

private:
    void SetAlpha(float alpha) {
        engine::Color color = this->tweenObject->GetColor();
        color.a = alpha;
        this->tweenObject->SetColor(color);
    }
};
using TweenCaseImageFade = TweenCaseGraphicFade<engine::Image>;
using TweenCaseTextFade = TweenCaseGraphicFade<engine::Text>;

// The opacity of a UI group.
class TweenCaseCanvasGroupFade final : public TweenCaseFunction<engine::CanvasGroup, float> {
public:
    TweenCaseCanvasGroupFade(engine::CanvasGroup& target, float to) : TweenCaseFunction(target, target.Alpha(), to) {}
    void Invoke(float) override { tweenObject->SetAlpha(Current()); }
    void DefaultComplete() override { tweenObject->SetAlpha(resultValue); }
};

// A push: local scale goes from its current value to `firstScaleValue` over `firstTime`, then to
// `secondScaleValue` over `secondTime`, each leg with its own curve (the tween's own easing is
// not used). The duration is the sum of both legs.
class TweenCaseTransfomPushScale final : public TweenCase {
public:
    TweenCaseTransfomPushScale(engine::Transform& target, glm::vec3 firstScale, glm::vec3 secondScale,
                               float firstDuration, float secondDuration, Ease::Type firstEasing,
                               Ease::Type secondEasing);

    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float) override;
    void DefaultComplete() override { tweenObject->SetLocalScale(secondScaleValue); }
    engine::GameObject* ParentObject() const override { return parentObject.Get(); }

    engine::Ref<engine::GameObject> parentObject;

    engine::Transform* tweenObject;
    glm::vec3 startValue;
    glm::vec3 firstScaleValue;
    glm::vec3 secondScaleValue;
    float firstTime;
    float secondTime;
    Ease::Type firstScaleEasing;
    Ease::Type secondScaleEasing;
    float relativeState = 0.0f;  // elapsed seconds
};

}  // namespace Velnora
