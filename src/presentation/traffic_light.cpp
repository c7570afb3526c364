/*
 * Runs two idle timers in Update, one that swaps a coloured lamp for its grey twin and one that
 * triggers a sway, while Tap triggers its own animation. Awake starts the timers at the present
 * moment, so nothing fires straight away. The sway also looks at the tap timer, which keeps it
 * clear of a recent tap.
 */
#include "presentation/traffic_light.h"

#include "core/tween.h"
#include "engine/base/random.h"
#include "engine/scene/time.h"

namespace {
constexpr float FLICKER_INTERVAL = 5.0f;
constexpr float FLICKER_DURATION = 1.0f;
constexpr float SWAY_INTERVAL = 10.0f;
constexpr float TAP_INTERVAL = 2.0f;

float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
}  // namespace

TrafficLight::TrafficLight()
    : slightRotationTriggerId(engine::Animator::StringToHash("Slight Rotation Trigger")),
      tapRotationTriggerId(engine::Animator::StringToHash("Tap Rotation Trigger")) {}

void TrafficLight::Awake() {
    animator = GetComponent<engine::Animator>();
    lastTimeSlightRotation = lastTimeLightFlicked = lastTimeTap = Now();
}

void TrafficLight::Update() {
    const float now = Now();
    if (now - lastTimeLightFlicked >= FLICKER_INTERVAL) {
        // Restarted before the draw, so a draw above 0.5 shows nothing and waits another 5
        // seconds.
        lastTimeLightFlicked = now;
        if (engine::Random::Value() <= 0.5f) {
            if (engine::Random::Value() > 0.66f) Flicker(topColoredLight, topGrayLight);
            else if (engine::Random::Value() > 0.33f) Flicker(middleColoredLight, middleGrayLight);
            else Flicker(bottomColoredLight, bottomGrayLight);
        }
    }
    // A sway due within 2 seconds of a tap is held back, not dropped: its timer keeps the old
    // value, so it is tried again next frame.
    if (now - lastTimeSlightRotation >= SWAY_INTERVAL && now - lastTimeTap >= TAP_INTERVAL) {
        lastTimeSlightRotation = now;
        if (engine::Random::Value() <= 0.5f && animator) animator->SetTrigger(slightRotationTriggerId);
    }
}

void TrafficLight::Flicker(engine::GameObject* colored, engine::GameObject* gray) {
    if (colored) colored->SetActive(false);
    if (gray) gray->SetActive(true);
    // The lamps may be gone when the delayed call runs, so it holds references it can test.
    engine::Ref<engine::GameObject> coloredRef(colored);
    engine::Ref<engine::GameObject> grayRef(gray);
    Velnora::Tween::DelayedCall(FLICKER_DURATION, [coloredRef, grayRef] {
        if (coloredRef) coloredRef->SetActive(true);
        if (grayRef) grayRef->SetActive(false);
    });
}

void TrafficLight::Tap() {
    const float now = Now();
    if (now - lastTimeTap < TAP_INTERVAL) return;
    lastTimeTap = now;
    if (animator) animator->SetTrigger(tapRotationTriggerId);
}
