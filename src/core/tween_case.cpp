#include "core/tween_case.h"

#include "core/tween.h"

namespace Velnora {

std::shared_ptr<TweenCase> TweenCase::StartTween() {
    std::shared_ptr<TweenCase> self = shared_from_this();
    Tween::AddTween(self, tweenType);
    return self;
}

std::shared_ptr<TweenCase> TweenCase::SetEasing(Ease::Type ease) {
    easeFunction = &Ease::GetFunction(ease);
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::SetTime(float newDelay) {
    delay = newDelay;
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::SetUnscaledMode(bool unscaled) {
    isUnscaled = unscaled;
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::SetType(TweenType type) {
    // Its slot and its removal belong to the loop it was registered in.
    if (activeId < 0) tweenType = type;
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::OnComplete(TweenCallback callback) {
    onCompleteCallback.Add(std::move(callback));
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::Pause() {
    isPaused = true;
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::Resume() {
    isPaused = false;
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::Complete() {
    isPaused = false;
    state = 1.0f;
    isCompleted = true;
    return shared_from_this();
}

std::shared_ptr<TweenCase> TweenCase::Kill() {
    std::shared_ptr<TweenCase> self = shared_from_this();
    if (!isKilling) {
        isActive = false;
        Tween::MarkForKilling(self);
        isKilling = true;
    }
    return self;
}

}  // namespace Velnora
