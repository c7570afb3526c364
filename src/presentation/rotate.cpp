/*
 * Reads the object's starting angles once, then adds frame-time steps to y and writes all three
 * back.
 */
#include "presentation/rotate.h"

#include "engine/scene/time.h"
#include "engine/scene/transform.h"

namespace {
constexpr float SPIN_SPEED = 100.0f;  // degrees per second
}

void Rotate::Start() { angle = GetTransform().EulerAngles(); }

void Rotate::Update() {
    angle.y += engine::Time::DeltaTime() * SPIN_SPEED;
    GetTransform().SetEulerAngles(angle);
}
