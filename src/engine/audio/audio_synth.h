#pragma once
#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

class ContentNode;

// Makes the game's sounds from small descriptions in content, so no recorded audio ships. A
// description mixes layers into one mono clip:
//
//   {"duration": 0.4,            seconds, the clip's length
//    "sampleRate": 44100,        optional
//    "volume": 0.9,              optional gain of the mix, 0..1 (default 1)
//    "layers": [
//      {"wave": "sine",          sine, square, triangle, saw or noise
//       "frequency": 880,        Hz; for noise the cut-off of a low-pass filter (absent: white noise)
//       "frequencyEnd": 440,     optional: glides there (exponentially) over the layer's duration
//       "volume": 0.5,           optional, 0..1 (default 1)
//       "start": 0.05,           optional, seconds into the clip (default 0)
//       "duration": 0.2,         optional (default: to the clip's end)
//       "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.6, "release": 0.05}},
//      {"wave": "triangle", "bpm": 120, "notes": ["E5:1", "G5:0.5", "rest:0.5", "C6:2"]}]}
//
// A layer with "notes" plays them one after another instead of one tone ("frequency" and
// "duration" then do not apply): each note is a name with an octave (C4, F#3, Bb5) or "rest", then
// its length in beats; the envelope shapes every note. Envelope times are seconds, sustain is a
// level 0..1, and the release is the end of the note (default: 5 ms attack and release, full
// sustain). Noise is the same for every run. The mix is clipped to -1..1.
class AudioSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // The clip a description makes; content errors name the file and the field.
    static AudioClipRef FromContent(const ContentNode& description, std::string name);
};

}  // namespace engine
