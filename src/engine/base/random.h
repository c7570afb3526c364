#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <random>

namespace engine {

// The game's one random generator (seedable with --seed, so runs can be replayed).
class Random {
public:
    static void InitState(std::uint32_t seed);
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();  // [0, 1]
    static glm::vec3 InsideUnitSphere();
    static glm::vec2 InsideUnitCircle();
    // A number in [0, range) from `generator` (range >= 1), mapped the same way by every build.
    static std::uint32_t Below(std::mt19937& generator, std::uint32_t range);
};

}  // namespace engine
