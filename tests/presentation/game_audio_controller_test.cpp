/*
 * Checks the game's sound and vibration cues through the static calls of GameAudioController. The
 * fixture starts the controller on silent, named clips and installs a recording vibrator; the
 * tests then fire cues, step simulated time and compare the sources still playing on the host
 * object and the recorded milliseconds. Time moves only when a test runs frames, so two cues
 * without a frame between them happen at the same moment, which the cooldown tests rely on.
 */
#include "presentation/game_audio_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/audio_controller.h"
#include "core/audio_settings.h"
#include "core/prefs_settings.h"
#include "core/tween.h"
#include "core/vibration.h"
#include "engine/audio/audio_source.h"
#include "engine/platform/content.h"
#include "engine/scene/engine.h"
#include "test_support.h"

using Velnora::AudioController;
using Velnora::Key;
using Velnora::PrefsSettings;

namespace {

// Lets the test see every vibration as a phone would receive it.
class RecordingVibrator : public Velnora::Vibrator {
public:
    // Keeps a reference to the caller's vector, so the vector must outlive every call to this
    // vibrator.
    explicit RecordingVibrator(std::vector<std::int64_t>& calls) : calls_(calls) {}
    bool IsOnMobile() const override { return true; }
    void Vibrate(std::int64_t milliseconds) override { calls_.push_back(milliseconds); }

private:
    std::vector<std::int64_t>& calls_;
};

// The name is the key by which Plays finds a clip. A test that runs for more than two seconds
// after a cue no longer sees it.
engine::AudioClipRef Clip(const std::string& name) {
    // Two seconds of silence: every play in a test keeps its source busy, so sources count plays.
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(2000), 1, 1000);
}

class GameAudioControllerTest : public ::testing::Test {
protected:
    GameAudioControllerTest() {
        prefs = PrefsSettings::FromContent(
            engine::ContentNode::LoadFile(std::string(LOTBREAK_TEST_CONTENT_DIR) + "/settings.json", "settings.json"));
        prefs->Init();
        auto& sounds = settings.sounds;
        // Every cue gets a clip with a different name, so a wrong cue cannot be mistaken for the
        // right one.
        for (auto [field, name] : {std::pair{&sounds.buttonSound, "button"},
                                   {&sounds.finishAudioClip, "finish"},
                                   {&sounds.obstacleHitAudioClip, "hit"},
                                   {&sounds.drivingAwayAudioClip, "away"},
                                   {&sounds.finalCoinCollectClip, "coin"},
                                   {&sounds.bounceSpawnAudioClip, "spawn"},
                                   {&sounds.bounceHideAudioClip, "hide"},
                                   {&sounds.hornShort, "hornShort"},
                                   {&sounds.hornLong, "hornLong"}})
            *field = Clip(name);
        settings.music.gameMusic = Clip("music");
        // The short vibration lasts 30 ms and the one at the end of a level 250 ms, so the
        // recorded number tells which was asked for.
        settings.vibrations = {30, 250};
        host = engine::GameObject::Create("Initialiser");
        host->AddComponent<Velnora::Tween>()->Init(50, 10, 10, false);
        // The audio controller needs the settings filled and the host created, and it must be
        // ready before GameAudioController starts the music.
        controller.Init(&settings, host);
        Velnora::Vibration::SetVibrator(std::make_unique<RecordingVibrator>(vibrations));
        engine::GameObject::Create("Audio")->AddComponent<GameAudioController>();
        engine.RunFrames(10);  // past the first cooldown window after start
    }

    // Pitches of the plays of one clip, in play order of the sources.
    std::vector<float> Plays(const std::string& clip) const {
        // Looks through the host's components for sources and skips those without a clip, with
        // another clip, or already finished.
        std::vector<float> pitches;
        for (const auto& component : host->Components())
            if (auto* source = dynamic_cast<engine::AudioSource*>(component.get()))
                if (source->Clip() && source->Clip()->Name() == clip && source->IsPlaying())
                    pitches.push_back(source->Pitch());
        return pitches;
    }

    engine::Engine engine{TestConfig()};
    std::unique_ptr<PrefsSettings> prefs;
    Velnora::AudioSettings settings;
    AudioController controller;
    engine::GameObject* host = nullptr;
    std::vector<std::int64_t> vibrations;
};

TEST_F(GameAudioControllerTest, StartsTheMusicAndAppliesTheStoredVolume) {
    EXPECT_EQ(Plays("music").size(), 1u);
    EXPECT_FLOAT_EQ(AudioController::GetVolume(), PrefsSettings::GetFloat(Key::Volume));
}

TEST_F(GameAudioControllerTest, BurstsLetOneCuePerCooldownThroughEachOnItsOwnClock) {
    // Twenty coins within 0.2 s (one each 0.0105 s), and a pop with each.
    for (int i = 0; i < 20; ++i) {
        // The pitch grows by 0.025 with each call and so tells which of the twenty got through.
        GameAudioController::PlayFinalCoinCollect(0.75f + 0.025f * static_cast<float>(i));
        GameAudioController::PlayBounceSpawn(1.0f);
        engine.RunFrame(0.0105);
    }
    std::vector<float> coins = Plays("coin");
    // Six steps make 0.063 s, still inside the cooldown, and seven make 0.0735 s, just past it. So
    // calls 0, 7 and 14 sound, and call 21 would be the next.
    ASSERT_EQ(coins.size(), 3u);  // at 0, 0.0735 and 0.147 s
    EXPECT_FLOAT_EQ(coins[0], 0.75f);
    EXPECT_FLOAT_EQ(coins[1], 0.75f + 0.025f * 7);
    EXPECT_FLOAT_EQ(coins[2], 0.75f + 0.025f * 14);
    // The coin cue is called first in each round, so with one shared clock it would use up every
    // window and no pop would be heard.
    EXPECT_EQ(Plays("spawn").size(), 3u);
}

TEST_F(GameAudioControllerTest, SilentWithVolumeZeroButStillVibrates) {
    AudioController::SetVolume(0.0f);
    EXPECT_FALSE(GameAudioController::SoundEnabled());
    GameAudioController::PlayButtonAudio();
    GameAudioController::PlayFinishAudio();
    GameAudioController::PlayFinalCoinCollect(1.0f);
    GameAudioController::PlayHornShortAudio();
    GameAudioController::VibrateShort();
    GameAudioController::VibrateLevelFinish();
    // Twenty frames are about 0.33 s, enough for the delayed part of the short horn to have shown
    // up.
    engine.RunFrames(20);
    for (const char* clip : {"button", "finish", "coin", "hit", "hornShort"}) EXPECT_TRUE(Plays(clip).empty()) << clip;
    // Both vibrations were asked for at the same moment, so the short one's cooldown does not hold
    // back the one for the level's end.
    EXPECT_EQ(vibrations, (std::vector<std::int64_t>{30, 250}));
}

TEST_F(GameAudioControllerTest, VibrationOffStillMovesTheShortVibrationClock) {
    AudioController::SetVibrationState(false);
    // This call makes no vibration but still starts the cooldown, which is why the next one is
    // dropped although vibration is on again.
    GameAudioController::VibrateShort();
    AudioController::SetVibrationState(true);
    GameAudioController::VibrateShort();  // same moment: inside the cooldown
    EXPECT_TRUE(vibrations.empty());
    // Five frames are about 0.083 s, which is past the cooldown.
    engine.RunFrames(5);
    GameAudioController::VibrateShort();
    EXPECT_EQ(vibrations, (std::vector<std::int64_t>{30}));
}

TEST_F(GameAudioControllerTest, ShortHornIsAThudNowAndAHonkATenthLaterEvenIfSoundGoesOff) {
    GameAudioController::PlayHornShortAudio();
    EXPECT_EQ(Plays("hit").size(), 1u);
    EXPECT_TRUE(Plays("hornShort").empty());
    // The volume goes to zero after the call but before the honk is due. The honk still plays
    // because sound was on when it was asked for.
    AudioController::SetVolume(0.0f);
    engine.RunFrames(5);  // 0.083 s
    EXPECT_TRUE(Plays("hornShort").empty());
    engine.RunFrames(2);  // 0.117 s
    EXPECT_EQ(Plays("hornShort").size(), 1u);
}

}  // namespace
