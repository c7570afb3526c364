#pragma once
#include <cstdint>

namespace engine {
class ContentNode;
}

enum class BannerPosition : std::int32_t { Bottom = 0, Top = 1 };

// The container's "bannerPosition" ("Bottom" or "Top"; Bottom when left out). Throws
// engine::ContentError naming the field.
BannerPosition ReadBannerPosition(const engine::ContentNode& container);
