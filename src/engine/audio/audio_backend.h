#pragma once
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

// One playing channel of a backend; every AudioSource that has played owns one. 0 is "no voice".
using VoiceId = std::uint32_t;

// How a voice sounds. The source sends the whole set with every play and again whenever one of
// them changes, so a backend never has to ask.
struct VoiceSettings {
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // playback speed; 2 plays an octave up in half the time
    bool loop = false;
    bool mute = false;          // silent but still playing (time goes on)
    float spatialBlend = 0.0f;  // 0 plain stereo, 1 fully positioned in 3D
};

// Where audio sources play. The engine starts with the silent null backend (headless runs and
// machines without a sound device); the windowed game installs the OpenAL one before any source
// plays. Calls with a voice the backend does not know (or no longer knows) do nothing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Plays `clip` on the voice from its start, replacing whatever it played before. The backend
    // keeps the clip alive for as long as it needs its samples.
    virtual void Play(VoiceId voice, AudioClipRef clip, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Holds a playing voice where it is; Resume goes on from there.
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    // New settings for the voice, whether it plays, is paused or is idle.
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;

    // Playing and not paused. A clip that is not looping stops by itself at its end.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds into the clip; 0 when the voice is not playing or paused.
    virtual double Time(VoiceId voice) const = 0;
};

// Silent: each voice keeps its clip position against the engine's unscaled clock, so a clip of
// length L at pitch p plays for L / p seconds and then stops; a looping one plays until stopped.
std::unique_ptr<AudioBackend> MakeNullAudioBackend();

}  // namespace engine
