/*
 * Forwards vibration requests to one installed vibrator that the whole process shares and the
 * static reset drops; with none installed, or off a phone, they do nothing.
 */
#include "core/vibration.h"

#include "engine/base/statics.h"

namespace Velnora {
namespace {
std::unique_ptr<Vibrator> vibrator;
engine::StaticReset resetVibrator([] { vibrator.reset(); });
}  // namespace

void Vibration::Vibrate(long milliseconds) {
    if (IsOnMobile()) vibrator->Vibrate(static_cast<std::int64_t>(milliseconds));
}

bool Vibration::IsOnMobile() { return vibrator && vibrator->IsOnMobile(); }

void Vibration::SetVibrator(std::unique_ptr<Vibrator> installed) { vibrator = std::move(installed); }

}  // namespace Velnora
