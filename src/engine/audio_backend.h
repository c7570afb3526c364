#pragma once
#include <memory>

namespace engine {

// Where audio sources play. The engine starts with the silent null backend (headless runs and
// machines without a sound device); the windowed game installs the OpenAL one.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
};

std::unique_ptr<AudioBackend> MakeNullAudioBackend();

}  // namespace engine
