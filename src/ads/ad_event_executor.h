#pragma once
#include "engine/scene/component.h"

// Runs the ads manager's queued network reports once per frame, on the main loop.
class AdEventExecutor : public engine::Component {
protected:
    void Update() override;
};
