#pragma once
#include <cstddef>
#include <memory>

#include "engine/audio/audio_backend.h"

namespace engine::openal {

// The game's real sound: every voice is one OpenAL source, and every clip that plays becomes one
// OpenAL buffer, shared by all the voices that play it. A buffer is kept while its clip exists or a
// voice still holds it, so a cue played again and again is uploaded once. The backend owns the
// device and the context; destroying it deletes the sources, the buffers, the context and the
// device, in that order.
//
// Voices carry no position yet, so every voice plays at the listener: plain (spatial blend 0)
// voices are also kept out of the 3D panner, so a stereo clip comes out channel for channel.
class OpenAlAudioBackend final : public engine::AudioBackend {
public:
    // The machine's default sound device. Without one (no sound card, no sound server) this logs
    // one warning and gives the engine's silent backend, so the game runs on without sound.
    static std::unique_ptr<engine::AudioBackend> OpenDefaultDevice();

    // A device that plays nowhere: RenderSamples mixes the next frames on demand, as 32-bit float
    // stereo at `sampleRate` (tests, offline rendering). No dithering and no limiter, so the
    // samples are exactly what the voices make. Null (with a warning) if this OpenAL cannot.
    static std::unique_ptr<OpenAlAudioBackend> OpenLoopback(int sampleRate);

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice, AudioClipRef clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    bool IsPlaying(VoiceId voice) const override;
    double Time(VoiceId voice) const override;

    // Loopback devices only: mixes the next `frames` frames into `interleavedStereo` (2 floats a
    // frame) and moves every voice on by that much. On a real device this is misuse.
    void RenderSamples(float* interleavedStereo, int frames);
    bool IsLoopback() const;
    int SampleRate() const;
    // OpenAL buffers held right now (one per clip in use).
    std::size_t BufferCount() const;

private:
    struct State;
    explicit OpenAlAudioBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace engine::openal
