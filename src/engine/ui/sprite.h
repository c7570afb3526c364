#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

// A picture for UI images: RGBA pixels, 8 bits a channel, straight (not premultiplied) alpha, the
// first row at the TOP. `border` (left, bottom, right, top, in pixels) marks the edges a sliced
// image keeps unstretched.
struct Sprite {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4
    glm::vec4 border{0.0f};

    Sprite() = default;
    Sprite(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    float Aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

// The sprites images name, by name ("ui/coin"). The game draws and registers them while its content
// is set up; renderers look them up each frame and keep their own copies (textures), which they
// drop when Generation() changes (every Register changes it). A fresh engine starts with none.
class Sprites {
public:
    static void Register(const std::string& name, std::shared_ptr<const Sprite> sprite);
    // nullptr when no sprite has that name.
    static const Sprite* Find(const std::string& name);
    static bool Has(const std::string& name) { return Find(name) != nullptr; }
    static std::vector<std::string> Names();
    static std::uint64_t Generation();
};

}  // namespace engine
