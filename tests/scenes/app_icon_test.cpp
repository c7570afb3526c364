#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/ui/sprite.h"
#include "scenes/app_icon.h"
#include "scenes/skin_styles.h"
#include "test_support.h"

namespace {

glm::vec4 Pixel(const engine::Sprite& sprite, int x, int y) {
    const std::uint8_t* p = &sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

bool Near(glm::vec4 pixel, const engine::Color& color, float tolerance) {
    return std::abs(pixel.x - color.r) < tolerance && std::abs(pixel.y - color.g) < tolerance &&
           std::abs(pixel.z - color.b) < tolerance;
}

}  // namespace

// The desktop icon at each installed size: a rounded tile (clear corners, opaque inside) of the
// first environment's ground with the first car skin parked on it.
TEST(AppIcon, IsARoundedLotTileWithTheFirstCarOnIt) {
    engine::Engine engine{TestConfig()};
    const SkinStyles skins = SkinStyles::Load();
    for (int size : {64, 128, 256}) {
        const engine::Sprite icon = AppIcon::PaintShipped(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        EXPECT_EQ(Pixel(icon, 1, 1).w, 0.0f) << size;
        EXPECT_EQ(Pixel(icon, size - 2, size - 2).w, 0.0f) << size;
        EXPECT_EQ(Pixel(icon, size / 2, size / 2).w, 1.0f) << size;
        // The ground between the bay's left line and the tile's edge, and the car's body colour
        // somewhere on the tile.
        EXPECT_TRUE(Near(Pixel(icon, size * 15 / 100, size / 2), skins.environments.front().ground, 0.2f)) << size;
        int bodyPixels = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) bodyPixels += Near(Pixel(icon, x, y), skins.cars.front().body, 0.08f);
        EXPECT_GT(bodyPixels, size * size / 100) << size;
    }
}
