#pragma once
#include <string>

namespace Velnora {

// A piece of content the game reads as a whole (a settings asset, a catalogue, a module list):
// one content file, one instance, named after the file.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

// A data asset that the start-up initialiser can hand an Init() call to.
class IInitialized {
public:
    virtual ~IInitialized() = default;
    virtual void Init() = 0;
};

// A data asset kind without fields.
class GameSettings : public DataAsset {};

}  // namespace Velnora
