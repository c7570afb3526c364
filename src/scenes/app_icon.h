#pragma once
#include <glm/vec2.hpp>

#include "engine/ui/sprite.h"

struct CarSkinStyle;
struct EnvironmentSkinStyle;
struct UiSpriteStyle;

// The game's icon for a desktop's menus and launchers: a rounded tile of the parking lot's ground
// with two bay lines, the car parked between them seen from its front corner, and the gold arrow
// of a swipe leading it out.
class AppIcon {
public:
    static engine::Sprite Paint(const CarSkinStyle& car, const EnvironmentSkinStyle& lot, const UiSpriteStyle& style,
                                glm::ivec2 carFootprint, int size);
    // The icon of the shipped content (the first car and environment skins), read from the
    // content folder.
    static engine::Sprite PaintShipped(int size);
};
