/*
 * Holds the shared name-to-sprite registry and a generation number that tells holders of copies
 * when to refresh them.
 */
#include "engine/ui/sprite.h"

#include <map>

#include "engine/base/statics.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;
std::uint64_t generation = 0;
StaticReset resetSprites([] {
    sprites.clear();
    // Counts on rather than restarting at zero, so copies made before the reset are seen as
    // outdated.
    ++generation;
});

}  // namespace

void Sprites::Register(const std::string& name, std::shared_ptr<const Sprite> sprite) {
    sprites[name] = std::move(sprite);
    ++generation;
}

std::uint64_t Sprites::Generation() { return generation; }

const Sprite* Sprites::Find(const std::string& name) {
    auto found = sprites.find(name);
    // The registry keeps ownership; replacing or clearing the entry may free the sprite.
    return found == sprites.end() ? nullptr : found->second.get();
}

std::vector<std::string> Sprites::Names() {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : sprites) names.push_back(name);
    return names;
}

}  // namespace engine
