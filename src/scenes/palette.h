#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/color.h"

// Colour helpers the models and pictures built from skin palettes share.

// `color` with its red, green and blue scaled by `factor` and kept within 0..1.
inline engine::Color Shade(const engine::Color& color, float factor) {
    return {std::clamp(color.r * factor, 0.0f, 1.0f), std::clamp(color.g * factor, 0.0f, 1.0f),
            std::clamp(color.b * factor, 0.0f, 1.0f), color.a};
}

inline engine::Color Mix(const engine::Color& from, const engine::Color& to, float t) {
    return engine::Color::LerpUnclamped(from, to, t);
}

// Colour i of a skin's list, wrapping round; `fallback` for an empty list.
inline engine::Color Nth(const std::vector<engine::Color>& colors, std::size_t i, const engine::Color& fallback) {
    return colors.empty() ? fallback : colors[i % colors.size()];
}
