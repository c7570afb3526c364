/*
 * Paints a square icon in layers, later ones covering earlier ones: the tile, the bay lines, a
 * rendered snapshot of the car mesh, then the chevron. Paint takes its styles and footprint as
 * arguments, while PaintShipped reads them from the content files and passes them on.
 */
#include "scenes/app_icon.h"

#include <stdexcept>

#include "engine/platform/content.h"
#include "scenes/car_templates.h"
#include "scenes/game_scene.h"
#include "scenes/mesh_snapshot.h"
#include "scenes/palette.h"
#include "scenes/skin_icons.h"
#include "scenes/skin_styles.h"
#include "scenes/sprite_painter.h"
#include "scenes/ui_sprites.h"

engine::Sprite AppIcon::Paint(const CarSkinStyle& car, const EnvironmentSkinStyle& lot, const UiSpriteStyle& style,
                              glm::ivec2 carFootprint, int size) {
    // Drawn on a 100-unit grid.
    SpritePainter painter(size, size, static_cast<float>(size) / 100.0f);
    const Shape tile = Shape::Rect({6, 6}, {94, 94}, 20);
    painter.Shadow(tile, {0, 2}, 3, engine::Color{0, 0, 0, 0.35f});
    // The gradient spans 6 to 94, the tile's own top and bottom.
    painter.Fill(tile, Paint::Vertical(Shade(lot.ground, 1.12f), Shade(lot.ground, 0.82f), 6, 94));
    painter.Stroke(tile, 2.5f, Shade(lot.kerb, 0.9f));
    // The bay the car stands in, open at the top where it drives out.
    const Shape bay = Shape::Rect({22, 30}, {26, 88}, 2) | Shape::Rect({74, 30}, {78, 88}, 2);
    painter.Fill(bay, lot.bayLine);

    SnapshotView view;
    view.yawDegrees = 300.0f;
    view.pitchDegrees = 50.0f;
    view.margin = 0.04f;
    view.supersample = 3;
    // 56 percent of the icon in whole pixels, multiplied before dividing to lose less: size 256
    // gives 14336 / 100 = 143. From x 22 the photo reaches 78, so it fills the width between the
    // outer edges of the bay lines.
    const int photoSize = size * 56 / 100;
    const engine::Sprite photo =
        MeshSnapshot::Render(*CarTemplates::BodyMesh(car, carFootprint), photoSize, photoSize, view);
    painter.Draw(photo, {22, 34});

    // The swipe: a gold chevron above the car.
    const Shape arrow = Shape::Polyline({{36, 24}, {50, 12}, {64, 24}}, 4.5f);
    painter.Shadow(arrow, {0, 1.5f}, 2, style.shadow);
    painter.Fill(arrow, Paint::Vertical(style.gold.light, style.gold.base, 8, 28));
    return painter.ToSprite();
}

engine::Sprite AppIcon::PaintShipped(int size) {
    const SkinStyles skins = SkinStyles::Load();
    // The front() calls below need both lists filled, so an empty one throws here.
    if (skins.cars.empty() || skins.environments.empty())
        throw std::runtime_error("the icon needs a car skin and an environment skin in the content");
    const engine::ContentNode levels = engine::ContentNode::Load(GameScene::LEVEL_DATABASE_FILE);
    // The level database names its catalogue file, and the footprint is taken from that second
    // file.
    const glm::ivec2 footprint =
        SkinIcons::CarFootprint(engine::ContentNode::Load(levels.Get<std::string>("catalogue")));
    return Paint(skins.cars.front(), skins.environments.front(), UiSprites::Load(), footprint, size);
}
