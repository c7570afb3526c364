#include "core/audio_controller_init_module.h"

#include "core/initialiser.h"

namespace Velnora {

void AudioControllerInitModule::CreateComponent(Initialiser& /*initialiser*/) {
    auto controller = std::make_unique<AudioController>();
    controller->Init(audioSettings.get(), Initialiser::InitialiserObject());
    // A controller that did not become the instance (one exists, or no settings) is dropped.
    if (AudioController::Instance() == controller.get()) audioController_ = std::move(controller);
    if (playRandomMusic) AudioController::PlayRandomMusic();
}

}  // namespace Velnora
