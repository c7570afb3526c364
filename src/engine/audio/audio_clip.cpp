/*
 * Checks a clip's samples and converts them between float and 16-bit form. The 16-bit constructor
 * delegates to the float one, so both kinds of input pass the same checks.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {
// Dividing by 32768 maps -32768 to exactly -1 and 32767 to just below 1.
std::vector<float> FromPcm16(const std::vector<std::int16_t>& samples) {
    std::vector<float> converted(samples.size());
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](std::int16_t sample) { return static_cast<float>(sample) / 32768.0f; });
    return converted;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    // Must come before the frame check, which takes a remainder by the channel count and cannot
    // have zero there.
    if (channels_ < 1 || channels_ > MAX_CHANNELS) throw std::invalid_argument("AudioClip: 1 or 2 channels");
    if (sampleRate_ <= 0) throw std::invalid_argument("AudioClip: the sample rate must be positive");
    if (samples_.size() % static_cast<std::size_t>(channels_) != 0)
        throw std::invalid_argument("AudioClip: samples do not divide into frames");
}

AudioClip::AudioClip(std::string name, const std::vector<std::int16_t>& samples, int channels, int sampleRate)
    : AudioClip(std::move(name), FromPcm16(samples), channels, sampleRate) {}

float AudioClip::Length() const { return static_cast<float>(static_cast<double>(FrameCount()) / sampleRate_); }

std::vector<std::int16_t> AudioClip::ToPcm16() const {
    std::vector<std::int16_t> converted(samples_.size());
    std::transform(samples_.begin(), samples_.end(), converted.begin(), [](float sample) {
        // Scaling by 32767 lets +1 fit in 16 bits, and the clamp stops louder samples from
        // overflowing. An original -32768 therefore comes back as -32767.
        return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    });
    return converted;
}

}  // namespace engine
