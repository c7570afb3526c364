/*
 * Checks the audio controller, its settings asset, its init module and the vibration gate on a
 * bare engine, without a game session. GameRun stands for one start of the game, and most
 * controller tests call Init on the controller it holds. Playback goes through static calls to one
 * shared instance, so Init has to come before playing, and one run has to end before another can
 * take over. Engine time is moved on with RunSeconds, and results are read from the AudioSource
 * components on the target object.
 */
#include "core/audio_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/audio_controller_init_module.h"
#include "core/audio_settings.h"
#include "core/initialiser.h"
#include "core/prefs_settings.h"
#include "core/vibration.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/scene/engine.h"
#include "test_support.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioClipRef;
using engine::AudioSource;
using Velnora::AudioController;
using Velnora::AudioSettings;
using Velnora::Key;
using Velnora::PrefsSettings;

namespace {

const fs::path CONTENT = LOTBREAK_TEST_CONTENT_DIR;

AudioClipRef Silence(std::string name, double seconds) {
    constexpr int RATE = 1000;
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * RATE)), 1,
                                       RATE);
}

std::shared_ptr<AudioSettings> TestSettings() {
    auto settings = std::make_shared<AudioSettings>();
    settings->music.gameMusic = Silence("music", 2.0);
    settings->sounds.buttonSound = Silence("button", 1.0);
    settings->vibrations = {30, 250};
    return settings;
}

// One run of the game: an engine, the shipped settings asset made active, and the object the
// controller puts its sources on.
struct GameRun {
    // The engine is built first, in the initialiser list, because the prefs and the target object
    // are set up on top of it in the body.
    explicit GameRun(const fs::path& dataFolder = {}) : engine(Config(dataFolder)) {
        prefs = PrefsSettings::FromContent(engine::ContentNode::LoadFile(CONTENT / "settings.json", "settings.json"));
        prefs->Init();
        target = engine::GameObject::Create("Initialiser");
    }
    // Static, so it can run before any member exists. Without a folder the test configuration is
    // used as it stands; with one, prefs are made persistent there, which lets a second GameRun on
    // the same folder read what the first stored.
    static engine::EngineConfig Config(const fs::path& dataFolder) {
        auto config = TestConfig();
        if (!dataFolder.empty()) {
            config.dataFolder = dataFolder;
            config.persistentPrefs = true;
        }
        return config;
    }
    // Collects the sources in component order, which the tests rely on as creation order: index 0
    // is the source that the first play takes. The pointers are borrowed from the target object's
    // components.
    std::vector<AudioSource*> Sources() const {
        std::vector<AudioSource*> sources;
        for (const auto& component : target->Components())
            if (auto* source = dynamic_cast<AudioSource*>(component.get())) sources.push_back(source);
        return sources;
    }

    // Member order matters here. Destruction runs backwards, so the controller goes first, then
    // the settings it was given as a raw pointer, and the engine last.
    engine::Engine engine;
    std::unique_ptr<PrefsSettings> prefs;
    engine::GameObject* target;
    std::shared_ptr<AudioSettings> settings = TestSettings();
    AudioController controller;
};

TEST(AudioControllerTest, FourSourcesUpFrontThenOnlyAsManyAsPlayAtOnce) {
    GameRun run;
    run.controller.Init(run.settings.get(), run.target);
    EXPECT_EQ(AudioController::Instance(), &run.controller);
    ASSERT_EQ(run.Sources().size(), 4u);

    AudioController::PlayRandomMusic();
    for (int i = 0; i < 5; ++i) AudioController::PlaySound(AudioController::Sounds().buttonSound);
    std::vector<AudioSource*> sources = run.Sources();
    // The music holds one source and five overlapping sounds need five more, so two are added to
    // the initial four.
    ASSERT_EQ(sources.size(), 6u);
    EXPECT_EQ(sources[0]->Clip(), run.settings->music.gameMusic);
    EXPECT_TRUE(sources[0]->Loop());
    for (AudioSource* source : sources) EXPECT_TRUE(source->IsPlaying());
    for (std::size_t i = 1; i < sources.size(); ++i) EXPECT_FALSE(sources[i]->Loop());

    // Once the sounds are over the first idle source in creation order plays the next one.
    run.engine.RunSeconds(1.1);
    AudioController::PlaySound(run.settings->sounds.buttonSound, 1.0f, 1.25f);
    EXPECT_EQ(run.Sources().size(), 6u);
    EXPECT_TRUE(sources[1]->IsPlaying());
    EXPECT_EQ(sources[1]->Pitch(), 1.25f);
    EXPECT_FALSE(sources[2]->IsPlaying());
    EXPECT_TRUE(sources[0]->IsPlaying());  // the music loops on
}

TEST(AudioControllerTest, APlayScalesTheStoredVolumeAndSetVolumeReplacesIt) {
    GameRun run;
    // Stored before Init; the idle third source below shows that unused sources start from this
    // value as well.
    PrefsSettings::SetFloat(Key::Volume, 0.8f);
    run.controller.Init(run.settings.get(), run.target);
    std::vector<float> heard;
    AudioController::OnVolumeChanged().Add([&](float volume) { heard.push_back(volume); });

    AudioController::PlaySound(run.settings->sounds.buttonSound, 0.5f);
    AudioController::PlayMusic(run.settings->music.gameMusic, 0.25f);
    std::vector<AudioSource*> sources = run.Sources();
    // Sources are taken in order of play, so index 0 is the sound at 0.8 * 0.5 = 0.4 and index 1
    // the music at 0.8 * 0.25 = 0.2.
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.2f);
    EXPECT_FLOAT_EQ(sources[2]->Volume(), 0.8f);  // idle, at the stored volume

    // The stored volume is already 0.8, yet the call still overwrites the scaled volumes of both
    // sources and notifies the listener once.
    AudioController::SetVolume(0.8f);
    EXPECT_FLOAT_EQ(sources[0]->Volume(), 0.8f);
    EXPECT_FLOAT_EQ(sources[1]->Volume(), 0.8f);
    EXPECT_EQ(heard, std::vector<float>{0.8f});
}

TEST(AudioControllerTest, VolumeAndVibrationAreStoredAndSurviveARestart) {
    TempFolder data;
    {
        // The inner scope ends the first run before the restart below. That frees the shared
        // instance for the new controller, and leaves the data folder as the link between the two
        // runs.
        GameRun run(data.Path());
        run.controller.Init(run.settings.get(), run.target);
        EXPECT_FLOAT_EQ(AudioController::GetVolume(), 1.0f);  // the shipped defaults
        EXPECT_TRUE(AudioController::IsVibrationEnabled());
        std::vector<bool> heard;
        AudioController::OnVibrationChanged().Add([&](bool state) { heard.push_back(state); });

        AudioController::PlayRandomMusic();
        AudioController::PlaySound(run.settings->sounds.buttonSound);
        AudioController::PlaySound(run.settings->sounds.buttonSound, 0.5f);
        run.engine.RunSeconds(1.5);  // the sounds are over; their sources still follow the volume
        AudioController::SetVolume(0.0f);
        AudioController::SetVibrationState(false);
        std::vector<AudioSource*> sources = run.Sources();
        // These are the music, the full-volume sound and the half-volume one. The music keeps
        // playing at zero volume, so muting is not the same as stopping.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(sources[i]->Volume(), 0.0f) << "source " << i;
        EXPECT_TRUE(sources[0]->IsPlaying());
        EXPECT_FALSE(AudioController::IsVibrationEnabled());
        EXPECT_EQ(heard, std::vector<bool>{false});
    }
    GameRun restarted(data.Path());
    restarted.controller.Init(restarted.settings.get(), restarted.target);
    EXPECT_EQ(AudioController::GetVolume(), 0.0f);
    EXPECT_FALSE(AudioController::IsVibrationEnabled());
    // The stored zero must also apply to a source that starts playing after the restart, and the
    // music still runs, unheard.
    AudioController::PlayRandomMusic();
    AudioSource* music = restarted.Sources()[0];
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Volume(), 0.0f);
}

TEST(AudioControllerTest, ASecondInitIsRefusedAndChangesNothing) {
    GameRun run;
    run.controller.Init(run.settings.get(), run.target);
    engine::Log::Clear();
    auto other = TestSettings();
    // Values unlike the first controller's 30 and 250, so a replaced settings pointer would show
    // up as a 1 in the check below.
    other->vibrations = {1, 2};
    engine::GameObject* otherTarget = engine::GameObject::Create("other");
    AudioController second;
    second.Init(other.get(), otherTarget);

    EXPECT_EQ(engine::Log::Count("[Audio Controller]: Module already exists!"), 1);
    EXPECT_EQ(AudioController::Instance(), &run.controller);
    EXPECT_EQ(AudioController::Vibrations().shortVibration, 30);
    EXPECT_EQ(AudioController::Sounds().buttonSound, run.settings->sounds.buttonSound);
    // A refused Init must leave its own target untouched too, with no sources added.
    EXPECT_EQ(otherTarget->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(run.Sources().size(), 4u);
}

TEST(AudioControllerTest, MissingSettingsOrClipsAreLoggedAndPlayNothing) {
    ExpectErrorLines("[AudioController]: Audio Settings is NULL!");
    ExpectErrorLines("[AudioController]: Audio clip is null");
    GameRun run;
    engine::Log::Clear();
    run.controller.Init(nullptr, run.target);
    EXPECT_EQ(
        engine::Log::Count("[AudioController]: Audio Settings is NULL! Please assign audio settings scriptable on "
                           "Audio Controller script."),
        1);
    // A failed Init does not claim the shared instance, so the static play calls that follow find
    // no controller and add no source.
    EXPECT_EQ(AudioController::Instance(), nullptr);
    AudioController::PlayRandomMusic();
    AudioController::PlaySound(run.settings->sounds.buttonSound);
    EXPECT_TRUE(run.Sources().empty());

    // A clip field left empty in content: the music still takes a source, silently.
    AudioController controller;
    auto noMusic = TestSettings();
    noMusic->music.gameMusic = nullptr;
    // The same target can be used again, since the failed Init above left the instance free and
    // put nothing on the object.
    controller.Init(noMusic.get(), run.target);
    engine::Log::Clear();
    AudioController::PlayRandomMusic();
    AudioController::PlaySound(nullptr);
    // One line comes from the music with its empty field and one from the null sound.
    EXPECT_EQ(engine::Log::Count("[AudioController]: Audio clip is null"), 2);
    for (AudioSource* source : run.Sources()) EXPECT_FALSE(source->IsPlaying());
}

// The controller under test is the one the module makes; the one inside GameRun is left
// uninitialised. Leaving the inner scope destroys the module, and the instance must be null
// afterwards.
TEST(AudioControllerTest, TheInitModuleOwnsTheControllerAndStartsMusicWhenAsked) {
    for (bool playRandomMusic : {true, false}) {
        SCOPED_TRACE(playRandomMusic);
        GameRun run;
        auto* initialiser = run.target->AddComponent<Velnora::Initialiser>();
        {
            Velnora::AudioControllerInitModule module;
            EXPECT_EQ(module.moduleName, "Audio Controller");
            module.audioSettings = run.settings;
            module.playRandomMusic = playRandomMusic;
            module.CreateComponent(*initialiser);
            module.CreateComponent(*initialiser);  // a second run keeps the first controller and its sources
            ASSERT_NE(AudioController::Instance(), nullptr);
            std::vector<AudioSource*> sources = run.Sources();
            EXPECT_EQ(sources.size(), 4u);
            int playing = static_cast<int>(
                std::count_if(sources.begin(), sources.end(), [](AudioSource* source) { return source->IsPlaying(); }));
            // The second CreateComponent makes no new controller but does start the music again,
            // so two of the four sources play when music is asked for.
            EXPECT_EQ(playing, playRandomMusic ? 2 : 0);  // each PlayRandomMusic adds a music source
        }
        EXPECT_EQ(AudioController::Instance(), nullptr);
    }
}

// Each shipped clip must be present, audible and free of samples at full scale. The peak is the
// largest absolute sample, so a silent clip fails the lower limit of 0.1 and an overdriven one the
// upper limit of 1.0.
TEST(AudioSettingsTest, TheShippedSoundsAreSynthesisedWithinRange) {
    auto settings = AudioSettings::FromContent(
        engine::ContentNode::LoadFile(CONTENT / "audio_settings.json", "audio_settings.json"));
    const Velnora::Sounds& s = settings->Sounds();
    for (const AudioClipRef& clip :
         {settings->Music().gameMusic, s.buttonSound, s.finishAudioClip, s.obstacleHitAudioClip, s.drivingAwayAudioClip,
          s.finalCoinCollectClip, s.bounceSpawnAudioClip, s.bounceHideAudioClip, s.hornShort, s.hornLong}) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        float peak = 0.0f;
        for (float sample : clip->Samples()) peak = std::max(peak, std::abs(sample));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LT(peak, 1.0f);  // nothing clips
        EXPECT_LE(clip->Length(), 8.0f);
    }
    EXPECT_FLOAT_EQ(settings->Music().gameMusic->Length(), 8.0f);
    EXPECT_EQ(settings->Vibrations().shortVibration, 30);
    EXPECT_EQ(settings->Vibrations().longVibration, 250);
}

TEST(AudioSettingsTest, BadContentNamesTheFileAndTheField) {
    const std::string sound = R"({"duration": 0.1, "layers": [{"wave": "sine", "frequency": 440}]})";
    // The object is left open on purpose and lacks hornLong. A case closes it either with a bare
    // brace, which makes the missing key the error, or by adding hornLong first. A null clip is
    // accepted; an absent key is not.
    const std::string sounds =
        R"({"buttonSound": )" + sound + R"(, "finishAudioClip": null, "obstacleHitAudioClip": null,
        "drivingAwayAudioClip": null, "finalCoinCollectClip": null, "bounceSpawnAudioClip": null,
        "bounceHideAudioClip": null, "hornShort": null)";
    struct Case {
        std::string music, sounds, vibrations, field;
    };
    // Each case breaks one field and expects its full path from the section name down, with an
    // index for list entries, as in layers[0].
    for (const Case& c : {
             Case{R"({"gameMusic": null})", sounds + "}", R"({"shortVibration": 30, "longVibration": 250})",
                  "sounds.hornLong"},
             Case{R"({"gameMusic": {"duration": 1, "layers": [{"wave": "hum"}]}})", sounds + R"(, "hornLong": null})",
                  R"({"shortVibration": 30, "longVibration": 250})", "music.gameMusic.layers[0].wave"},
             Case{R"({"gameMusic": null})", sounds + R"(, "hornLong": null})",
                  R"({"shortVibration": -1, "longVibration": 250})", "vibrations.shortVibration"},
         }) {
        SCOPED_TRACE(c.field);
        std::string text = R"({"kind": "AudioSettings", "music": )" + c.music + R"(, "sounds": )" + c.sounds +
                           R"(, "vibrations": )" + c.vibrations + "}";
        try {
            AudioSettings::FromContent(engine::ContentNode::Parse(text, "audio.json"));
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "audio.json");
            EXPECT_EQ(error.Field(), c.field) << error.what();
        }
    }
}

// A platform vibrator that writes down what it is asked.
class RecordingVibrator final : public Velnora::Vibrator {
public:
    // The list is held by reference and belongs to the test, so it has to outlive the vibrator.
    RecordingVibrator(bool onMobile, std::vector<std::int64_t>& calls) : onMobile_(onMobile), calls_(calls) {}
    bool IsOnMobile() const override { return onMobile_; }
    void Vibrate(std::int64_t milliseconds) override { calls_.push_back(milliseconds); }

private:
    bool onMobile_;
    std::vector<std::int64_t>& calls_;
};

TEST(AudioControllerVibrationTest, OnlyAPhoneVibrates) {
    engine::Engine engine(TestConfig());
    EXPECT_FALSE(Velnora::Vibration::IsOnMobile());  // this desktop build
    // With no vibrator set, the call must simply return.
    Velnora::Vibration::Vibrate(30);                 // and nothing to call

    for (bool onMobile : {false, true}) {
        SCOPED_TRACE(onMobile);
        std::vector<std::int64_t> calls;
        Velnora::Vibration::SetVibrator(std::make_unique<RecordingVibrator>(onMobile, calls));
        EXPECT_EQ(Velnora::Vibration::IsOnMobile(), onMobile);
        Velnora::Vibration::Vibrate(250);
        // The request for 250 reaches the vibrator only when it says it is on a phone; otherwise
        // the list stays empty.
        EXPECT_EQ(calls, onMobile ? std::vector<std::int64_t>{250} : std::vector<std::int64_t>{});
        // Removes the vibrator before the list it refers to goes out of scope, and keeps it from
        // leaking into other tests.
        Velnora::Vibration::SetVibrator(nullptr);
    }
}

}  // namespace
