#pragma once
#include <memory>
#include <vector>

#include "core/audio_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/scene/game_object.h"

namespace Velnora {

struct AudioCase {
    engine::Ref<engine::AudioSource> source;
};

// A source that other code manages itself; the controller only keeps its volume in step.
struct AudioCaseCustom : AudioCase {};

// Plays the music and the sound effects through a small set of sources on the initialiser's
// object, which only grows when more sounds overlap than there are sources, keeps the player's
// volume and the vibration switch (both stored settings), and holds the sound and vibration
// tables of the audio settings. One per run, made by AudioControllerInitModule; everything but
// Init is static and does nothing audible before Init.
class AudioController {
public:
    enum class AudioType { Music = 0, Sound = 1 };

    static constexpr int INITIAL_SOURCE_COUNT = 4;

    AudioController() = default;
    ~AudioController();  // gives up being the instance
    AudioController(const AudioController&) = delete;
    AudioController& operator=(const AudioController&) = delete;

    // Makes this the instance with the sources on `targetObject`, and reads the stored volume and
    // vibration switch. A second instance, or missing settings, is logged and changes nothing.
    void Init(const AudioSettings* settings, engine::GameObject* targetObject);

    static AudioController* Instance();
    static const Velnora::Sounds& Sounds();
    static const Velnora::Vibrations& Vibrations();

    // Loops `clip` on an idle source at the stored volume times volumePercentage.
    static void PlayMusic(const engine::AudioClipRef& clip, float volumePercentage = 1.0f);
    // Plays `clip` once on an idle source at the stored volume times volumePercentage.
    static void PlaySound(const engine::AudioClipRef& clip, float volumePercentage = 1.0f, float pitch = 1.0f);
    // One more looping music source with a random clip of the music record.
    static void PlayRandomMusic();

    // Stores the volume and sets every source that has played to exactly it.
    static void SetVolume(float volume);
    static float GetVolume();
    static void SetVibrationState(bool vibrationState);
    static bool IsVibrationEnabled();

    // Raised with the new volume / the new vibration state.
    static engine::Event<float>& OnVolumeChanged();
    static engine::Event<bool>& OnVibrationChanged();

    // Clip none, the stored volume, pitch 1, plain stereo, not muted, not playing on creation;
    // looping for music, not for sounds.
    static void SetSourceDefaultSettings(engine::AudioSource& source, AudioType type = AudioType::Sound);
    // The first idle source in creation order, or a new one when all play. Null once the target
    // object is gone.
    engine::AudioSource* GetAudioSource();
    // A new source on the target object with the sound defaults; null once the object is gone.
    engine::AudioSource* CreateAudioSourceObject(bool isCustom);
    void SetVolumeForAudioSources(float volume);
    static void AddMusic(engine::AudioSource* source);
    static void AddSound(engine::AudioSource* source);

private:
    using Sources = std::vector<engine::Ref<engine::AudioSource>>;
    static void Play(const engine::AudioClipRef& clip, AudioType type, float volumePercentage, float pitch);
    static void AddOnce(Sources& sources, engine::AudioSource* source);

    engine::Ref<engine::GameObject> targetObject;
    Sources audioSources;  // every source made, in creation order
    Sources activeSounds;  // sources that have played a sound
    Sources activeMusic;   // sources that have played music
    std::vector<AudioCaseCustom> activeCustomSourcesCases;
};

}  // namespace Velnora
