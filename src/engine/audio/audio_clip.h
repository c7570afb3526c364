#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory: interleaved PCM samples, mono or stereo, at one sample rate. Clips never
// change once made, so any number of sources (and a backend's buffers) share one clip.
class AudioClip {
public:
    static constexpr int MAX_CHANNELS = 2;

    // `samples` are interleaved floats in -1..1. A channel count other than 1 or 2, a sample rate
    // that is not positive or a sample count that does not divide into frames is misuse.
    AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate);
    // The same from 16-bit samples.
    AudioClip(std::string name, const std::vector<std::int16_t>& samples, int channels, int sampleRate);

    const std::string& Name() const { return name_; }
    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }  // frames per second
    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    float Length() const;  // seconds

    std::span<const float> Samples() const { return samples_; }  // interleaved
    // The samples as 16-bit PCM, for backends that want that form.
    std::vector<std::int16_t> ToPcm16() const;

private:
    std::string name_;
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace engine
