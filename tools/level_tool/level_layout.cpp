/*
 * Turns a LevelLayout into its two other forms: level file text, built by ToJson, and a Level,
 * built by ToLevel with kinds looked up by name in a catalogue. Neither changes the layout, so it
 * can be converted again after more elements are added.
 */
#include "level_layout.h"

#include <sstream>
#include <stdexcept>

#include "level/level.h"
#include "level/level_database.h"

namespace {

void WriteElements(std::ostringstream& out, const char* key, const std::vector<LevelLayout::Element>& elements,
                   bool last) {
    out << "  \"" << key << "\": [";
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const auto& e = elements[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\"element\": \"" << e.kind << "\", \"position\": [" << e.position.x
            << ", " << e.position.y << "], \"angle\": " << e.angle << "}";
    }
    // An empty list closes on the same line as "[]". JSON allows no comma after the last member,
    // so only the final list may pass `last` as true.
    out << (elements.empty() ? "]" : "\n  ]") << (last ? "\n" : ",\n");
}

}  // namespace

std::string LevelLayout::ToJson() const {
    std::ostringstream out;
    out << "{\n  \"kind\": \"Level\",\n  \"size\": [" << size.x << ", " << size.y << "],\n";
    WriteElements(out, "obstacles", obstacles, false);
    WriteElements(out, "movableObjects", cars, true);
    out << "}\n";
    return out.str();
}

// The elements are built from the catalogue's own kind pointers, so keep the catalogue alive as
// long as the level.
std::unique_ptr<Velnora::Level> LevelLayout::ToLevel(const Velnora::LevelDatabase& catalogue) const {
    auto level = std::make_unique<Velnora::Level>();
    level->size = size;
    for (const auto& e : obstacles) {
        const ::Obstacle* kind = catalogue.FindObstacle(e.kind);
        if (!kind) throw std::invalid_argument("no obstacle kind is called \"" + e.kind + "\"");
        level->obstacles.push_back({kind, e.position, e.angle});
    }
    for (const auto& e : cars) {
        const ::MovableObject* kind = catalogue.FindMovableObject(e.kind);
        if (!kind) throw std::invalid_argument("no car kind is called \"" + e.kind + "\"");
        level->movableObjects.push_back({kind, e.position, e.angle});
    }
    return level;
}
