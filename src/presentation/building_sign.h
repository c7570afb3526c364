#pragma once
#include "engine/render/animator.h"
#include "presentation/environment_prop.h"

// A shop sign on a building that falls down the first time it is tapped.
class BuildingSign : public EnvironmentProp {
public:
    int hasFallenTriggerId;
    engine::Animator* animator = nullptr;
    bool hasFallen = false;

    BuildingSign();
    void Tap() override;

protected:
    void Awake() override;
};
