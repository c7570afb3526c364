#include "engine/openal/openal_audio_backend.h"

#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace engine::openal {
namespace {

std::string AlcErrorText(ALCdevice* device) {
    ALCenum error = alcGetError(device);
    if (error == ALC_NO_ERROR) return "no error given";
    const ALCchar* text = alcGetString(device, error);
    return text ? text : "error " + std::to_string(error);
}

// A loopback device and its context, and the function that mixes its samples.
using RenderSamplesFunction = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
struct Loopback {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    RenderSamplesFunction renderSamples = nullptr;
};

}  // namespace
}  // namespace engine::openal

// Direct channels and the loopback device are OpenAL Soft's extensions (alext.h). Emscripten's
// OpenAL has al.h and alc.h only: it plays float32 samples (AL_EXT_float32) but has neither of
// these, so there every voice goes through the panner and no loopback device opens.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>

namespace engine::openal {
namespace {

void SetDirectChannels(ALuint source, bool direct) {
    alSourcei(source, AL_DIRECT_CHANNELS_SOFT, direct ? AL_TRUE : AL_FALSE);
}

// A loopback device mixing float stereo at `sampleRate`; nothing (and a warning) when there is none.
Loopback OpenLoopbackDevice(int sampleRate) {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        Log::Warning("[Audio]: this OpenAL has no loopback device");
        return {};
    }
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !renderSamples) {
        Log::Warning("[Audio]: this OpenAL has no loopback device");
        return {};
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        Log::Warning("[Audio]: the loopback device did not open: " + AlcErrorText(nullptr));
        return {};
    }
    // Float output is never dithered; the limiter and HRTF would change the samples too.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 sampleRate,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        Log::Warning("[Audio]: the loopback device gave no context: " + AlcErrorText(device));
        alcCloseDevice(device);
        return {};
    }
    return {device, context, renderSamples};
}

}  // namespace
}  // namespace engine::openal

#else
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011

namespace engine::openal {
namespace {

void SetDirectChannels(ALuint, bool) {}

Loopback OpenLoopbackDevice(int) {
    Log::Warning("[Audio]: this OpenAL has no loopback device");
    return {};
}

}  // namespace
}  // namespace engine::openal
#endif

namespace engine::openal {
namespace {

std::unique_ptr<AudioBackend> Silent(const std::string& reason) {
    Log::Warning("[Audio]: no sound device (" + reason + "): the game runs silent");
    return MakeNullAudioBackend();
}

struct DeviceCloser {
    void operator()(ALCdevice* device) const { alcCloseDevice(device); }
};

struct ContextDestroyer {
    void operator()(ALCcontext* context) const {
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
    }
};

// One AL name (a buffer or a source) and the duty to delete it. The backend's context must be
// current when one is made or dropped.
template <void (*Generate)(ALsizei, ALuint*), void (*Delete)(ALsizei, const ALuint*)>
class AlName {
public:
    AlName() = default;
    static AlName Make() {
        alGetError();  // start from a clean error state, so the check below is about this call
        AlName made;
        Generate(1, &made.id_);
        if (alGetError() != AL_NO_ERROR) made.id_ = 0;
        return made;
    }
    AlName(AlName&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    AlName& operator=(AlName&& other) noexcept {
        if (this != &other) {
            Reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    AlName(const AlName&) = delete;
    AlName& operator=(const AlName&) = delete;
    ~AlName() { Reset(); }

    ALuint Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    void Reset() {
        if (id_ != 0) Delete(1, &id_);
        id_ = 0;
    }
    ALuint id_ = 0;
};

// alGenBuffers and friends are plain functions in OpenAL Soft's headers; wrap them so they can be
// template arguments whatever calling convention the header declares.
void GenBuffers(ALsizei n, ALuint* ids) { alGenBuffers(n, ids); }
void DeleteBuffers(ALsizei n, const ALuint* ids) { alDeleteBuffers(n, ids); }
void GenSources(ALsizei n, ALuint* ids) { alGenSources(n, ids); }
void DeleteSources(ALsizei n, const ALuint* ids) { alDeleteSources(n, ids); }

using AlBuffer = AlName<GenBuffers, DeleteBuffers>;
using AlSource = AlName<GenSources, DeleteSources>;

}  // namespace

struct OpenAlAudioBackend::State {
    // A clip's samples in AL, with the voices that have it attached. Voices hold their clip, so
    // while `users` is above 0 the clip lives and its address names no other clip.
    struct CachedBuffer {
        std::weak_ptr<const AudioClip> clip;
        AlBuffer buffer;
        int users = 0;
    };
    struct Voice {
        AlSource source;
        AudioClipRef clip;  // the clip whose buffer the source has attached
    };

    // Declared in the order of making: members go in reverse, so sources, then buffers, then the
    // context, then the device.
    std::unique_ptr<ALCdevice, DeviceCloser> device;
    std::unique_ptr<ALCcontext, ContextDestroyer> context;
    std::unordered_map<const AudioClip*, CachedBuffer> buffers;
    std::unordered_map<VoiceId, Voice> voices;

    RenderSamplesFunction renderSamples = nullptr;  // loopback devices only
    int sampleRate = 0;
    bool floatSamples = false;    // AL_EXT_FLOAT32: clips go up as they are, no 16-bit rounding
    bool directChannels = false;  // AL_SOFT_direct_channels
    VoiceId lastVoice = 0;
    bool warnedOutOfSources = false;

    State(ALCdevice* openedDevice, ALCcontext* createdContext) : device(openedDevice), context(createdContext) {
        MakeCurrent();
        floatSamples = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
        directChannels = alIsExtensionPresent("AL_SOFT_direct_channels") == AL_TRUE;
        ALCint frequency = 0;
        alcGetIntegerv(device.get(), ALC_FREQUENCY, 1, &frequency);
        sampleRate = frequency;
    }

    ~State() {
        MakeCurrent();
        voices.clear();
        buffers.clear();
    }

    // AL calls go to the current context; more than one backend may exist (tests, a loopback
    // render beside the game's device), so each call makes sure it is ours.
    void MakeCurrent() const {
        if (alcGetCurrentContext() != context.get()) alcMakeContextCurrent(context.get());
    }

    Voice* Find(VoiceId voice) {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId voice) const {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }

    ALint SourceState(const Voice& voice) const {
        ALint state = AL_INITIAL;
        alGetSourcei(voice.source.Id(), AL_SOURCE_STATE, &state);
        return state;
    }

    // The buffer of `clip`, made on its first play; 0 if AL could not take it.
    ALuint Acquire(const AudioClipRef& clip) {
        // Dropping the buffers of gone clips first means an entry found here is this very clip,
        // never a gone one whose address a new clip has taken.
        Sweep();
        auto it = buffers.find(clip.get());
        if (it != buffers.end()) {
            ++it->second.users;
            return it->second.buffer.Id();
        }
        AlBuffer buffer = Upload(*clip);
        if (!buffer) return 0;
        ALuint id = buffer.Id();
        buffers[clip.get()] = CachedBuffer{clip, std::move(buffer), 1};
        return id;
    }

    // A voice let go of the buffer of the clip at `key` (after dropping its own hold on the clip).
    void Release(const AudioClip* key) {
        auto it = buffers.find(key);
        if (it != buffers.end() && it->second.users > 0) --it->second.users;
        Sweep();
    }

    // Frees the buffers no voice plays and whose clip is gone.
    void Sweep() {
        std::erase_if(buffers,
                      [](const auto& entry) { return entry.second.users == 0 && entry.second.clip.expired(); });
    }

    AlBuffer Upload(const AudioClip& clip) const {
        const bool mono = clip.Channels() == 1;
        std::span<const float> samples = clip.Samples();
        std::vector<std::int16_t> pcm16;
        const void* data = samples.data();
        std::size_t bytes = samples.size_bytes();
        ALenum format = mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32;
        if (!floatSamples) {
            pcm16 = clip.ToPcm16();
            data = pcm16.data();
            bytes = pcm16.size() * sizeof(std::int16_t);
            format = mono ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
        }
        if (bytes > static_cast<std::size_t>(INT_MAX)) {
            Log::Warning("[Audio]: the clip " + clip.Name() + " is too long to play");
            return {};
        }
        AlBuffer buffer = AlBuffer::Make();
        if (!buffer) {
            Log::Warning("[Audio]: no sound buffer for the clip " + clip.Name());
            return {};
        }
        alBufferData(buffer.Id(), format, data, static_cast<ALsizei>(bytes), clip.SampleRate());
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("[Audio]: OpenAL refused the samples of the clip " + clip.Name());
            return {};
        }
        return buffer;
    }

    void ApplyTo(const Voice& voice, const VoiceSettings& settings) const {
        const ALuint source = voice.source.Id();
        float gain = settings.mute || !(settings.volume > 0.0f) ? 0.0f : std::min(settings.volume, 1.0f);
        // AL plays forwards only; a pitch of 0 holds the sound where it is.
        float pitch = std::isfinite(settings.pitch) ? std::abs(settings.pitch) : 1.0f;
        alSourcef(source, AL_GAIN, gain);
        alSourcef(source, AL_PITCH, pitch);
        alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
        // Plain voices skip the 3D panner: a stereo clip keeps its channels on any output.
        if (directChannels) SetDirectChannels(source, settings.spatialBlend <= 0.0f);
    }

    void Detach(Voice& voice) {
        if (!voice.clip) return;
        alSourceStop(voice.source.Id());
        alSourcei(voice.source.Id(), AL_BUFFER, 0);
        const AudioClip* key = voice.clip.get();
        voice.clip.reset();
        Release(key);
    }
};

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() = default;

namespace {

// While the default device opens, the sound libraries below OpenAL (ALSA on a machine without a
// sound card) print their complaints straight to stderr; the player gets our one line instead.
class QuietStderr {
public:
    QuietStderr() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAlAudioBackend::OpenDefaultDevice() {
    ALCdevice* device = nullptr;
    {
        QuietStderr quiet;
        device = alcOpenDevice(nullptr);
    }
    if (!device) return Silent("the default device did not open: " + AlcErrorText(nullptr));
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        std::string reason = "the device gave no context: " + AlcErrorText(device);
        alcCloseDevice(device);
        return Silent(reason);
    }
    // The state owns both from here on, whatever happens next.
    auto state = std::make_unique<State>(device, context);
    if (alcGetCurrentContext() != context) return Silent("the context could not be made current");
    return std::unique_ptr<AudioBackend>(new OpenAlAudioBackend(std::move(state)));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::OpenLoopback(int sampleRate) {
    if (sampleRate <= 0) throw std::invalid_argument("OpenAlAudioBackend: the sample rate must be positive");
    const Loopback loopback = OpenLoopbackDevice(sampleRate);
    if (!loopback.device) return nullptr;
    auto state = std::make_unique<State>(loopback.device, loopback.context);
    state->renderSamples = loopback.renderSamples;
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(state)));
}

VoiceId OpenAlAudioBackend::CreateVoice() {
    state_->MakeCurrent();
    AlSource source = AlSource::Make();
    if (!source) {
        if (!state_->warnedOutOfSources)
            Log::Warning("[Audio]: OpenAL has no more sources: further sounds stay silent");
        state_->warnedOutOfSources = true;
        return 0;
    }
    // No voice has a position yet: each one sits on the listener.
    alSourcei(source.Id(), AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source.Id(), AL_POSITION, 0.0f, 0.0f, 0.0f);
    VoiceId id = ++state_->lastVoice;
    state_->voices.emplace(id, State::Voice{std::move(source), nullptr});
    return id;
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = state_->voices.find(voice);
    if (it == state_->voices.end()) return;
    state_->MakeCurrent();
    state_->Detach(it->second);
    state_->voices.erase(it);
    state_->Sweep();  // also the buffers of clips that went while this voice stood idle
}

void OpenAlAudioBackend::Play(VoiceId voice, AudioClipRef clip, const VoiceSettings& settings) {
    State::Voice* v = state_->Find(voice);
    if (!v) return;
    state_->MakeCurrent();
    const ALuint source = v->source.Id();
    alSourceStop(source);  // the next play starts from the clip's beginning
    if (clip != v->clip) {
        state_->Detach(*v);
        if (clip) {
            if (ALuint buffer = state_->Acquire(clip)) {
                alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
                v->clip = std::move(clip);
            }
        }
    }
    state_->ApplyTo(*v, settings);
    if (v->clip) alSourcePlay(source);
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (State::Voice* v = state_->Find(voice)) {
        state_->MakeCurrent();
        alSourceStop(v->source.Id());
    }
}

void OpenAlAudioBackend::Pause(VoiceId voice) {
    if (State::Voice* v = state_->Find(voice)) {
        state_->MakeCurrent();
        alSourcePause(v->source.Id());  // AL leaves a voice that is not playing as it is
    }
}

void OpenAlAudioBackend::Resume(VoiceId voice) {
    if (State::Voice* v = state_->Find(voice)) {
        state_->MakeCurrent();
        if (state_->SourceState(*v) == AL_PAUSED) alSourcePlay(v->source.Id());
    }
}

void OpenAlAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (State::Voice* v = state_->Find(voice)) {
        state_->MakeCurrent();
        state_->ApplyTo(*v, settings);
    }
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    const State::Voice* v = state_->Find(voice);
    if (!v) return false;
    state_->MakeCurrent();
    return state_->SourceState(*v) == AL_PLAYING;
}

double OpenAlAudioBackend::Time(VoiceId voice) const {
    const State::Voice* v = state_->Find(voice);
    if (!v) return 0.0;
    state_->MakeCurrent();
    ALint state = state_->SourceState(*v);
    if (state != AL_PLAYING && state != AL_PAUSED) return 0.0;
    ALfloat seconds = 0.0f;
    alGetSourcef(v->source.Id(), AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioBackend::RenderSamples(float* interleavedStereo, int frames) {
    if (!state_->renderSamples) throw std::logic_error("OpenAlAudioBackend: only a loopback device renders samples");
    if (frames < 0 || (frames > 0 && !interleavedStereo))
        throw std::invalid_argument("OpenAlAudioBackend: RenderSamples needs room for the frames");
    if (frames == 0) return;
    state_->MakeCurrent();
    state_->renderSamples(state_->device.get(), interleavedStereo, frames);
}

bool OpenAlAudioBackend::IsLoopback() const { return state_->renderSamples != nullptr; }

int OpenAlAudioBackend::SampleRate() const { return state_->sampleRate; }

std::size_t OpenAlAudioBackend::BufferCount() const { return state_->buffers.size(); }

}  // namespace engine::openal
