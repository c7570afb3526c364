#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <stdexcept>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/random.h"
#include "engine/scene/game_object.h"

namespace Velnora {

// Small helpers the game's code uses everywhere.
struct CoreExtensions {
    static glm::vec3 SetX(glm::vec3 vector, float value) { return {value, vector.y, vector.z}; }
    static glm::vec3 SetY(glm::vec3 vector, float value) { return {vector.x, value, vector.z}; }
    static glm::vec3 SetZ(glm::vec3 vector, float value) { return {vector.x, vector.y, value}; }
    static glm::vec3 AddToY(glm::vec3 vector, float value) { return {vector.x, vector.y + value, vector.z}; }
    static glm::vec2 AddToX(glm::vec2 vector, float value) { return {vector.x + value, vector.y}; }

    static engine::Color SetAlpha(engine::Color color, float aValue) { return {color.r, color.g, color.b, aValue}; }
    // Alpha on the 0..255 scale.
    static engine::Color SetAlpha(engine::Color color, int aValue) {
        return {color.r, color.g, color.b, static_cast<float>(aValue) / 255.0f};
    }

    template <class T>
    static bool IsInRange(std::span<const T> array, int value) {
        return value >= 0 && static_cast<std::size_t>(value) < array.size();
    }
    template <class T>
    static bool IsInRange(const std::vector<T>& array, int value) {
        return IsInRange(std::span<const T>(array), value);
    }
    // A missing array (nullptr) counts as empty.
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>* array) {
        return !array || array->empty();
    }
    template <class T>
    static bool IsNullOrEmpty(const std::vector<T>& array) {
        return array.empty();
    }
    // An element at a uniform random index; an empty array is misuse.
    template <class T>
    static const T& GetRandomItem(const std::vector<T>& array) {
        if (array.empty()) throw std::out_of_range("GetRandomItem: the array is empty");
        return array[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(array.size())))];
    }
    // The object's component of type T, added first if it has none.
    template <class T>
    static T* GetOrSetComponent(engine::GameObject& object) {
        if (T* existing = object.GetComponent<T>()) return existing;
        return object.AddComponent<T>();
    }
};

}  // namespace Velnora
