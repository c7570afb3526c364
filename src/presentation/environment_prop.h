#pragma once
#include "engine/scene/component.h"

// A piece of scenery that reacts when the player taps it (props lie on the tappable layer 13).
class EnvironmentProp : public engine::Component {
public:
    virtual void Tap() = 0;
};
