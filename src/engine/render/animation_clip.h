#pragma once
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace engine {

class ContentNode;

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale, Active };

struct AnimationKey {
    float time;
    glm::vec3 value;  // rotation: Euler degrees; active: x is 1 or 0
};

// The keys of one property of one object: the animated object itself (empty path) or a
// descendant ("Body" or "Body/Arm"). Values run linearly between keys and hold before the first
// and after the last; the active flag steps at each key.
struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    std::vector<AnimationKey> keys;  // by time

    glm::vec3 Evaluate(float time) const;
};

// A small keyframed animation, played by an Animator.
//
// Content form:
//   { "name": "Has Fallen", "duration": 0.6, "loop": false,
//     "tracks": [
//       { "path": "Sign", "property": "rotation",
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.6, "value": [90, 0, 0] } ] },
//       { "path": "Sign/Light", "property": "active",
//         "keys": [ { "time": 0, "value": true }, { "time": 0.3, "value": false } ] } ] }
// "property" is "position", "rotation", "scale" or "active"; "path" (default: the object itself),
// "duration" (default: the last key's time) and "loop" (default false) may be left out.
struct AnimationClip {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Throws ContentError naming the file and the field.
    static AnimationClip FromContent(const ContentNode& node);
};

}  // namespace engine
