/*
 * Turns the parsed audio settings content into an AudioSettings asset. Tables of content keys and
 * member pointers drive the clip reading, so music and sounds share one loop, while the vibration
 * lengths pass a range check. A bad field ends the load instead of giving a half-filled asset.
 */
#include "core/audio_settings.h"

#include "engine/audio/audio_synth.h"
#include "engine/platform/content.h"

namespace Velnora {
namespace {

// A clip added to Sounds is filled from content only once it has a row here.
constexpr std::pair<std::string_view, engine::AudioClipRef Sounds::*> SOUND_FIELDS[] = {
    {"buttonSound", &Sounds::buttonSound},
    {"finishAudioClip", &Sounds::finishAudioClip},
    {"obstacleHitAudioClip", &Sounds::obstacleHitAudioClip},
    {"drivingAwayAudioClip", &Sounds::drivingAwayAudioClip},
    {"finalCoinCollectClip", &Sounds::finalCoinCollectClip},
    {"bounceSpawnAudioClip", &Sounds::bounceSpawnAudioClip},
    {"bounceHideAudioClip", &Sounds::bounceHideAudioClip},
    {"hornShort", &Sounds::hornShort},
    {"hornLong", &Sounds::hornLong},
};

// Every clip field of a record: a sound description, or null for none.
template <class Record, class Fields>
void ReadClips(const engine::ContentNode& node, Record& record, const Fields& fields) {
    for (auto [name, field] : fields) {
        engine::ContentNode description = node.Child(name);
        // A null description leaves the member as it was default-made; the content key is also
        // handed to the synthesiser.
        if (!description.IsNull()) record.*field = engine::AudioSynth::FromContent(description, std::string(name));
    }
}

std::int32_t ReadVibration(const engine::ContentNode& node, std::string_view key) {
    std::int32_t milliseconds = node.Get<int>(key);
    // Both ends pass: 0 and 10000 are accepted, -1 and 10001 fail.
    if (milliseconds < 0 || milliseconds > AudioSettings::MAX_VIBRATION_MS)
        node.Fail(key, "must be from 0 to " + std::to_string(AudioSettings::MAX_VIBRATION_MS) + " milliseconds");
    return milliseconds;
}

}  // namespace

std::shared_ptr<AudioSettings> AudioSettings::FromContent(const engine::ContentNode& content) {
    auto settings = std::make_shared<AudioSettings>();
    ReadClips(content.Child("music"), settings->music, MUSIC_FIELDS);
    ReadClips(content.Child("sounds"), settings->sounds, SOUND_FIELDS);
    engine::ContentNode vibrations = content.Child("vibrations");
    settings->vibrations.shortVibration = ReadVibration(vibrations, "shortVibration");
    settings->vibrations.longVibration = ReadVibration(vibrations, "longVibration");
    return settings;
}

}  // namespace Velnora
