/*
 * Matches the name exactly, case included. A missing field gives Bottom, while any other text ends
 * in Fail, which throws.
 */
#include "ads/banner_position.h"

#include "engine/platform/content.h"

BannerPosition ReadBannerPosition(const engine::ContentNode& container) {
    if (!container.Has("bannerPosition")) return BannerPosition::Bottom;
    std::string name = container.Get<std::string>("bannerPosition");
    if (name == "Bottom") return BannerPosition::Bottom;
    if (name == "Top") return BannerPosition::Top;
    container.Fail("bannerPosition", "must be Bottom or Top");
}
