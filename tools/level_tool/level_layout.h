#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <vector>

namespace Velnora {
class Level;
class LevelDatabase;
}  // namespace Velnora

// A level as the tool writes it: kinds by name, the way level files name them.
struct LevelLayout {
    struct Element {
        std::string kind;
        glm::ivec2 position{0, 0};
        int angle = 0;
    };
    glm::ivec2 size{6, 8};
    std::vector<Element> obstacles;
    std::vector<Element> cars;

    // The level file's text, in the layout of the shipped files.
    std::string ToJson() const;
    // The level with its kinds from `catalogue`; throws std::invalid_argument for an unknown kind.
    std::unique_ptr<Velnora::Level> ToLevel(const Velnora::LevelDatabase& catalogue) const;
};
