/*
 * Declares a prop whose idle effects run on timers in Update and whose Tap rocks it through the
 * same optional animator.
 */
#pragma once
#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "presentation/environment_prop.h"

// A traffic light that flickers a lamp now and then, sways idly and rocks when tapped.
class TrafficLight : public EnvironmentProp {
public:
    // Hashes of the animator's trigger names, worked out once in the constructor.
    int slightRotationTriggerId;
    int tapRotationTriggerId;
    // Each coloured lamp is switched opposite to its grey twin; either may be null.
    engine::GameObject* topColoredLight = nullptr;
    engine::GameObject* middleColoredLight = nullptr;
    engine::GameObject* bottomColoredLight = nullptr;
    engine::GameObject* topGrayLight = nullptr;
    engine::GameObject* middleGrayLight = nullptr;
    engine::GameObject* bottomGrayLight = nullptr;
    // Scaled time in seconds at the last flicker check, whether or not a lamp changed.
    float lastTimeLightFlicked = 0.0f;
    float lastTimeSlightRotation = 0.0f;
    float lastTimeTap = 0.0f;
    engine::Animator* animator = nullptr;

    TrafficLight();
    void Tap() override;

protected:
    void Awake() override;
    void Update() override;

private:
    void Flicker(engine::GameObject* colored, engine::GameObject* gray);
};
