/*
 * Picks the frame rate once, when its component is created: the screen's refresh rate, or the
 * default whose enum value is the rate itself.
 */
#include "core/frame_rate_init_module.h"

#include "engine/platform/application.h"
#include "engine/platform/screen.h"

namespace Velnora {

void FrameRateInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    engine::Application::SetTargetFrameRate(setFrameRateAutomatically ? engine::Screen::CurrentRefreshRate()
                                                                      : static_cast<int>(defaultFrameRate));
}

}  // namespace Velnora
