/*
 * Turns static cue calls into sounds and vibrations, each checked against the player's settings
 * when called. Plain cues play at once, burst cues go through a cooldown with a timestamp of their
 * own, and horns are delayed by a tween. The scene component itself only starts the music and
 * applies the stored volume; the cue methods do not use the instance.
 */
#include "presentation/game_audio_controller.h"

#include "core/audio_controller.h"
#include "core/prefs_settings.h"
#include "core/tween.h"
#include "core/vibration.h"
#include "engine/base/statics.h"
#include "engine/scene/time.h"

using Velnora::AudioController;
using Velnora::Key;
using Velnora::PrefsSettings;

GameAudioController* GameAudioController::instance = nullptr;
float GameAudioController::lastVibrationTime = 0.0f;
float GameAudioController::lastCoinCollectedSound = 0.0f;
float GameAudioController::lastBounceSpawnSound = 0.0f;
float GameAudioController::lastBounceHideSound = 0.0f;

// The timestamps are reset along with the instance. If game time began again at 0 with an old
// timestamp kept, the difference would be negative and the cue would stay silent until the clock
// caught up.
static engine::StaticReset resetGameAudio([] {
    GameAudioController::instance = nullptr;
    GameAudioController::lastVibrationTime = 0.0f;
    GameAudioController::lastCoinCollectedSound = 0.0f;
    GameAudioController::lastBounceSpawnSound = 0.0f;
    GameAudioController::lastBounceHideSound = 0.0f;
});

namespace {
// Scaled time makes the cooldowns follow game time, so they stretch when the game is slowed.
float Now() { return static_cast<float>(engine::Time::ScaledTime()); }
}  // namespace

void GameAudioController::Awake() {
    instance = this;
    AudioController::PlayRandomMusic();
}

void GameAudioController::Start() { AudioController::SetVolume(PrefsSettings::GetFloat(Key::Volume)); }

void GameAudioController::OnDestroy() {
    // Another controller may have taken over in its Awake; destroying the older one must not clear
    // it.
    if (instance == this) instance = nullptr;
}

bool GameAudioController::SoundEnabled() { return PrefsSettings::GetFloat(Key::Volume) != 0.0f; }

void GameAudioController::PlayWhenSoundOn(const engine::AudioClipRef& clip, float pitch) {
    if (SoundEnabled()) AudioController::PlaySound(clip, 1.0f, pitch);
}

// The caller passes the cue's own timestamp, so coins do not silence pops.
void GameAudioController::PlayThrottled(const engine::AudioClipRef& clip, float pitch, float& lastPlayed) {
    if (!SoundEnabled()) return;
    float now = Now();
    if (now - lastPlayed < COOLDOWN) return;
    // Only a sound that plays moves the timestamp, so dropped calls do not prolong the silence.
    // After a play at 1.00 s, one at 1.05 is dropped and one at 1.08 is heard.
    lastPlayed = now;
    AudioController::PlaySound(clip, 1.0f, pitch);
}

void GameAudioController::PlayHornLater(const engine::AudioClipRef& clip) {
    if (!SoundEnabled()) return;
    // The delayed play does not ask again: a horn already on its way is heard.
    Velnora::Tween::DelayedCall(HORN_DELAY, [clip] { AudioController::PlaySound(clip, 1.0f, 1.0f); });
}

void GameAudioController::PlayButtonAudio() { PlayWhenSoundOn(AudioController::Sounds().buttonSound); }
void GameAudioController::PlayFinishAudio() { PlayWhenSoundOn(AudioController::Sounds().finishAudioClip); }
void GameAudioController::PlayObstacleHitAudio() { PlayWhenSoundOn(AudioController::Sounds().obstacleHitAudioClip); }
void GameAudioController::PlayDrivingAwayAudio() { PlayWhenSoundOn(AudioController::Sounds().drivingAwayAudioClip); }

void GameAudioController::PlayFinalCoinCollect(float pitch) {
    PlayThrottled(AudioController::Sounds().finalCoinCollectClip, pitch, lastCoinCollectedSound);
}

void GameAudioController::PlayBounceSpawn(float pitch) {
    PlayThrottled(AudioController::Sounds().bounceSpawnAudioClip, pitch, lastBounceSpawnSound);
}

void GameAudioController::PlayBounceHide(float pitch) {
    PlayThrottled(AudioController::Sounds().bounceHideAudioClip, pitch, lastBounceHideSound);
}

void GameAudioController::PlayHornShortAudio() {
    PlayHornLater(AudioController::Sounds().hornShort);
    PlayObstacleHitAudio();
}

void GameAudioController::PlayHornLongAudio() { PlayHornLater(AudioController::Sounds().hornLong); }

void GameAudioController::VibrateShort() {
    float now = Now();
    if (now - lastVibrationTime < COOLDOWN) return;
    // The cooldown is counted before the setting is read, so it runs the same with vibration
    // switched off.
    lastVibrationTime = now;
    if (AudioController::IsVibrationEnabled())
        Velnora::Vibration::Vibrate(AudioController::Vibrations().shortVibration);
}

// Has no cooldown and leaves the short vibration's timestamp alone, so a recent short one cannot
// suppress it.
void GameAudioController::VibrateLevelFinish() {
    if (AudioController::IsVibrationEnabled()) Velnora::Vibration::Vibrate(AudioController::Vibrations().longVibration);
}
