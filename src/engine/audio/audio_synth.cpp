/*
 * Renders a sound description into a mono clip by adding up generated waveforms. FromContent reads
 * the length and sample rate, which the later range checks depend on. ReadLayer then turns each
 * layer into segments, one for a plain tone or one per sounding note, and Render adds them to a
 * shared mix. RawWave supplies the bare waveform and Envelope its level over time. Gain and
 * clipping come last, once all layers are in the mix.
 */
#include "engine/audio/audio_synth.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/base/number_text.h"
#include "engine/platform/content.h"

namespace engine {
namespace {

// Also bounds the mix buffer: 60 s at the highest rate, 192000, is 11,520,000 samples.
constexpr double MAX_SECONDS = 60.0;
// Even at the lowest rate, 8000, this leaves 8 samples, so a clip is never empty.
constexpr double MIN_SECONDS = 0.001;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.005;

    // The level `t` seconds into a note of `length` seconds.
    double Level(double t, double length) const {
        // The strict comparisons also prevent division by zero: with an attack or decay of 0 its
        // branch is never taken. With attack 0.01, decay 0.1 and sustain 0.6, t = 0.06 gives 1 -
        // 0.4 * 0.05 / 0.1 = 0.8.
        double level = t < attack           ? t / attack
                       : t < attack + decay ? 1.0 - (1.0 - sustain) * (t - attack) / decay
                                            : sustain;
        // The release scales whatever level the note has reached, so a short note still in its
        // attack or decay fades out too. With release 0.05 and 0.01 s left, a level of 0.6 becomes
        // 0.12.
        double left = length - t;
        return left < release ? level * left / release : level;
    }
};

// One tone or one note: where it sits in the clip and the frequency it glides along.
struct Segment {
    double start = 0.0;
    double length = 0.0;
    double frequency = 0.0;  // for noise 0 means unfiltered
    double frequencyEnd = 0.0;
};

struct Layer {
    Wave wave = Wave::Sine;
    double volume = 1.0;
    Envelope envelope;
    std::vector<Segment> segments;
};

// Stream formatting drops trailing zeros, so a limit reads as 60 in an error message and not as
// 60.000000.
std::string Text(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// A number member within [lowest, highest]; `fallback` when it is absent, if there is one.
double Number(const ContentNode& node, std::string_view key, double lowest, double highest,
              std::optional<double> fallback = std::nullopt) {
    // The fallback is not range-checked. A tone that starts exactly at the clip's end gets a
    // default duration of 0 this way, and Render skips it.
    if (fallback && !node.Has(key)) return *fallback;
    double value = node.Get<double>(key);
    // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
    if (!(value >= lowest && value <= highest)) node.Fail(key, "must be from " + Text(lowest) + " to " + Text(highest));
    return value;
}

Wave ReadWave(const ContentNode& layer) {
    static constexpr std::pair<std::string_view, Wave> WAVES[] = {{"sine", Wave::Sine},
                                                                  {"square", Wave::Square},
                                                                  {"triangle", Wave::Triangle},
                                                                  {"saw", Wave::Saw},
                                                                  {"noise", Wave::Noise}};
    std::string name = layer.Get<std::string>("wave");
    for (auto [text, wave] : WAVES)
        if (name == text) return wave;
    layer.Fail("wave", "\"" + name + "\" is not one of sine, square, triangle, saw, noise");
}

Envelope ReadEnvelope(const ContentNode& layer) {
    Envelope envelope;
    if (!layer.Has("envelope")) return envelope;
    ContentNode node = layer.Child("envelope");
    envelope.attack = Number(node, "attack", 0.0, MAX_SECONDS, envelope.attack);
    envelope.decay = Number(node, "decay", 0.0, MAX_SECONDS, envelope.decay);
    envelope.sustain = Number(node, "sustain", 0.0, 1.0, envelope.sustain);
    envelope.release = Number(node, "release", 0.0, MAX_SECONDS, envelope.release);
    return envelope;
}

// "C4", "F#3", "Bb5" to Hz (A4 = 440); nothing for a text that is no note.
std::optional<double> NoteFrequency(std::string_view name) {
    // Semitones above C, since octave numbers step up at C and not at A.
    static constexpr int SEMITONES[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int semitone = SEMITONES[name[0] - 'A'];
    std::size_t at = 1;
    // Moves past the sign while reading it. A flat may drop below the octave: Cb4 gives semitone
    // -1 and so the same pitch as B3.
    if (name[at] == '#' || name[at] == 'b') semitone += name[at++] == '#' ? 1 : -1;
    int octave = 0;
    auto [end, error] = std::from_chars(name.data() + at, name.data() + name.size(), octave);
    // Parsing must use up the whole name, so "C4x" and a bare "C#" are no notes.
    if (error != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 8) return std::nullopt;
    // A4 gives 12 * 5 + 9 = 69 and so 440 Hz; C4 gives 60, about 261.6 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

void ReadNotes(const ContentNode& layer, double start, double nyquist, std::vector<Segment>& segments) {
    // Seconds per beat: at 120 bpm a beat is 0.5 s, so "C6:2" lasts 1 s.
    double beat = 60.0 / Number(layer, "bpm", 1.0, 1000.0);
    double at = start;
    for (const ContentNode& item : layer.Items("notes")) {
        std::string text = item.As<std::string>();
        auto colon = text.find(':');
        double beats = 0.0;
        // A missing colon is turned into a parse error so that it shares the message for a bad
        // beat count.
        auto parsed = colon == std::string::npos
                          ? std::from_chars_result{nullptr, std::errc::invalid_argument}
                          : TextToNumber(text.data() + colon + 1, text.data() + text.size(), beats);
        if (parsed.ec != std::errc() || parsed.ptr != text.data() + text.size() || !(beats > 0.0 && beats <= 64.0))
            item.Fail("must be a note and its beats (up to 64), like \"C4:1\" or \"rest:0.5\"");
        std::string name = text.substr(0, colon);
        double length = beats * beat;
        if (name != "rest") {
            auto frequency = NoteFrequency(name);
            if (!frequency) item.Fail("\"" + name + "\" is not a note from C0 to B8 (like C4, F#3, Bb5) or rest");
            // A tone at or above half the sample rate cannot be represented and would fold back to
            // a lower pitch.
            if (*frequency >= nyquist) item.Fail("\"" + name + "\" is too high for the sample rate");
            segments.push_back(Segment{at, length, *frequency, *frequency});
        }
        // A rest adds no segment but still moves the position on. The total is not checked against
        // the clip; Render cuts or drops what runs past its end.
        at += length;
    }
}

Layer ReadLayer(const ContentNode& node, double clipLength, int sampleRate) {
    Layer layer;
    layer.wave = ReadWave(node);
    layer.volume = Number(node, "volume", 0.0, 1.0, 1.0);
    layer.envelope = ReadEnvelope(node);
    double start = Number(node, "start", 0.0, clipLength, 0.0);
    double nyquist = sampleRate / 2.0;
    // Notes work with noise too, where the note's pitch becomes the filter's cut-off.
    if (node.Has("notes")) {
        if (node.Has("frequency")) node.Fail("frequency", "cannot be given together with notes");
        ReadNotes(node, start, nyquist, layer.segments);
        return layer;
    }
    Segment tone{start, Number(node, "duration", MIN_SECONDS, MAX_SECONDS, clipLength - start), 0.0, 0.0};
    // Only noise may omit the frequency, and the zeros set above then select unfiltered noise. An
    // absent frequencyEnd equals the frequency, which makes the glide factor 1.
    if (layer.wave != Wave::Noise || node.Has("frequency")) {
        tone.frequency = Number(node, "frequency", 1.0, nyquist - 1.0);
        tone.frequencyEnd = Number(node, "frequencyEnd", 1.0, nyquist - 1.0, tone.frequency);
    }
    layer.segments.push_back(tone);
    return layer;
}

// One segment's wave before its envelope, within -1..1. Filtered noise is scaled up to a peak of
// 1 like the tones, so a layer's volume is its loudest sample whatever the cut-off. `noise` is the
// layer's generator state.
std::vector<double> RawWave(Wave wave, const Segment& segment, std::size_t count, int sampleRate,
                            std::uint32_t& noise) {
    std::vector<double> samples(count);
    double frequency = segment.frequency;
    // The factor applied after each sample, chosen so that count steps lead from start to end: 880
    // to 440 Hz over 100 samples multiplies by about 0.9931 each time. Render never passes a count
    // of 0.
    double glide = frequency > 0.0 ? std::pow(segment.frequencyEnd / frequency, 1.0 / static_cast<double>(count)) : 1.0;
    double phase = 0.0;     // 0..1 within the current period
    double filtered = 0.0;  // low-pass state for noise
    for (double& sample : samples) {
        switch (wave) {
            case Wave::Sine: sample = std::sin(2.0 * std::numbers::pi * phase); break;
            case Wave::Square: sample = phase < 0.5 ? 1.0 : -1.0; break;
            // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back.
            case Wave::Triangle: sample = 1.0 - 4.0 * std::abs(phase - 0.5); break;
            case Wave::Saw: sample = 2.0 * phase - 1.0; break;
            case Wave::Noise: {
                noise ^= noise << 13;  // xorshift32: the same noise on every run
                noise ^= noise >> 17;
                noise ^= noise << 5;
                double white = static_cast<double>(noise) / 2147483648.0 - 1.0;
                // A one-pole low-pass: the output moves part of the way towards each new white
                // sample. A 1000 Hz cut-off at 44100 moves it by about 0.133 of the gap. The share
                // is worked out per sample because the cut-off may glide.
                if (frequency > 0.0)
                    filtered += (1.0 - std::exp(-2.0 * std::numbers::pi * frequency / sampleRate)) * (white - filtered);
                sample = frequency > 0.0 ? filtered : white;
                break;
            }
        }
        // Adding up the phase, rather than deriving it from the time, keeps the wave continuous
        // while the frequency changes.
        phase += frequency / sampleRate;
        phase -= std::floor(phase);
        frequency *= glide;
    }
    if (wave == Wave::Noise && segment.frequency > 0.0) {
        double peak = 0.0;
        for (double sample : samples) peak = std::max(peak, std::abs(sample));
        if (peak > 0.0)
            for (double& sample : samples) sample /= peak;
    }
    return samples;
}

// Adds one segment of a layer into the mix.
void Render(const Layer& layer, const Segment& segment, int sampleRate, std::uint32_t& noise, std::vector<float>& mix) {
    auto first = static_cast<std::size_t>(std::lround(segment.start * sampleRate));
    auto count = static_cast<std::size_t>(std::lround(segment.length * sampleRate));
    // Dropping late segments here also keeps the unsigned subtraction below from wrapping around.
    if (first >= mix.size() || count == 0) return;
    count = std::min(count, mix.size() - first);
    // The noise state is passed by reference, so a layer's successive notes continue the sequence
    // instead of repeating the same burst.
    std::vector<double> samples = RawWave(layer.wave, segment, count, sampleRate, noise);
    for (std::size_t n = 0; n < count; ++n) {
        double t = static_cast<double>(n) / sampleRate;
        mix[first + n] += static_cast<float>(layer.volume * layer.envelope.Level(t, segment.length) * samples[n]);
    }
}

}  // namespace

AudioClipRef AudioSynth::FromContent(const ContentNode& description, std::string name) {
    if (!description.IsObject()) description.Fail("must be a sound description (an object with duration and layers)");
    double length = Number(description, "duration", MIN_SECONDS, MAX_SECONDS);
    int sampleRate = description.Get<int>("sampleRate", SAMPLE_RATE);
    if (sampleRate < 8000 || sampleRate > 192000) description.Fail("sampleRate", "must be from 8000 to 192000");
    double gain = Number(description, "volume", 0.0, 1.0, 1.0);
    auto layerNodes = description.Items("layers");
    if (layerNodes.empty()) description.Fail("layers", "needs at least one layer");

    std::vector<float> mix(static_cast<std::size_t>(std::lround(length * sampleRate)), 0.0f);
    for (std::size_t i = 0; i < layerNodes.size(); ++i) {
        Layer layer = ReadLayer(layerNodes[i], length, sampleRate);
        // Seeding by layer index gives noise layers different sequences. A state of 0 would stay 0
        // under xorshift; the first layer starts from 8.
        std::uint32_t noise = 0x9E3779B9u ^ static_cast<std::uint32_t>((i + 1) * 2654435761u);
        for (const Segment& segment : layer.segments) Render(layer, segment, sampleRate, noise, mix);
    }
    // Clamping waits for the full sum, so layers may overshoot before the gain: a sum of 1.5 at
    // volume 0.5 ends as 0.75.
    for (float& sample : mix) sample = std::clamp(static_cast<float>(sample * gain), -1.0f, 1.0f);
    return std::make_shared<AudioClip>(std::move(name), std::move(mix), 1, sampleRate);
}

}  // namespace engine
