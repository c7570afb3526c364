#pragma once
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

// Hides its object `delay` seconds after every time it is shown.
class DelayedObjectDisabler : public engine::Component {
public:
    float delay = 1.0f;

protected:
    void OnEnable() override;

private:
    engine::Routine DisableLater();
};
