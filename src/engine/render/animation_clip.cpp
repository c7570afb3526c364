/*
 * Builds keyframe clips from content data and samples their tracks. FromContent checks the keys as
 * it reads them, so that Evaluate can rely on their being sorted by time. The track's property
 * steers both: it decides how a key's value is parsed and whether sampling blends between keys or
 * steps.
 */
#include "engine/render/animation_clip.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/platform/content.h"

namespace engine {
namespace {

constexpr std::array<std::pair<const char*, AnimatedProperty>, 4> PROPERTY_NAMES{{
    {"position", AnimatedProperty::LocalPosition},
    {"rotation", AnimatedProperty::LocalRotation},
    {"scale", AnimatedProperty::LocalScale},
    {"active", AnimatedProperty::Active},
}};

AnimatedProperty ReadProperty(const ContentNode& track) {
    std::string name = track.Get<std::string>("property");
    for (const auto& [text, property] : PROPERTY_NAMES)
        if (name == text) return property;
    track.Fail("property", "must be one of \"position\", \"rotation\", \"scale\", \"active\"");
}

glm::vec3 ReadValue(const ContentNode& key, AnimatedProperty property) {
    ContentNode value = key.Child("value");
    // The flag fills all three components, so x is 1 or 0.
    if (property == AnimatedProperty::Active) return glm::vec3(value.As<bool>() ? 1.0f : 0.0f);
    const auto items = value.IsArray() ? value.Items() : std::vector<ContentNode>{};
    if (items.size() != 3) value.Fail("must be an array of 3 numbers [x, y, z]");
    return {items[0].As<float>(), items[1].As<float>(), items[2].As<float>()};
}

}  // namespace

glm::vec3 AnimationTrack::Evaluate(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it exists since time > the first key's.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const AnimationKey& key) { return t < key.time; });
    // Of several keys at one time this is the last, so the value jumps there. next->time is later
    // than `time`, which keeps the divisor below above zero.
    const AnimationKey& before = *(next - 1);
    if (property == AnimatedProperty::Active) return before.value;
    // Keys of 0 at 0 s and 90 at 0.6 s, read at 0.15 s, give t = 0.25 and a value of 22.5.
    float t = (time - before.time) / (next->time - before.time);
    return before.value + (next->value - before.value) * t;
}

AnimationClip AnimationClip::FromContent(const ContentNode& node) {
    AnimationClip clip;
    clip.name = node.Get<std::string>("name");
    clip.loop = node.Get<bool>("loop", false);
    float lastKey = 0.0f;
    for (const ContentNode& trackNode : node.Items("tracks")) {
        AnimationTrack track;
        track.path = trackNode.Get<std::string>("path", "");
        track.property = ReadProperty(trackNode);
        auto keyNodes = trackNode.Items("keys");
        if (keyNodes.empty()) trackNode.Fail("keys", "must hold at least one key");
        for (const ContentNode& keyNode : keyNodes) {
            float time = keyNode.Get<float>("time");
            if (time < 0.0f) keyNode.Fail("time", "must be 0 or more");
            // Equal times pass and make a sudden change; an earlier time would break the binary
            // search in Evaluate.
            if (!track.keys.empty() && time < track.keys.back().time)
                keyNode.Fail("time", "must not be earlier than the key before");
            track.keys.push_back({time, ReadValue(keyNode, track.property)});
        }
        lastKey = std::max(lastKey, track.keys.back().time);
        clip.tracks.push_back(std::move(track));
    }
    // With a last key at 0.6, a duration of 1.0 holds the end values for another 0.4 s, and 0.5 is
    // refused.
    clip.duration = node.Get<float>("duration", lastKey);
    if (clip.duration < lastKey) node.Fail("duration", "is shorter than the clip's last key");
    // A single key at 0 with no duration given yields 0, which leaves a loop nothing to wrap
    // around.
    if (clip.loop && clip.duration <= 0.0f) node.Fail("duration", "must be above 0 for a looping clip");
    return clip;
}

}  // namespace engine
