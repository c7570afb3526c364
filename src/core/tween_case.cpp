/*
 * Implements the chainable operations of a tween as small state changes on the tween itself.
 * Starting and killing go through Tween, which registers the tween or queues it for removal; the
 * rest set fields or add a callback and leave the loops to act on them.
 */
#include "core/tween_case.h"

#include "core/tween.h"

namespace Velnora {

TweenCase& TweenCase::StartTween() {
    Tween::AddTween(*this, tweenType);
    return *this;
}

TweenCase& TweenCase::SetEasing(Ease::Type ease) {
    easeFunction = Ease::GetFunction(ease).Pointer();
    return *this;
}

TweenCase& TweenCase::SetTime(float newDelay) {
    delay = newDelay;
    return *this;
}

TweenCase& TweenCase::SetUnscaledMode(bool unscaled) {
    isUnscaled = unscaled;
    return *this;
}

TweenCase& TweenCase::SetType(TweenType type) {
    // Its slot and its removal belong to the loop it was registered in.
    if (activeId < 0) tweenType = type;
    return *this;
}

TweenCase& TweenCase::OnComplete(TweenCallback callback) {
    OnCompleteCallback().Add(std::move(callback));
    return *this;
}

TweenCase& TweenCase::Pause() {
    isPaused = true;
    return *this;
}

TweenCase& TweenCase::Resume() {
    isPaused = false;
    return *this;
}

TweenCase& TweenCase::Complete() {
    // Completing also lifts a pause, so no separate Resume is needed.
    isPaused = false;
    state = 1.0f;
    isCompleted = true;
    return *this;
}

TweenCase& TweenCase::Kill() {
    // The flag makes repeated calls fall through, so a tween is queued for removal once.
    if (!isKilling) {
        isActive = false;
        Tween::MarkForKilling(*this);
        isKilling = true;
    }
    return *this;
}

}  // namespace Velnora
