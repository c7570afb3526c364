/*
 * Fires animator triggers from two independent clocks: Update now and then plays a random
 * lower-arrow animation, while Tap steps through the four top-arrow triggers in order. Awake has
 * to run first, since it finds the animator and starts both clocks.
 */
#include "presentation/arrow_sign.h"

#include "engine/base/random.h"
#include "engine/scene/time.h"

namespace {
constexpr float IDLE_INTERVAL = 30.0f;
// Time between taps on the top arrows: the sequence starts and ends slowly.
constexpr float SLOW_TAP_INTERVAL = 2.0f;
constexpr float FAST_TAP_INTERVAL = 1.0f;
constexpr int TOP_ARROWS = 4;

float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
}  // namespace

ArrowSign::ArrowSign()
    : bottomArrowTriggerId(engine::Animator::StringToHash("Bottom Arrow Trigger")),
      middleArrowTriggerId(engine::Animator::StringToHash("Middle Arrow Trigger")),
      topArrowFirstTriggerId(engine::Animator::StringToHash("Top Arrow First Trigger")),
      topArrowSecondTriggerId(engine::Animator::StringToHash("Top Arrow Second Trigger")),
      topArrowThirdTriggerId(engine::Animator::StringToHash("Top Arrow Third Trigger")),
      topArrowFourthTriggerId(engine::Animator::StringToHash("Top Arrow Fourth Trigger")) {}

void ArrowSign::Awake() {
    animator = GetComponent<engine::Animator>();
    arrowState = 0;
    lastTime = lastTimeBottomArrows = Now();
}

void ArrowSign::Update() {
    const float now = Now();
    if (now - lastTimeBottomArrows < IDLE_INTERVAL) return;
    // The clock restarts before the random draw, so a draw that fails costs another full 30
    // seconds.
    lastTimeBottomArrows = now;
    if (engine::Random::Value() > 0.5f) return;
    const int trigger = engine::Random::Value() <= 0.5f ? middleArrowTriggerId : bottomArrowTriggerId;
    if (animator) animator->SetTrigger(trigger);
}

void ArrowSign::Tap() {
    const float now = Now();
    // arrowState is the arrow about to light, so the waits before arrows 0, 1, 2 and 3 are 2, 1, 1
    // and 2 seconds. Earlier taps are dropped, not queued.
    const float interval = (arrowState == 0 || arrowState == 3) ? SLOW_TAP_INTERVAL : FAST_TAP_INTERVAL;
    if (now - lastTime < interval) return;
    lastTime = now;
    const int triggers[TOP_ARROWS] = {topArrowFirstTriggerId, topArrowSecondTriggerId, topArrowThirdTriggerId,
                                      topArrowFourthTriggerId};
    if (animator) animator->SetTrigger(triggers[arrowState]);
    arrowState = (arrowState + 1) % TOP_ARROWS;
}
