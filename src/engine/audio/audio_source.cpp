/*
 * Stores the clip and settings in the source and drives a voice of the current engine's backend.
 * Setters save the value, then send the whole set, which goes nowhere until Play has created a
 * voice; Play hands over the saved settings, so earlier changes still count.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/engine.h"

namespace engine {
namespace {
AudioBackend& Backend() { return Engine::Current().Audio(); }
}  // namespace

// HasCurrent is asked first because HasVoice itself needs a current engine.
AudioSource::~AudioSource() {
    // The engine destroys its objects before its backend, so the backend is still there.
    if (Engine::HasCurrent() && HasVoice()) Backend().DestroyVoice(voice_);
}

void AudioSource::SetClip(AudioClipRef clip) {
    // Setting the same clip again returns early, so it does not interrupt playback.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    settings_.volume = std::clamp(volume, 0.0f, 1.0f);
    Send();
}

void AudioSource::SetPitch(float pitch) {
    settings_.pitch = pitch;
    Send();
}

void AudioSource::SetLoop(bool loop) {
    settings_.loop = loop;
    Send();
}

void AudioSource::SetSpatialBlend(float blend) {
    settings_.spatialBlend = std::clamp(blend, 0.0f, 1.0f);
    Send();
}

void AudioSource::SetMute(bool mute) {
    settings_.mute = mute;
    Send();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("[AudioSource]: Can not play a disabled audio source (" + Name() + ")");
        return;
    }
    if (!clip_) {
        Stop();
        return;
    }
    if (!HasVoice()) {
        voice_ = Backend().CreateVoice();
        // Remembered beside the id because the number alone does not tell backends apart: two of
        // them can both hand out voice 1.
        voiceBackend_ = &Backend();
    }
    Backend().Play(voice_, clip_, settings_);
}

void AudioSource::Stop() {
    if (HasVoice()) Backend().Stop(voice_);
}

void AudioSource::Pause() {
    if (HasVoice()) Backend().Pause(voice_);
}

void AudioSource::UnPause() {
    if (HasVoice()) Backend().Resume(voice_);
}

bool AudioSource::IsPlaying() const { return HasVoice() && Backend().IsPlaying(voice_); }

float AudioSource::Time() const { return HasVoice() ? static_cast<float>(Backend().Time(voice_)) : 0.0f; }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// After the backend is replaced this turns false, and the next Play creates a new voice.
bool AudioSource::HasVoice() const { return voice_ != 0 && voiceBackend_ == &Backend(); }

void AudioSource::Send() {
    if (HasVoice()) Backend().Apply(voice_, settings_);
}

}  // namespace engine
