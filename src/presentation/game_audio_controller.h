#pragma once
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

// Where gameplay events become sounds and vibrations. Every cue checks the player's settings; the
// cues that come in bursts (coins, pops, short vibrations) let one through per 0.07 s of game time.
class GameAudioController : public engine::Component {
public:
    static constexpr float COOLDOWN = 0.07f;
    static constexpr float HORN_DELAY = 0.1f;

    static GameAudioController* instance;
    static float lastVibrationTime;
    static float lastCoinCollectedSound;
    static float lastBounceSpawnSound;
    static float lastBounceHideSound;

    // Sound is on while the stored volume is not 0.
    static bool SoundEnabled();

    static void PlayButtonAudio();
    static void PlayFinishAudio();
    static void PlayObstacleHitAudio();
    static void PlayDrivingAwayAudio();
    static void PlayFinalCoinCollect(float pitch);
    static void PlayBounceSpawn(float pitch);
    static void PlayBounceHide(float pitch);
    // The obstacle thud at once and the short horn 0.1 s later.
    static void PlayHornShortAudio();
    static void PlayHornLongAudio();
    static void VibrateShort();
    static void VibrateLevelFinish();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void PlayWhenSoundOn(const engine::AudioClipRef& clip, float pitch = 1.0f);
    static void PlayThrottled(const engine::AudioClipRef& clip, float pitch, float& lastPlayed);
    static void PlayHornLater(const engine::AudioClipRef& clip);
};
