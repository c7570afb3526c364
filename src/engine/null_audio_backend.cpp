/*
 * Supplies an audio backend that overrides nothing and so keeps AudioBackend's own behaviour.
 */
#include "engine/audio_backend.h"

namespace engine {
namespace {
class NullAudioBackend final : public AudioBackend {};
}  // namespace

std::unique_ptr<AudioBackend> MakeNullAudioBackend() { return std::make_unique<NullAudioBackend>(); }

}  // namespace engine
