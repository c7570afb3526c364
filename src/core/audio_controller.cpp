/*
 * Plays music and sounds through a pool of audio sources on one game object, and keeps the volume
 * and vibration settings in step with the stored preferences. The static methods work on one
 * shared state, which points to the single registered controller; Init must register it before
 * anything can be heard. Play takes an idle source from the pool, resets it, starts it and lists
 * it as active music or sound. Volume changes then reach the sources through those lists.
 */
#include "core/audio_controller.h"

#include <algorithm>

#include "core/core_extensions.h"
#include "core/prefs_settings.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"

namespace Velnora {
namespace {

struct Shared {
    AudioController* audioController = nullptr;  // not owned: AudioControllerInitModule owns it
    bool vibrationState = false;
    float volume = 0.0f;
    std::vector<engine::AudioClipRef> musicAudioClips;
    Velnora::Sounds sounds;
    Velnora::Music music;
    Velnora::Vibrations vibrations;
    engine::Event<float> onVolumeChanged;
    engine::Event<bool> onVibrationChanged;
};
Shared state;
// Replaces the whole state, so event listeners and copied clips go along with the controller
// pointer.
engine::StaticReset resetAudioController([] { state = Shared{}; });

float StoredVolume() { return PrefsSettings::GetFloat(Key::Volume); }

}  // namespace

AudioController::~AudioController() {
    // A controller that Init turned away must not unregister the one in use when it is destroyed.
    if (state.audioController == this) state.audioController = nullptr;
}

// Both early returns leave this controller unregistered and without sources. The settings are
// copied into the shared state, so later playback does not read the settings object.
void AudioController::Init(const AudioSettings* settings, engine::GameObject* target) {
    if (state.audioController) {
        engine::Log::Info("[Audio Controller]: Module already exists!");
        return;
    }
    if (!settings) {
        engine::Log::Error(
            "[AudioController]: Audio Settings is NULL! Please assign audio settings scriptable on Audio Controller "
            "script.");
        return;
    }
    targetObject = target;
    state.audioController = this;

    state.musicAudioClips.clear();
    // MUSIC_FIELDS holds member pointers, which turn the named music fields into a list that
    // PlayRandomMusic can draw from.
    for (const auto& field : MUSIC_FIELDS) state.musicAudioClips.push_back(settings->music.*field.second);
    state.music = settings->music;
    state.sounds = settings->sounds;
    state.vibrations = settings->vibrations;

    audioSources.clear();
    // These sources are made ahead of use; GetAudioSource adds more when all of them are busy.
    for (int i = 0; i < INITIAL_SOURCE_COUNT; ++i)
        if (engine::AudioSource* source = CreateAudioSourceObject(false)) audioSources.emplace_back(source);

    state.vibrationState = PrefsSettings::GetBool(Key::Vibration);
    state.volume = StoredVolume();
}

AudioController* AudioController::Instance() { return state.audioController; }
const Sounds& AudioController::Sounds() { return state.sounds; }
const Vibrations& AudioController::Vibrations() { return state.vibrations; }

void AudioController::PlayMusic(const engine::AudioClipRef& clip, float volumePercentage) {
    Play(clip, AudioType::Music, volumePercentage, 1.0f);
}

void AudioController::PlaySound(const engine::AudioClipRef& clip, float volumePercentage, float pitch) {
    Play(clip, AudioType::Sound, volumePercentage, pitch);
}

// The stored volume is scaled by volumePercentage, which is a factor and not a number out of 100:
// 0.5 stored and 0.8 passed give 0.4.
void AudioController::Play(const engine::AudioClipRef& clip, AudioType type, float volumePercentage, float pitch) {
    // A missing clip still takes a source: it plays silence, as the game has always done.
    if (!clip) engine::Log::Error("[AudioController]: Audio clip is null");
    if (!state.audioController) return;
    engine::AudioSource* source = state.audioController->GetAudioSource();
    if (!source) return;
    // A pooled source still carries its last clip, pitch and loop flag, so the reset must come
    // before the new values are set.
    SetSourceDefaultSettings(*source, type);
    source->SetClip(clip);
    source->SetVolume(StoredVolume() * volumePercentage);
    // Music keeps the pitch of 1 from the reset, whatever pitch was passed.
    if (type == AudioType::Sound) source->SetPitch(pitch);
    source->Play();
    if (type == AudioType::Music) AddMusic(source);
    else AddSound(source);
}

void AudioController::PlayRandomMusic() {
    if (CoreExtensions::IsNullOrEmpty(state.musicAudioClips)) return;
    PlayMusic(CoreExtensions::GetRandomItem(state.musicAudioClips), 1.0f);
}

// The preference is written as well as the state because Play reads the stored value for new
// sources. Listeners are told last, so they already see the new volume from GetVolume.
void AudioController::SetVolume(float volume) {
    state.volume = volume;
    PrefsSettings::SetFloat(Key::Volume, volume);
    if (state.audioController) state.audioController->SetVolumeForAudioSources(volume);
    state.onVolumeChanged.Invoke(volume);
}

float AudioController::GetVolume() { return state.volume; }

void AudioController::SetVibrationState(bool vibrationState) {
    state.vibrationState = vibrationState;
    PrefsSettings::SetBool(Key::Vibration, vibrationState);
    state.onVibrationChanged.Invoke(vibrationState);
}

bool AudioController::IsVibrationEnabled() { return state.vibrationState; }

engine::Event<float>& AudioController::OnVolumeChanged() { return state.onVolumeChanged; }
engine::Event<bool>& AudioController::OnVibrationChanged() { return state.onVibrationChanged; }

// Music loops until something stops it, while a sound ends by itself and its source becomes idle
// for reuse.
void AudioController::SetSourceDefaultSettings(engine::AudioSource& source, AudioType type) {
    float volume = StoredVolume();
    if (type == AudioType::Music) source.SetLoop(true);
    if (type == AudioType::Sound) source.SetLoop(false);
    source.SetClip(nullptr);
    source.SetVolume(volume);
    source.SetPitch(1.0f);
    source.SetSpatialBlend(0.0f);
    source.SetMute(false);
    source.SetPlayOnAwake(false);
}

// Returns the first source that is not playing, or grows the pool by one. The result is null only
// when a new source is needed and the target object is gone.
engine::AudioSource* AudioController::GetAudioSource() {
    for (const auto& source : audioSources)
        if (source && !source->IsPlaying()) return source.Get();
    engine::AudioSource* created = CreateAudioSourceObject(false);
    if (created) audioSources.emplace_back(created);
    return created;
}

engine::AudioSource* AudioController::CreateAudioSourceObject(bool /*isCustom*/) {
    engine::GameObject* target = targetObject.Get();
    if (!target) return nullptr;
    auto* source = target->AddComponent<engine::AudioSource>();
    SetSourceDefaultSettings(*source, AudioType::Sound);
    return source;
}

// Only sources listed as active or custom are touched; the rest of the pool gets its volume when
// Play next uses it.
void AudioController::SetVolumeForAudioSources(float volume) {
    for (const Sources* sources : {&activeSounds, &activeMusic})
        for (const auto& source : *sources)
            if (source) source->SetVolume(volume);
    for (const AudioCaseCustom& custom : activeCustomSourcesCases)
        if (custom.source) custom.source->SetVolume(volume);
}

void AudioController::AddMusic(engine::AudioSource* source) {
    if (state.audioController) AddOnce(state.audioController->activeMusic, source);
}

void AudioController::AddSound(engine::AudioSource* source) {
    if (state.audioController) AddOnce(state.audioController->activeSounds, source);
}

// Pooled sources come back here on each reuse, so without the search the list would grow with
// every sound played.
void AudioController::AddOnce(Sources& sources, engine::AudioSource* source) {
    if (source && std::find(sources.begin(), sources.end(), source) == sources.end()) sources.emplace_back(source);
}

}  // namespace Velnora
