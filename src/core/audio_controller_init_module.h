#pragma once
#include <memory>

#include "core/audio_controller.h"
#include "core/audio_settings.h"
#include "core/init_module.h"

namespace Velnora {

// Sets up the audio controller on the initialiser's object and, when asked, starts the music.
// Comes after PrefsInitModule: the controller reads the stored volume and vibration switch.
class AudioControllerInitModule : public InitModule {
public:
    AudioControllerInitModule() { moduleName = "Audio Controller"; }
    std::shared_ptr<AudioSettings> audioSettings;
    bool playRandomMusic = true;

    void CreateComponent(Initialiser& initialiser) override;

private:
    std::unique_ptr<AudioController> audioController_;  // the controller it made, once that is the instance
};

}  // namespace Velnora
