#include "engine/base/random.h"

#include <glm/geometric.hpp>

#include "engine/scene/engine.h"

namespace engine {
namespace {
std::mt19937& Generator() { return Engine::Current().RandomGenerator(); }
}  // namespace

std::uint32_t Random::Below(std::mt19937& generator, std::uint32_t range) {
    // Lemire's nearly divisionless method, the mapping libstdc++'s uniform_int_distribution makes
    // over a 32-bit generator, written out because other standard libraries map differently and a
    // seeded run must play the same on every build (the browser's libc++ among them).
    std::uint64_t product = std::uint64_t{generator()} * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = std::uint64_t{generator()} * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(std::int64_t{maxExclusive} - minInclusive);
    return static_cast<int>(std::int64_t{minInclusive} + Below(Generator(), span));
}

float Random::Value() {
    auto& generator = Generator();
    return static_cast<float>(static_cast<double>(generator() - generator.min()) /
                              static_cast<double>(generator.max() - generator.min()));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 point(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1.0f) return point;
    }
}

}  // namespace engine
