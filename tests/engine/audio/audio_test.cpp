/*
 * Checks how audio sources keep their playback state, what a source tells its backend, and the
 * clips made from sound descriptions. The source tests share a fixture that owns an engine; they
 * change a source, move time on with RunSeconds or RunFrame, and read the source back. One of them
 * swaps in a backend that writes down the calls it gets. The synthesis tests need no engine: they
 * parse a JSON description into a clip and measure its samples by peak level and by zero
 * crossings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synth.h"
#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/time.h"
#include "test_support.h"

using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;

namespace {

// One channel of zeros at 1000 samples a second, so 0.5 s is 500 samples. The cast drops a
// fraction of a sample. Playback tests need just the length, so the low rate keeps clips small.
AudioClipRef Silence(double seconds) {
    constexpr int RATE = 1000;
    return std::make_shared<AudioClip>("silence", std::vector<float>(static_cast<std::size_t>(seconds * RATE)), 1,
                                       RATE);
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Play on awake is switched off before the clip is given, so a test decides itself when
    // playback starts. The tests never delete the returned source.
    AudioSource* NewSource(const AudioClipRef& clip) {
        auto* source = engine::GameObject::Create("speaker")->AddComponent<AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(clip);
        return source;
    }
    // Built before each test body runs, so an engine exists when NewSource creates its game
    // object.
    engine::Engine engine{TestConfig()};
};

// A clip of length L at pitch p is expected to last L / |p| seconds, whatever the time scale.
TEST_F(AudioSourceTest, AClipPlaysForItsLengthOverPitchInUnscaledTime) {
    struct Case {
        float length, pitch, timeScale;
    };
    // The lengths come to 1, 0.5, 1, 0.5 and 0.5 s. The fourth case freezes scaled time and must
    // still play; the last takes as long at pitch -2 as it would at 2.
    for (Case c : {Case{1.0f, 1.0f, 1.0f}, Case{1.0f, 2.0f, 1.0f}, Case{0.5f, 0.5f, 1.0f}, Case{0.5f, 1.0f, 0.0f},
                   Case{1.0f, -2.0f, 1.0f}}) {
        SCOPED_TRACE("length " + std::to_string(c.length) + ", pitch " + std::to_string(c.pitch) + ", time scale " +
                     std::to_string(c.timeScale));
        // Set for each case, so the 0 of the fourth does not carry over into the fifth.
        engine::Time::SetTimeScale(c.timeScale);
        AudioSource* source = NewSource(Silence(c.length));
        source->SetPitch(c.pitch);
        source->Play();
        double playsFor = c.length / std::abs(c.pitch);
        engine.RunSeconds(playsFor / 2);
        EXPECT_TRUE(source->IsPlaying());
        // Time is the position in the clip, not the seconds waited: a 1 s clip at pitch 2 is at
        // 0.5 after 0.25 s.
        EXPECT_NEAR(source->Time(), c.length / 2, 0.02);
        // The checks sit 0.05 s before and 0.05 s after the end, so they don't depend on the exact
        // frame in which the clip finishes.
        engine.RunSeconds(playsFor / 2 - 0.05);
        EXPECT_TRUE(source->IsPlaying());
        engine.RunSeconds(0.1);
        EXPECT_FALSE(source->IsPlaying());
        // A finished clip reports the start again, not its own length.
        EXPECT_EQ(source->Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStopped) {
    AudioSource* source = NewSource(Silence(0.5));
    source->SetLoop(true);
    source->Play();
    // Six rounds of 0.5 s make 3.0 s, which leaves 0.2 s in the seventh.
    engine.RunSeconds(3.2);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.2, 0.02);  // wrapped round the clip
    source->Stop();
    // Stop shows at once, with no frame run in between.
    EXPECT_FALSE(source->IsPlaying());
    // Turning the loop off lets the current round finish.
    source->Play();
    engine.RunSeconds(1.3);
    source->SetLoop(false);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, PauseAndPitchChangesKeepWhatHasPlayed) {
    AudioSource* source = NewSource(Silence(1.0));
    source->Play();
    engine.RunSeconds(0.3);
    source->Pause();
    // Longer than the whole clip: if a pause let the clip run on, it would have ended here.
    engine.RunSeconds(2.0);
    // A paused source counts as not playing but keeps its position.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_NEAR(source->Time(), 0.3, 0.02);
    source->UnPause();
    engine.RunSeconds(0.2);  // 0.5 s of the clip played
    source->SetPitch(0.5f);  // the last 0.5 s now take 1 s
    // At half pitch 0.9 s moves the clip from 0.5 to 0.95, and the next 0.2 s passes the end. At
    // the old pitch it would have ended after 0.5 s.
    engine.RunSeconds(0.9);
    EXPECT_TRUE(source->IsPlaying());
    engine.RunSeconds(0.2);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DisabledSourcesDoNotPlayAndPlayOnAwakePlaysWhenEnabled) {
    // Emptied first, so the message looked for below can come only from this test.
    engine::Log::Clear();
    AudioSource* source = NewSource(Silence(5.0));
    source->Play();
    source->GetGameObject().SetActive(false);
    EXPECT_FALSE(source->IsPlaying());
    // Playing on an inactive object is refused with a log line; it does not throw.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(engine::Log::Contains("[AudioSource]: Can not play a disabled audio source"));

    source->SetPlayOnAwake(true);
    // Activation alone starts the sound here, since no Play call follows it.
    source->GetGameObject().SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->SetClip(nullptr);  // a new clip stops the old one
    EXPECT_FALSE(source->IsPlaying());
    // Without a clip, Play leaves the source silent.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
}

// What a backend is told: the contract the OpenAL backend is written against.
class RecordingBackend final : public engine::AudioBackend {
public:
    engine::VoiceId CreateVoice() override {
        calls.push_back("create");
        // A fixed id, easy to recognise in the "destroy 7" entry at the end.
        return 7;
    }
    void DestroyVoice(engine::VoiceId voice) override { calls.push_back("destroy " + std::to_string(voice)); }
    // Play and Apply both overwrite the settings, so a test reads the latest ones from one place.
    void Play(engine::VoiceId, AudioClipRef playing, const engine::VoiceSettings& s) override {
        calls.push_back("play");
        clip = std::move(playing);
        settings = s;
    }
    void Stop(engine::VoiceId) override { calls.push_back("stop"); }
    void Pause(engine::VoiceId) override { calls.push_back("pause"); }
    void Resume(engine::VoiceId) override { calls.push_back("resume"); }
    void Apply(engine::VoiceId, const engine::VoiceSettings& s) override {
        calls.push_back("apply");
        settings = s;
    }
    // The playback state is fixed whatever was called, so the test using this backend checks calls
    // and settings, not IsPlaying or Time.
    bool IsPlaying(engine::VoiceId) const override { return false; }
    double Time(engine::VoiceId) const override { return 0.0; }

    // The calls in the order they came; Play, Stop, Pause, Resume and Apply leave out the voice
    // id.
    std::vector<std::string> calls;
    AudioClipRef clip;
    engine::VoiceSettings settings;
};

TEST_F(AudioSourceTest, TheBackendHearsEveryPlayAndChangeAndGetsItsVoiceBack) {
    AudioClipRef clip = Silence(1.0);
    AudioSource* source = NewSource(clip);
    source->Play();  // a voice of the null backend, forgotten when the backend is replaced
    auto owned = std::make_unique<RecordingBackend>();
    // Taken before the pointer is moved away. The engine owns the backend from then on, and the
    // reference is good while it keeps it.
    RecordingBackend& backend = *owned;
    engine.SetAudioBackend(std::move(owned));

    source->SetVolume(0.5f);
    source->SetPitch(1.5f);
    source->SetLoop(true);
    source->SetMute(true);
    // Beyond the range on purpose: the backend must be given 1.
    source->SetSpatialBlend(2.0f);
    EXPECT_TRUE(backend.calls.empty());  // no voice of this backend before the first play
    // The first play creates the voice and hands over everything set before it.
    source->Play();
    // Compares the shared pointers: the backend gets the very clip, not a copy.
    EXPECT_EQ(backend.clip, clip);
    EXPECT_EQ(backend.settings.volume, 0.5f);
    EXPECT_EQ(backend.settings.pitch, 1.5f);
    EXPECT_TRUE(backend.settings.loop);
    EXPECT_TRUE(backend.settings.mute);
    EXPECT_EQ(backend.settings.spatialBlend, 1.0f);

    // The voice exists now, so this change reaches the backend as an "apply", with 3 brought down
    // to 1.
    source->SetVolume(3.0f);
    EXPECT_EQ(backend.settings.volume, 1.0f);
    source->Pause();
    source->UnPause();
    // A frame is run after Destroy, and by its end the voice must be stopped and given back.
    engine::Destroy(&source->GetGameObject());
    engine.RunFrame();
    // One entry for each step since the play. Neither the earlier setters nor the voice of the
    // replaced backend leave one.
    EXPECT_EQ(backend.calls,
              (std::vector<std::string>{"create", "play", "apply", "pause", "resume", "stop", "destroy 7"}));
}

// ---- synthesis --------------------------------------------------------------------------------

AudioClipRef Synth(const std::string& description) {
    // The description sits under the key "clip", so field names in errors begin with "clip". It
    // may be any JSON value, even a plain string.
    auto root = engine::ContentNode::Parse(R"({"clip": )" + description + "}", "sfx.json");
    return engine::AudioSynth::FromContent(root.Child("clip"), "clip");
}

// The largest absolute sample between two times in seconds. Times become sample indices without
// regard to channels, so this fits mono clips.
float Peak(const AudioClip& clip, double from = 0.0, double to = 1e9) {
    auto samples = clip.Samples();
    // Both ends are held to the sample count: the default end of 1e9 s means the end of the clip,
    // and an empty range gives 0.
    auto first = std::min(samples.size(), static_cast<std::size_t>(from * clip.SampleRate()));
    auto last = std::min(samples.size(), static_cast<std::size_t>(to * clip.SampleRate()));
    float peak = 0.0f;
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

// The frequency of a tone from its zero crossings (two per period) between two times.
double Frequency(const AudioClip& clip, double from, double to) {
    auto samples = clip.Samples();
    auto first = static_cast<std::size_t>(from * clip.SampleRate());
    auto last = std::min(samples.size(), static_cast<std::size_t>(to * clip.SampleRate()));
    int crossings = 0;
    // Starts one sample in, because each sample is compared with the one before. Zero counts as
    // positive, so a sample of exactly 0 adds no extra crossing.
    for (std::size_t i = first + 1; i < last; ++i) crossings += (samples[i] >= 0.0f) != (samples[i - 1] >= 0.0f);
    // 880 crossings in one second are 440 periods, hence 440 Hz.
    return crossings / 2.0 / (to - from);
}

TEST(AudioSynthTest, TheClipHasItsDurationAtTheSampleRate) {
    AudioClipRef clip = Synth(R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440}]})");
    EXPECT_EQ(clip->Name(), "clip");
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    // 0.5 s at 44100, the rate used when the description names none.
    EXPECT_EQ(clip->FrameCount(), 22050u);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(Synth(R"({"duration": 1, "sampleRate": 22050, "layers": [{"wave": "noise"}]})")->FrameCount(), 22050u);
}

TEST(AudioSynthTest, TonesHaveTheirFrequency) {
    struct Case {
        std::string layers;
        double from, to, hertz;
    };
    // The glide is at 200 * 4^t Hz, so its last tenth runs from about 696 to 800 Hz and averages
    // near 750. The number after a note counts beats: at 120 bpm a beat is 0.5 s, so C4 begins at
    // 0.5.
    for (const Case& c : {
             Case{R"({"wave": "sine", "frequency": 440})", 0.0, 1.0, 440},
             Case{R"({"wave": "square", "frequency": 1000})", 0.0, 1.0, 1000},
             Case{R"({"wave": "triangle", "frequency": 250})", 0.0, 1.0, 250},
             Case{R"({"wave": "saw", "frequency": 300})", 0.0, 1.0, 300},
             // An exponential glide from 200 to 800 Hz is at 400 Hz half-way.
             Case{R"({"wave": "sine", "frequency": 200, "frequencyEnd": 800})", 0.45, 0.55, 400},
             Case{R"({"wave": "sine", "frequency": 200, "frequencyEnd": 800})", 0.9, 1.0, 750},
             Case{R"({"wave": "sine", "start": 0.5, "frequency": 600})", 0.5, 1.0, 600},
             // At 60 beats a minute each note lasts a second: A4, then A5.
             Case{R"({"wave": "sine", "bpm": 60, "notes": ["A4:0.5", "A5:0.5"]})", 0.0, 0.5, 440},
             Case{R"({"wave": "sine", "bpm": 60, "notes": ["A4:0.5", "A5:0.5"]})", 0.5, 1.0, 880},
             Case{R"({"wave": "sine", "bpm": 120, "notes": ["rest:1", "C4:1"]})", 0.5, 1.0, 261.63},
         }) {
        SCOPED_TRACE(c.layers);
        AudioClipRef clip = Synth(R"({"duration": 1, "layers": [)" + c.layers + "]}");
        // The fixed 10 Hz matters in short windows, where one crossing more or less in 0.1 s
        // shifts the result by 5 Hz.
        EXPECT_NEAR(Frequency(*clip, c.from, c.to), c.hertz, c.hertz * 0.02 + 10);
    }
    AudioClipRef rest =
        Synth(R"({"duration": 1, "layers": [{"wave": "sine", "bpm": 120, "notes": ["rest:1", "C4:1"]}]})");
    // Exactly zero: a rest adds nothing at all to the mix.
    EXPECT_EQ(Peak(*rest, 0.0, 0.5), 0.0f);
}

TEST(AudioSynthTest, VolumesEnvelopesAndTheMixStayInRange) {
    struct Case {
        std::string description;
        double from, to;
        float lowest, highest;
    };
    // The end time of 1 s in the half-second cases is cut to the clip by Peak. In the envelope
    // cases the level is 0.1 after 10 ms of a 0.1 s attack, and 0.01 s before the end a straight
    // release from 0.5 over 0.2 s is down to 0.025, under the limit of 0.03.
    for (
        const Case& c : {
            // A 440 Hz sine has about 100 samples a period, so one of them falls close enough to
            // the crest to pass 0.49.
            Case{R"({"duration": 0.5, "layers": [{"wave": "sine", "frequency": 440, "volume": 0.5}]})", 0, 1, 0.49f,
                 0.5f},
            Case{R"({"duration": 0.5, "volume": 0.5, "layers": [{"wave": "square", "frequency": 440}]})", 0, 1, 0.5f,
                 0.5f},
            Case{R"({"duration": 0.5, "layers": [{"wave": "noise", "volume": 0.3}]})", 0, 1, 0.25f, 0.3f},
            Case{
                R"({"duration": 0.5, "layers": [{"wave": "noise", "frequency": 500, "frequencyEnd": 3000, "volume": 0.3}]})",
                0, 1, 0.2f, 0.3f},
            // Two full layers add up beyond 1 and are clipped.
            Case{
                R"({"duration": 0.5, "layers": [{"wave": "square", "frequency": 440}, {"wave": "square", "frequency": 440}]})",
                0, 1, 1.0f, 1.0f},
            // Attack 0.1 s: a tenth of the level after 10 ms; then decay to a sustain of 0.5; then release.
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 400,
                      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})",
                 0.0, 0.01, 0.0f, 0.1f},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 400,
                      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})",
                 0.09, 0.11, 0.95f, 1.0f},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 400,
                      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})",
                 0.3, 0.7, 0.49f, 0.5f},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 400,
                      "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})",
                 0.99, 1.0, 0.0f, 0.03f},
            // A layer's own duration ends it early.
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 400, "duration": 0.5}]})", 0.5, 1.0, 0.0f,
                 0.0f},
        }) {
        // The same envelope text is used for four windows, so the start time is needed to tell
        // them apart.
        SCOPED_TRACE(c.description + " from " + std::to_string(c.from));
        float peak = Peak(*Synth(c.description), c.from, c.to);
        // Both bounds are inclusive, so equal bounds ask for an exact peak, as for the square
        // waves and the silent tail.
        EXPECT_GE(peak, c.lowest);
        EXPECT_LE(peak, c.highest);
    }
}

TEST(AudioSynthTest, BadDescriptionsNameTheFileAndTheField) {
    struct Case {
        // The problem is a part of the message, not the whole of it.
        std::string description, field, problem;
    };
    // Field paths count from 0, so a bad frequency in the second layer is reported at layers[1].
    for (
        const Case& c : {
            Case{R"({"layers": [{"wave": "sine", "frequency": 440}]})", "clip.duration", "is missing"},
            Case{R"({"duration": 0, "layers": [{"wave": "sine", "frequency": 440}]})", "clip.duration", "must be from"},
            Case{R"({"duration": 1, "layers": []})", "clip.layers", "at least one layer"},
            Case{R"({"duration": 1, "layers": [{"wave": "sinus", "frequency": 440}]})", "clip.layers[0].wave",
                 "\"sinus\" is not one of"},
            Case{R"({"duration": 1, "layers": [{"wave": "sine"}]})", "clip.layers[0].frequency", "is missing"},
            Case{
                R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440}, {"wave": "saw", "frequency": 30000}]})",
                "clip.layers[1].frequency", "must be from"},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440, "envelope": {"sustain": 2}}]})",
                 "clip.layers[0].envelope.sustain", "must be from 0 to 1"},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "bpm": 120, "notes": ["C4:1", "H4:1"]}]})",
                 "clip.layers[0].notes[1]", "\"H4\" is not a note"},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "bpm": 120, "notes": ["C4"]}]})",
                 "clip.layers[0].notes[0]", "like \"C4:1\""},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "notes": ["C4:1"]}]})", "clip.layers[0].bpm",
                 "is missing"},
            Case{R"({"duration": 1, "layers": [{"wave": "sine", "frequency": 440, "bpm": 120, "notes": ["C4:1"]}]})",
                 "clip.layers[0].frequency", "together with notes"},
            Case{R"("beep")", "clip", "must be a sound description"},
        }) {
        SCOPED_TRACE(c.description);
        try {
            Synth(c.description);
            // Reached only when nothing was thrown. It marks the test as failed and lets the
            // remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            // The file name that Synth passes to the parser.
            EXPECT_EQ(error.File(), "sfx.json");
            EXPECT_EQ(error.Field(), c.field);
            EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << error.what();
        }
    }
}

}  // namespace
