/*
 * Plays clips on the OpenAL backend and judges the result by measuring the samples it mixes. Most
 * tests use a loopback device, where playback advances as the test pulls samples, so a test plays
 * a clip, renders a chosen number of seconds and then checks pitch, level, silence or the voice's
 * own time within small tolerances. The two tests of the default device need OpenAL to start under
 * a driver setting of their own, so each runs in a child process, counts its failures there and
 * hands the verdict back as the exit code.
 */
#include "engine/openal/openal_audio_backend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_synth.h"
#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "test_support.h"

using engine::AudioClip;
using engine::AudioClipRef;
using engine::VoiceSettings;
using engine::openal::OpenAlAudioBackend;

namespace {

// The mix runs at a rate other than the clips' so every test goes through the resampler.
constexpr int MIX_RATE = 48000;
constexpr double TONE = 440.0;
constexpr float TONE_LEVEL = 0.5f;

// A steady sine cue, made the way the game's synthesiser makes its clips.
AudioClipRef Tone(double seconds, double frequency = TONE) {
    constexpr int RATE = engine::AudioSynth::SAMPLE_RATE;
    std::vector<float> samples(static_cast<std::size_t>(seconds * RATE));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = TONE_LEVEL * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / RATE));
    // Each call makes a new clip object, even for the same tone, so two calls count as two clips
    // where buffers are counted per clip.
    return std::make_shared<AudioClip>("tone", std::move(samples), 1, RATE);
}

// Fields not set here, mute among them, keep the defaults of VoiceSettings.
VoiceSettings Settings(float pitch, float volume, bool loop = false) {
    VoiceSettings settings;
    settings.pitch = pitch;
    settings.volume = volume;
    settings.loop = loop;
    return settings;
}

// One channel of a rendered stereo block.
struct Signal {
    // Both sides get one entry per rendered frame, so equal indices are the same moment.
    std::vector<float> left, right;

    // From upward zero crossings, placed between samples by interpolation.
    static double Frequency(const std::vector<float>& samples) {
        // A negative value means no crossing has been found yet; a real position is above zero.
        double first = -1.0, last = -1.0;
        int crossings = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
                // The straight line between the two samples gives the fraction: -0.1 followed by
                // 0.3 crosses at -0.1 / -0.4 = 0.25 past the first. The condition above makes the
                // divisor strictly negative, so it cannot be zero.
                double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
                if (first < 0.0) first = at;
                last = at;
                ++crossings;
            }
        }
        // N crossings enclose N - 1 periods. At 440 Hz a period is about 109.09 samples, so 88
        // crossings span about 9490.9 samples and 87 * 48000 / 9490.9 gives 440. With fewer than
        // two crossings there is no period to measure, and silence reads as 0 Hz.
        return crossings < 2 ? 0.0 : (crossings - 1) * MIX_RATE / (last - first);
    }
    // The sine's amplitude, from its mean power.
    static double Amplitude(const std::vector<float>& samples) {
        double power = 0.0;
        for (float s : samples) power += static_cast<double>(s) * s;
        // A sine of amplitude A has a mean power of A * A / 2, so 0.5 gives 0.125 and the root of
        // 2 * 0.125 gives 0.5 back. This holds for a steady tone over many periods, not for a
        // block that is partly silent.
        return samples.empty() ? 0.0 : std::sqrt(2.0 * power / static_cast<double>(samples.size()));
    }
    static float Peak(const std::vector<float>& samples) {
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        return peak;
    }
    // Covers both sides, so a result of exactly zero means that neither channel carried anything.
    float Peak() const { return std::max(Peak(left), Peak(right)); }
};

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = OpenAlAudioBackend::OpenLoopback(MIX_RATE);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // backend without checking it again.
        ASSERT_NE(backend, nullptr);
        ASSERT_TRUE(backend->IsLoopback());
        ASSERT_EQ(backend->SampleRate(), MIX_RATE);
    }

    // Moves playback on by the given time, so the length of a call matters even where its result
    // is thrown away. Rounding instead of truncating keeps a difference such as 0.30 - 0.02 from
    // losing a frame to floating-point error.
    Signal Render(double seconds) {
        int frames = static_cast<int>(std::lround(seconds * MIX_RATE));
        // The samples are interleaved, left then right: 0.2 s is 9600 frames and 19200 floats.
        std::vector<float> stereo(2 * static_cast<std::size_t>(frames));
        backend->RenderSamples(stereo.data(), frames);
        Signal signal;
        for (int i = 0; i < frames; ++i) {
            signal.left.push_back(stereo[2 * i]);
            signal.right.push_back(stereo[2 * i + 1]);
        }
        return signal;
    }
    // What a voice sounds like once the resampler has settled.
    Signal Listen(double seconds = 0.2) {
        // These 10 ms are dropped from the result but still use up the clip: Listen(0.1) moves a
        // voice at pitch 1 on by 0.11 s.
        Render(0.01);
        return Render(seconds);
    }

    std::unique_ptr<OpenAlAudioBackend> backend;
};

// The first voice, at neutral settings, fixes the reference level, and the cases after it are held
// against that level. The test therefore needs no exact figure for the mixer's pan gain.
TEST_F(OpenAlLoopbackTest, ACuePlaysAtThePitchAndVolumeAsked) {
    AudioClipRef clip = Tone(1.0);
    engine::VoiceId reference = backend->CreateVoice();
    backend->Play(reference, clip, Settings(1.0f, 1.0f));
    Signal full = Listen();
    // Without this the reference would go on sounding and mix into the recordings below.
    backend->DestroyVoice(reference);
    // A plain mono cue sits in the middle: the same on both sides, at the mixer's centre pan.
    const double level = Signal::Amplitude(full.left);
    EXPECT_NEAR(Signal::Amplitude(full.right), level, level * 0.01);
    // The window is 0.25 to 0.36. A constant-power centre pan, a gain of about 0.707, would put
    // the level near 0.354.
    EXPECT_GT(level, 0.5 * TONE_LEVEL);
    EXPECT_LT(level, 0.72 * TONE_LEVEL);
    EXPECT_NEAR(Signal::Frequency(full.left), TONE, TONE * 0.002);

    struct Case {
        float pitch, volume;
    };
    // At pitch 2 a Listen uses 0.42 s of the one-second clip, so no case runs into the end while
    // it is being measured.
    for (Case c : {Case{1.0f, 0.5f}, Case{2.0f, 1.0f}, Case{0.5f, 0.25f}, Case{1.5f, 0.8f}, Case{-2.0f, 1.0f}}) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + ", volume " + std::to_string(c.volume));
        engine::VoiceId voice = backend->CreateVoice();
        backend->Play(voice, clip, Settings(c.pitch, c.volume));
        Signal heard = Listen();
        // The sign of the pitch is dropped: -2 is expected to sound at 880 Hz, just as 2 does.
        double expected = TONE * std::abs(c.pitch);
        EXPECT_NEAR(Signal::Frequency(heard.left), expected, expected * 0.002);
        EXPECT_NEAR(Signal::Amplitude(heard.left), level * c.volume, level * c.volume * 0.02);
        EXPECT_NEAR(Signal::Amplitude(heard.right), level * c.volume, level * c.volume * 0.02);
        backend->DestroyVoice(voice);
    }
}

TEST_F(OpenAlLoopbackTest, NewSettingsTakeEffectWhilePlayingPausedOrIdle) {
    engine::VoiceId voice = backend->CreateVoice();
    backend->Apply(voice, Settings(3.0f, 0.1f));  // idle: nothing to hear, nothing breaks
    EXPECT_FALSE(backend->IsPlaying(voice));

    // The settings handed to Play replace those applied while idle, so this level is measured at
    // full volume. The loop is needed because the first two Listens alone use 0.21 + 0.42 s of a
    // 0.5 s clip; 220 whole periods fit into it, so the wrap does not upset the measurement.
    backend->Play(voice, Tone(0.5), Settings(1.0f, 1.0f, true));
    const double level = Signal::Amplitude(Listen().left);

    backend->Apply(voice, Settings(2.0f, 0.5f, true));
    Signal playing = Listen();
    EXPECT_NEAR(Signal::Frequency(playing.left), 2 * TONE, 2 * TONE * 0.002);
    EXPECT_NEAR(Signal::Amplitude(playing.left), level * 0.5, level * 0.01);

    backend->Pause(voice);
    backend->Apply(voice, Settings(0.5f, 1.0f, true));
    // Changing the settings of a paused voice must not set it going again.
    EXPECT_EQ(Listen().Peak(), 0.0f);
    backend->Resume(voice);
    // Pitch and volume here come from the Apply made during the pause; Resume passes none.
    Signal resumed = Listen();
    EXPECT_NEAR(Signal::Frequency(resumed.left), 0.5 * TONE, 0.5 * TONE * 0.002);
    EXPECT_NEAR(Signal::Amplitude(resumed.left), level, level * 0.02);
}

TEST_F(OpenAlLoopbackTest, ALoopPlaysOnPastTheClipWhileAOneShotStopsAtItsEnd) {
    constexpr double LENGTH = 0.25;
    struct Case {
        bool loop;
        float pitch;
        double after;
        bool playing;
        double time;
    };
    // The expected time is after * pitch, wrapped to the 0.25 s clip for a loop: 0.90 s at pitch 1
    // leaves 0.15 after three rounds, and at pitch 2 it is 1.80, which leaves 0.05 after seven. A
    // one shot that has run out reads 0, as 0.15 s at pitch 2 would need 0.30 s of clip.
    for (Case c : {Case{false, 1.0f, 0.20, true, 0.20}, Case{false, 1.0f, 0.30, false, 0.0},
                   Case{false, 2.0f, 0.10, true, 0.20}, Case{false, 2.0f, 0.15, false, 0.0},
                   Case{true, 1.0f, 0.90, true, 0.15}, Case{true, 2.0f, 0.90, true, 0.05}}) {
        SCOPED_TRACE(std::string(c.loop ? "looping" : "one shot") + " at pitch " + std::to_string(c.pitch) + " after " +
                     std::to_string(c.after) + " s");
        engine::VoiceId voice = backend->CreateVoice();
        backend->Play(voice, Tone(LENGTH), Settings(c.pitch, 1.0f, c.loop));
        // Leaves just the last 20 ms for the tail. The tightest finished case ends after 0.125 s
        // and its tail starts at 0.13 s, so the tail must be wholly silent.
        Render(c.after - 0.02);
        Signal tail = Render(0.02);
        EXPECT_EQ(backend->IsPlaying(voice), c.playing);
        EXPECT_NEAR(backend->Time(voice), c.time, 0.005);
        if (c.playing) EXPECT_GT(Signal::Amplitude(tail.left), 0.4 * TONE_LEVEL);
        else EXPECT_EQ(tail.Peak(), 0.0f);
        backend->DestroyVoice(voice);
    }
}

TEST_F(OpenAlLoopbackTest, MuteIsSilentWhileTheClipRunsOn) {
    engine::VoiceId voice = backend->CreateVoice();
    VoiceSettings muted = Settings(1.0f, 1.0f);
    muted.mute = true;
    backend->Play(voice, Tone(0.5), muted);
    EXPECT_EQ(Render(0.2).Peak(), 0.0f);
    EXPECT_TRUE(backend->IsPlaying(voice));
    EXPECT_NEAR(backend->Time(voice), 0.2, 0.005);

    backend->Apply(voice, Settings(1.0f, 1.0f));
    EXPECT_GT(Signal::Amplitude(Listen(0.1).left), 0.4 * TONE_LEVEL);
    // 0.2 s muted, 0.01 s of settling and 0.1 s heard make 0.31 s.
    EXPECT_NEAR(backend->Time(voice), 0.31, 0.005);
    Render(0.2);  // past the end of the clip, which kept running while muted
    EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST_F(OpenAlLoopbackTest, PauseHoldsTheClipAndStopStartsOver) {
    engine::VoiceId voice = backend->CreateVoice();
    AudioClipRef clip = Tone(1.0);
    backend->Play(voice, clip, Settings(1.0f, 1.0f));
    Render(0.1);
    backend->Pause(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_NEAR(backend->Time(voice), 0.1, 0.005);
    EXPECT_EQ(Render(0.2).Peak(), 0.0f);
    // A second pause must change nothing, neither the state nor the position.
    backend->Pause(voice);
    EXPECT_NEAR(backend->Time(voice), 0.1, 0.005);

    backend->Resume(voice);
    EXPECT_TRUE(backend->IsPlaying(voice));
    Render(0.1);
    // The 0.2 s rendered during the pause do not count: 0.1 s before it and 0.1 s after it make
    // 0.2 s.
    EXPECT_NEAR(backend->Time(voice), 0.2, 0.005);

    // Playing a paused voice starts the clip over rather than resuming it.
    backend->Pause(voice);
    backend->Play(voice, clip, Settings(1.0f, 1.0f));
    Render(0.05);
    EXPECT_NEAR(backend->Time(voice), 0.05, 0.005);

    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_EQ(backend->Time(voice), 0.0);
    backend->Resume(voice);  // a stopped voice stays stopped
    EXPECT_EQ(Render(0.1).Peak(), 0.0f);
    EXPECT_FALSE(backend->IsPlaying(voice));

    // Unlike Resume, Play does bring a stopped voice back, from the start of the clip.
    backend->Play(voice, clip, Settings(1.0f, 1.0f));
    Render(0.05);
    EXPECT_NEAR(backend->Time(voice), 0.05, 0.005);
}

// Follows the buffer count through shared, switched and released clips. A clip's buffer goes once
// the clip is released and no voice plays it, and the count is checked after a later call to the
// backend, not straight after a reset.
TEST_F(OpenAlLoopbackTest, VoicesShareOneBufferPerClipUntilTheClipIsGone) {
    // Both hold the same samples but are separate clips, so they are expected to take separate
    // buffers.
    AudioClipRef a = Tone(0.5), b = Tone(0.5);
    engine::VoiceId v1 = backend->CreateVoice(), v2 = backend->CreateVoice(), v3 = backend->CreateVoice();
    backend->Play(v1, a, Settings(1.0f, 1.0f));
    backend->Play(v2, a, Settings(1.0f, 1.0f));
    EXPECT_EQ(backend->BufferCount(), 1u);
    backend->Play(v3, b, Settings(1.0f, 1.0f));
    EXPECT_EQ(backend->BufferCount(), 2u);
    backend->Play(v3, a, Settings(1.0f, 1.0f));
    EXPECT_EQ(backend->BufferCount(), 2u);  // b still exists and may play again

    b.reset();
    backend->DestroyVoice(v1);
    EXPECT_EQ(backend->BufferCount(), 1u);
    a.reset();
    backend->DestroyVoice(v2);
    EXPECT_EQ(backend->BufferCount(), 1u);  // v3 still plays a
    backend->DestroyVoice(v3);
    EXPECT_EQ(backend->BufferCount(), 0u);

    // A voice the backend does not know is ignored.
    backend->Play(v1, Tone(0.5), Settings(1.0f, 1.0f));
    // The id v1 was destroyed above, so these calls must neither start anything nor create a
    // buffer for the new clip.
    backend->Resume(v1);
    EXPECT_FALSE(backend->IsPlaying(v1));
    EXPECT_EQ(backend->Time(v1), 0.0);
    EXPECT_EQ(backend->BufferCount(), 0u);

    // Clips that come and go: each plays its own samples, and the buffer of one that went while
    // no voice held it goes at the next play.
    engine::VoiceId voice = backend->CreateVoice();
    // Keeps the last clip alive until the voice has moved on to the next one.
    AudioClipRef previous;
    for (double frequency : {TONE, 2 * TONE, 3 * TONE}) {
        SCOPED_TRACE("clip at " + std::to_string(frequency) + " Hz");
        AudioClipRef clip = Tone(0.5, frequency);
        backend->Play(voice, clip, Settings(1.0f, 1.0f));
        previous.reset();  // let go of the clip before, which the voice let go of just now
        // One buffer for the clip now playing and at most one for the clip just released; a third
        // would mean that old buffers pile up.
        EXPECT_LE(backend->BufferCount(), 2u);
        EXPECT_NEAR(Signal::Frequency(Listen(0.1).left), frequency, frequency * 0.002);
        previous = std::move(clip);
    }
    // Playing no clip leaves the voice idle, and it also lets go of the last clip, so the buffer
    // can go below.
    backend->Play(voice, nullptr, Settings(1.0f, 1.0f));
    EXPECT_FALSE(backend->IsPlaying(voice));
    previous.reset();
    backend->DestroyVoice(voice);
    EXPECT_EQ(backend->BufferCount(), 0u);
}

TEST(OpenAlLoopback, MisuseIsRefused) {
    EXPECT_THROW(OpenAlAudioBackend::OpenLoopback(0), std::invalid_argument);
    auto backend = OpenAlAudioBackend::OpenLoopback(MIX_RATE);
    ASSERT_NE(backend, nullptr);
    EXPECT_THROW(backend->RenderSamples(nullptr, 16), std::invalid_argument);
    EXPECT_THROW(backend->RenderSamples(nullptr, -1), std::invalid_argument);
    // With no frames to write, null is accepted; an exception here would fail the test.
    backend->RenderSamples(nullptr, 0);
}

// Runs in a fresh child process: OpenAL reads ALSOFT_DRIVERS once, on its first call.
[[noreturn]] void PlayWithNoSoundDriver() {
    ::setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
    int failures = 0;
    // Failures are printed and counted rather than asserted, because the parent process judges the
    // child by its exit code.
    auto check = [&failures](bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    };
    auto warnings = [] {
        auto lines = engine::Log::Lines();
        return std::count_if(lines.begin(), lines.end(),
                             [](const engine::LogLine& line) { return line.level == engine::LogLevel::Warning; });
    };
    {
        // The inner block matters: std::exit does not destroy local objects, so the engine and
        // backend have to end before it is called. The log is cleared after the engine starts,
        // which keeps start-up lines out of the counts.
        engine::Engine engine{TestConfig()};
        engine::Log::Clear();
        std::unique_ptr<engine::AudioBackend> backend = OpenAlAudioBackend::OpenDefaultDevice();
        check(backend != nullptr, "a backend");
        // A missing device yields another kind of AudioBackend, not null, so callers need no
        // special case.
        check(dynamic_cast<OpenAlAudioBackend*>(backend.get()) == nullptr, "the silent backend");
        check(warnings() == 1, "one warning");
        check(engine::Log::Count("no sound device") == 1, "the warning names the missing device");
        check(engine::Log::Count("the game runs silent") == 1, "the warning says the game goes on");

        engine.SetAudioBackend(std::move(backend));
        auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetClip(Tone(0.5));
        source->Play();
        // Two runs of 0.3 s fall on either side of the clip's 0.5 s end.
        engine.RunSeconds(0.3);
        check(source->IsPlaying(), "the cue plays silently");
        check(std::abs(source->Time() - 0.3f) < 0.02f, "its time goes on");
        engine.RunSeconds(0.3);
        check(!source->IsPlaying(), "and ends with the clip");
        check(warnings() == 1, "still one warning");
    }
    std::exit(failures == 0 ? 0 : 1);
}

// The same with OpenAL's own silent driver, which plays in real time like a sound card.
[[noreturn]] void PlayOnTheNullDriver() {
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (ok) return;
        std::fprintf(stderr, "failed: %s\n", what);
        ++failures;
    };
    {
        engine::Log::Clear();
        std::unique_ptr<engine::AudioBackend> backend = OpenAlAudioBackend::OpenDefaultDevice();
        auto* openAl = dynamic_cast<OpenAlAudioBackend*>(backend.get());
        check(openAl != nullptr && !openAl->IsLoopback(), "an OpenAL backend on the device");
        check(engine::Log::Lines().empty(), "no warning");
        // If the cast failed, that is already counted; skipping the rest avoids using a null
        // pointer.
        if (openAl) {
            float samples[2] = {};
            bool refused = false;
            try {
                openAl->RenderSamples(samples, 1);
            } catch (const std::logic_error&) {
                refused = true;
            }
            check(refused, "only a loopback device renders samples");
            engine::VoiceId voice = backend->CreateVoice();
            backend->Play(voice, Tone(0.1), Settings(1.0f, 1.0f));
            check(backend->IsPlaying(voice), "the cue plays");
            // The device mixes on its own clock; give it ample time to reach the clip's end.
            for (int i = 0; i < 200 && backend->IsPlaying(voice); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The wait is at most 200 times 10 ms, two seconds for a tenth of a second of sound,
            // so a voice that does not end fails here instead of hanging the test.
            check(!backend->IsPlaying(voice), "and ends with the clip");
        }
    }
    std::exit(failures == 0 ? 0 : 1);
}

TEST(OpenAlDefaultDeviceDeathTest, WithNoSoundDeviceTheGameRunsSilentAfterOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where OpenAL has not started
    EXPECT_EXIT(PlayWithNoSoundDriver(), ::testing::ExitedWithCode(0), "");
}

TEST(OpenAlDefaultDeviceDeathTest, AWorkingDeviceGivesTheOpenAlBackend) {
    // Set again because googletest restores its flags after each test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayOnTheNullDriver(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
