#pragma once
#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

// Plays one clip at a time through the engine's audio backend. The voice is taken from the
// backend on the first play and given back when the source is destroyed; a source that is
// disabled or whose object is deactivated stops.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipRef& Clip() const { return clip_; }
    // A different clip stops what plays now.
    void SetClip(AudioClipRef clip);
    float Volume() const { return settings_.volume; }
    void SetVolume(float volume);  // kept within 0..1
    float Pitch() const { return settings_.pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return settings_.loop; }
    void SetLoop(bool loop);
    float SpatialBlend() const { return settings_.spatialBlend; }
    void SetSpatialBlend(float blend);  // kept within 0..1
    bool Mute() const { return settings_.mute; }
    void SetMute(bool mute);
    // Plays the clip whenever the source becomes enabled on an active object.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    // Plays the clip from its start (nothing without a clip); a disabled source logs a warning.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Playing and not paused; a clip that does not loop stops at its end.
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether the source holds a voice of the engine's current backend. A voice of a backend that
    // has since been replaced is forgotten, never sent to its successor.
    bool HasVoice() const;
    void Send();  // the settings to the voice, if there is one

    AudioClipRef clip_;
    VoiceSettings settings_;
    bool playOnAwake_ = true;
    VoiceId voice_ = 0;
    const AudioBackend* voiceBackend_ = nullptr;  // the backend that made voice_
};

}  // namespace engine
