#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "core/data_asset.h"
#include "engine/audio/audio_clip.h"

namespace engine {
class ContentNode;
}

namespace Velnora {

struct Music {
    engine::AudioClipRef gameMusic;
};
// The clip fields of Music, named as in content, in declaration order: the pool the random music
// is drawn from.
inline constexpr std::array<std::pair<std::string_view, engine::AudioClipRef Music::*>, 1> MUSIC_FIELDS = {{
    {"gameMusic", &Music::gameMusic},
}};

// The game's sound effects; the game audio cues say which one plays when.
struct Sounds {
    engine::AudioClipRef buttonSound;
    engine::AudioClipRef finishAudioClip;
    engine::AudioClipRef obstacleHitAudioClip;
    engine::AudioClipRef drivingAwayAudioClip;
    engine::AudioClipRef finalCoinCollectClip;
    engine::AudioClipRef bounceSpawnAudioClip;
    engine::AudioClipRef bounceHideAudioClip;
    engine::AudioClipRef hornShort;
    engine::AudioClipRef hornLong;
};

// Vibration lengths in milliseconds.
struct Vibrations {
    std::int32_t shortVibration = 0;
    std::int32_t longVibration = 0;
};

// The game's music, sounds and vibration lengths. Every clip is synthesised from its description
// in content/audio_settings.json when the asset loads:
//   {"kind": "AudioSettings",
//    "music": {"gameMusic": <sound>},
//    "sounds": {"buttonSound": <sound>, ... every field of Sounds},
//    "vibrations": {"shortVibration": 30, "longVibration": 250}}
// where <sound> is a description for engine::AudioSynth, or null for no clip.
class AudioSettings : public DataAsset {
public:
    static constexpr std::int32_t MAX_VIBRATION_MS = 10000;

    Velnora::Music music;
    Velnora::Sounds sounds;
    Velnora::Vibrations vibrations;

    const Velnora::Music& Music() const { return music; }
    const Velnora::Sounds& Sounds() const { return sounds; }
    const Velnora::Vibrations& Vibrations() const { return vibrations; }

    // Throws engine::ContentError naming the file and the field.
    static std::shared_ptr<AudioSettings> FromContent(const engine::ContentNode& content);
};

}  // namespace Velnora
