#pragma once
#include "core/ease.h"

// One stage of the wobble a car or an obstacle plays when it is hit.
struct CollisionData {
    Velnora::Ease::Type easeFunction = Velnora::Ease::Type::Linear;
    float duration = 0.0f;  // seconds
    float offset = 0.0f;    // lean in degrees per unit of hit direction

    Velnora::Ease::Type EaseFunction() const { return easeFunction; }
    float Duration() const { return duration; }
    float Offset() const { return offset; }
};
