/*
 * Turns the safe area from pixels into anchors, as fractions of the screen, and gives them to the
 * panels, but only when the area, size or orientation differs from the last one seen.
 */
#include "ui/safe_area.h"

namespace Velnora {

void SafeArea::Refresh() {
    const engine::Rect area = engine::Screen::SafeArea();
    const glm::ivec2 size{engine::Screen::Width(), engine::Screen::Height()};
    const engine::ScreenOrientation orientation = engine::Screen::Orientation();
    if (area == LastSafeArea && size == LastScreenSize && orientation == LastOrientation) return;
    LastScreenSize = size;
    LastOrientation = orientation;
    ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(engine::Rect area) {
    // Stored before the Conform switches alter the copy, since Refresh compares it with the raw
    // area.
    LastSafeArea = area;
    const auto width = static_cast<float>(LastScreenSize.x);
    const auto height = static_cast<float>(LastScreenSize.y);
    if (!ConformX) {
        area.x = 0;
        area.width = width;
    }
    if (!ConformY) {
        area.y = 0;
        area.height = height;
    }
    if (width <= 0 || height <= 0) return;
    // On a 1000 x 2000 screen, an area with y = 100 and height 1800 gives vertical anchors 0.05
    // and 0.95.
    const glm::vec2 anchorMin{area.x / width, area.y / height};
    const glm::vec2 anchorMax{(area.x + area.width) / width, (area.y + area.height) / height};
    if (anchorMin.x < 0 || anchorMin.y < 0 || anchorMax.x < 0 || anchorMax.y < 0) return;
    for (const auto& panel : panels) {
        if (!panel) continue;
        panel->SetAnchorMin(anchorMin);
        panel->SetAnchorMax(anchorMax);
    }
}

}  // namespace Velnora
