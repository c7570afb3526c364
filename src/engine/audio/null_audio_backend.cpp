/*
 * Simulates playback by arithmetic on the clock, with nothing running in between calls. A voice
 * stores a clip position and the time at which it was settled, and the current position is worked
 * out from both on request, so a clip's end shows only when position is compared with length.
 * Pausing or changing settings first settles the voice, which keeps the time already played.
 */
#include <cmath>
#include <unordered_map>

#include "engine/audio/audio_backend.h"
#include "engine/scene/time.h"

namespace engine {
namespace {

class NullAudioBackend final : public AudioBackend {
public:
    VoiceId CreateVoice() override {
        // Counting up before use makes the first id 1 and leaves 0 to mean no voice.
        voices_[++lastVoice_] = Voice{};
        return lastVoice_;
    }
    void DestroyVoice(VoiceId voice) override { voices_.erase(voice); }

    void Play(VoiceId voice, AudioClipRef clip, const VoiceSettings& settings) override {
        Voice* v = Find(voice);
        if (!v) return;
        // Read before the move below empties `clip`. A null clip leaves the voice unstarted, so
        // the length of a missing clip is never asked for.
        bool started = clip != nullptr;
        *v = Voice{std::move(clip), settings, 0.0, Now(), started, false};
    }
    void Stop(VoiceId voice) override {
        if (Voice* v = Find(voice)) *v = Voice{{}, v->settings, 0.0, 0.0, false, false};
    }
    void Pause(VoiceId voice) override {
        if (Voice* v = Find(voice); v && IsPlaying(*v)) {
            Settle(*v);
            v->paused = true;
        }
    }
    void Resume(VoiceId voice) override {
        if (Voice* v = Find(voice); v && v->paused) {
            // Restarting the clock here leaves the paused time out of the position.
            v->since = Now();
            v->paused = false;
        }
    }
    void Apply(VoiceId voice, const VoiceSettings& settings) override {
        if (Voice* v = Find(voice)) {
            Settle(*v);  // the clip has run at the old pitch up to now
            v->settings = settings;
        }
    }

    bool IsPlaying(VoiceId voice) const override {
        const Voice* v = Find(voice);
        return v && IsPlaying(*v);
    }
    double Time(VoiceId voice) const override {
        const Voice* v = Find(voice);
        if (!v || !(IsPlaying(*v) || v->paused)) return 0.0;
        double length = v->clip->Length();
        // A looping position keeps growing, so 5 s into a 2 s clip reads as 1 s. The length test
        // avoids a remainder by zero.
        return v->settings.loop && length > 0.0 ? std::fmod(Position(*v), length) : Position(*v);
    }

private:
    struct Voice {
        AudioClipRef clip;
        VoiceSettings settings;
        double position = 0.0;  // clip seconds played up to `since`
        double since = 0.0;     // unscaled time of the last settle
        bool started = false;
        bool paused = false;
    };

    static double Now() { return engine::Time::UnscaledTime(); }

    static double Position(const Voice& v) {
        if (!v.started || v.paused) return v.position;
        // Pitch counts by size alone: 3 s at pitch 2 or -2 moves on 6 s.
        return v.position + (Now() - v.since) * std::abs(v.settings.pitch);
    }
    static bool IsPlaying(const Voice& v) {
        return v.started && !v.paused && (v.settings.loop || Position(v) < v.clip->Length());
    }
    static void Settle(Voice& v) {
        // Must run before `since` changes, or the time elapsed since the last settle would be
        // lost.
        v.position = Position(v);
        v.since = Now();
    }

    Voice* Find(VoiceId voice) {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }
    const Voice* Find(VoiceId voice) const {
        auto it = voices_.find(voice);
        return it == voices_.end() ? nullptr : &it->second;
    }

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId lastVoice_ = 0;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine
