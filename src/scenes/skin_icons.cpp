/*
 * Turns skin models into named store pictures and ties the catalogue's own picture names to them.
 * Register builds a mesh for each skin, renders a large preview from it, scales that down to the
 * icon and recolours the icon into the locked look, then publishes the results in the sprite
 * registry and returns them as a map. RegisterProductNames takes that map, so it has to run after
 * Register; it rebuilds the same keys through CarName and EnvironmentName and adds further names
 * for the same shared pictures. CarFootprint reads a size that fits Register's carFootprint
 * parameter, so it comes before both.
 */
#include "scenes/skin_icons.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/render/mesh.h"
#include "engine/ui/sprite.h"
#include "scenes/car_templates.h"
#include "scenes/mesh_snapshot.h"
#include "scenes/model_builder.h"
#include "scenes/palette.h"
#include "scenes/skin_styles.h"
#include "scenes/sprite_painter.h"
#include "scenes/ui_sprites.h"

namespace {

using Mesh = engine::Mesh;
using SpriteRef = std::shared_ptr<const engine::Sprite>;

// The plain icon has no suffix, so CarName(3) gives "store/car_3" and its locked variant
// "store/car_3_locked". Registration and product lookup both build their keys through here, which
// keeps them in step.
const char* Suffix(SkinIcons::Variant variant) {
    switch (variant) {
        case SkinIcons::Variant::Icon: return "";
        case SkinIcons::Variant::Locked: return "_locked";
        case SkinIcons::Variant::Preview: return "_preview";
    }
    // Reached only by a value outside the enum; such a value is named like the plain icon.
    return "";
}

// The three pictures of a photographed model: the preview, the icon scaled down from it, and
// the locked icon: a silhouette with a padlock in its corner.
struct Photos {
    // All three are null until Photograph fills them; Register starts every subject with an empty
    // set.
    SpriteRef icon, locked, preview;
};

// The locked look: every pixel of the icon turned `color`, its lightness kept a little, with the
// padlock stamped over the bottom-right corner (both straight alpha).
engine::Sprite LockedLook(const engine::Sprite& icon, const engine::Color& color, const engine::Sprite& padlock) {
    // Works on a copy, because the unlocked icon is still needed as its own picture.
    engine::Sprite locked = icon;
    for (std::size_t i = 0; i < locked.rgba.size(); i += 4) {
        std::uint8_t* p = &locked.rgba[i];
        // Fully transparent pixels stay untouched, and the alpha of the others is kept, so the
        // silhouette has the icon's exact outline and soft edges.
        if (p[3] == 0) continue;
        const float lightness = (0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]) / 255.0f;
        // The shade runs from 0.75 for black to 1.25 for white. With a colour channel of 0.2, a
        // black pixel becomes 0.15 (byte 38) and a white one 0.25 (byte 64), so the model's forms
        // stay faintly readable.
        const float shade = 0.75f + 0.5f * lightness;
        p[0] = static_cast<std::uint8_t>(std::clamp(color.r * shade, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[1] = static_cast<std::uint8_t>(std::clamp(color.g * shade, 0.0f, 1.0f) * 255.0f + 0.5f);
        p[2] = static_cast<std::uint8_t>(std::clamp(color.b * shade, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
    // The offset that puts the padlock's last row and column on the icon's. It would be negative
    // for a padlock larger than the icon, which is why the loop skips target pixels below 0.
    const int left = locked.width - padlock.width, top = locked.height - padlock.height;
    for (int y = 0; y < padlock.height; ++y)
        for (int x = 0; x < padlock.width; ++x) {
            const std::uint8_t* s = &padlock.rgba[(static_cast<std::size_t>(y) * padlock.width + x) * 4];
            // Skipping zero alpha also protects the division below: from here on `a` is above 0,
            // so `total` is too.
            if (s[3] == 0 || x + left < 0 || y + top < 0) continue;
            std::uint8_t* d = &locked.rgba[(static_cast<std::size_t>(y + top) * locked.width + x + left) * 4];
            // Source-over blending for straight alpha: the colours are weighted by coverage, then
            // divided by the combined coverage. An opaque padlock pixel gives under = 0 and
            // replaces the icon's pixel; over a transparent icon pixel the padlock's colour comes
            // through unchanged with its own alpha.
            const float a = s[3] / 255.0f, under = d[3] / 255.0f * (1.0f - a), total = a + under;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>((s[c] * a + d[c] * under) / total + 0.5f);
            d[3] = static_cast<std::uint8_t>(total * 255.0f + 0.5f);
        }
    return locked;
}

// The model is rendered once, at preview size, and the smaller pictures derive from that render.
// The preview is square, as is the icon, so one scale factor serves both axes.
Photos Photograph(const Mesh& model, const SnapshotView& view, const UiSpriteStyle& style,
                  const engine::Sprite& padlock) {
    Photos photos;
    auto preview = std::make_shared<const engine::Sprite>(
        MeshSnapshot::Render(model, style.storePreviewSize, style.storePreviewSize, view));
    SpritePainter icon(style.storeIconSize, style.storeIconSize, 1.0f);
    // The factor maps the whole preview onto the icon: a 512 pixel preview and a 128 pixel icon
    // would give 0.25.
    icon.Draw(*preview, {0.0f, 0.0f},
              static_cast<float>(style.storeIconSize) / static_cast<float>(style.storePreviewSize));
    photos.icon = icon.Share();
    // Needs photos.icon to be set already. The silhouette is made at icon size because the padlock
    // is sized for the icon.
    photos.locked =
        std::make_shared<const engine::Sprite>(LockedLook(*photos.icon, Shade(style.grey.dark, 0.55f), padlock));
    photos.preview = std::move(preview);
    return photos;
}

// The padlock of the locked pictures, drawn once: its own picture, to sit in an icon's corner.
engine::Sprite Padlock(const UiSpriteStyle& style) {
    // The padlock takes 46% of the icon's side, rounded down, but at least 8 pixels. For a 200
    // pixel icon that is 92 pixels, so LockedLook places it at offset 108.
    const int size = std::max(8, style.storeIconSize * 46 / 100);
    // The scale lets the lock be laid out on a 100 x 100 grid whatever the pixel size; the coins
    // and the badge below do the same.
    SpritePainter painter(size, size, static_cast<float>(size) / 100.0f);
    UiSprites::DrawLock(painter, style, {50, 50}, 92);
    return painter.ToSprite();
}

// Cars are seen from their front-left corner, a little more from above than the lot's camera.
SnapshotView CarView() {
    SnapshotView view;
    view.yawDegrees = 125.0f;
    view.pitchDegrees = 38.0f;
    view.margin = 0.05f;
    view.supersample = 2;
    return view;
}

// Scenery tiles get a tighter margin than cars and their own shadow softness; fields not set here
// keep SnapshotView's defaults.
SnapshotView TileView() {
    SnapshotView view;
    view.yawDegrees = 30.0f;
    view.pitchDegrees = 40.0f;
    view.margin = 0.02f;
    view.shadowSoftness = 0.04f;
    view.supersample = 2;
    return view;
}

SpriteRef CoinsTab(const UiSpriteStyle& style, int size) {
    SpritePainter painter(size, size, static_cast<float>(size) / 100.0f);
    // A small pile: two coins behind, one in front.
    UiSprites::DrawCoin(painter, style, {33, 40}, 52);
    UiSprites::DrawCoin(painter, style, {67, 38}, 52);
    // Painted last so that it lies over the two smaller coins.
    UiSprites::DrawCoin(painter, style, {50, 62}, 64);
    return painter.Share();
}

SpriteRef ComingSoon(const UiSpriteStyle& style, int size) {
    SpritePainter painter(size, size, static_cast<float>(size) / 100.0f);
    UiSprites::DrawLetterBadge(painter, style, style.grey, '?', {50, 50}, 84);
    return painter.Share();
}

}  // namespace

std::string SkinIcons::CarName(int skinId, Variant variant) {
    return "store/car_" + std::to_string(skinId) + Suffix(variant);
}

std::string SkinIcons::EnvironmentName(int skinId, Variant variant) {
    return "store/environment_" + std::to_string(skinId) + Suffix(variant);
}

std::shared_ptr<const engine::Mesh> SkinIcons::EnvironmentTile(const EnvironmentSkinStyle& style) {
    // The slab's top face is at y = 0, and everything else is stacked upwards from there.
    ModelBuilder model;
    // The slab of ground, the road along its near edge with its dashes, the kerb between.
    model.Add(Mesh::RoundedBox({4.0f, 0.3f, 4.0f}, 0.08f), {0, -0.15f, 0}, style.ground);
    // The road covers z -1.98 to -0.88 and the kerb -0.88 to -0.72, so they meet without overlap.
    // The road's top is at y = 0.02, where the dashes begin, so the faces that show do not share a
    // plane and flicker.
    model.Add(Mesh::Box({3.96f, 0.02f, 1.1f}), {0, 0.01f, -1.43f}, style.road);
    // Five dashes, at -1.6, -0.8, 0, 0.8 and 1.6; the bound sits a little past the last one so
    // that float rounding cannot drop it.
    for (float x = -1.6f; x < 1.7f; x += 0.8f)
        model.Add(Mesh::Box({0.4f, 0.01f, 0.08f}), {x, 0.025f, -1.43f}, style.roadLine);
    model.Add(Mesh::Box({3.96f, 0.12f, 0.16f}), {0, 0.06f, -0.8f}, style.kerb);
    // Parking bays: the lines between them, and a cone in one.
    for (float x = -1.5f; x < 1.6f; x += 1.0f)
        model.Add(Mesh::Box({0.06f, 0.012f, 1.2f}), {x, 0.006f, 0.0f}, style.bayLine);
    // Closes the bays at the back. The four lines stand at x = -1.5 to 1.5, which makes three bays
    // one unit wide; the cone at x = 1 is in the middle of the last.
    model.Add(Mesh::Box({3.1f, 0.012f, 0.06f}), {0, 0.006f, 0.6f}, style.bayLine);
    const engine::Color cone = Nth(style.coneColors, 0, style.prop);
    model.Add(Mesh::Box({0.34f, 0.03f, 0.34f}), {1.0f, 0.015f, 0.0f}, cone)
        .Add(Mesh::Cone(0.14f, 0.42f, 16), {1.0f, 0.24f, 0.0f}, cone)
        .Add(Mesh::Cylinder(0.1f, 0.05f, 16), {1.0f, 0.22f, 0.0f}, Nth(style.coneColors, 1, style.roadLine));
    // Town blocks along the far edge, in the skin's colours and (tamed) heights, windows towards
    // the lot.
    const float blockX[2] = {-1.15f, 0.35f};
    // With these centres the blocks span x -1.85 to -0.45 and -0.25 to 0.95, leaving a gap between
    // them and the corner beyond free for the tree.
    const float blockWidth[2] = {1.4f, 1.2f};
    for (std::size_t i = 0; i < 2; ++i) {
        // The modulo reuses a short list for both blocks and needs it to be non-empty, which
        // ReadEnvironments enforces. A height of 2.5 becomes 1.125, while 8 would give 3.6 and is
        // held at 1.8; the lower limit of 0.7 still leaves room for one row of windows.
        const float height = std::clamp(style.blockHeights[i % style.blockHeights.size()] * 0.45f, 0.7f, 1.8f);
        const engine::Color& color = style.blockColors[i % style.blockColors.size()];
        model.Add(Mesh::Box({blockWidth[i], height, 0.9f}), {blockX[i], height * 0.5f, 1.35f}, color);
        // A thin lid resting on the walls, set in by 0.08 on each side.
        model.Add(Mesh::Box({blockWidth[i] - 0.16f, 0.05f, 0.74f}), {blockX[i], height + 0.025f, 1.35f},
                  Nth(style.roofColors, i, style.kerb));
        // Night scenery keeps its windows lit.
        std::size_t lit = i;
        // Rows start at 0.3 and stop short of the roof: a height of 1.125 gives rows at 0.3 and
        // 0.65. Both block widths give three columns. The panes poke 0.015 out of the wall face at
        // z = 0.9 so they stay visible. `lit` advances per window at night and starts at the
        // block's index, so the two blocks begin at different glow colours.
        for (float y = 0.3f; y < height - 0.15f; y += 0.35f)
            for (float x = -blockWidth[i] * 0.5f + 0.25f; x < blockWidth[i] * 0.5f - 0.15f; x += 0.35f)
                model.Add(Mesh::Box({0.18f, 0.16f, 0.02f}), {blockX[i] + x, y, 0.895f},
                          style.theme == EnvironmentSkinStyle::Theme::Night ? Nth(style.glowColors, lit++, style.glow)
                                                                            : style.window);
    }
    // A tree in the corner.
    const engine::Color leaves = Nth(style.leafColors, 0, style.propAccent);
    model.Add(Mesh::Cylinder(0.07f, 0.5f, 10), {1.45f, 0.25f, 1.4f}, style.trunk)
        .Add(Mesh::Sphere(0.38f, 14, 8), {1.45f, 0.72f, 1.4f}, leaves)
        .Add(Mesh::Sphere(0.26f, 12, 6), {1.3f, 0.95f, 1.3f}, Nth(style.leafColors, 1, leaves));
    return model.Build();
}

// Runs in three stages: models are built one after another, pictures are painted in parallel, and
// the sprite registry is touched only afterwards, from the calling thread.
SkinIcons::Pictures SkinIcons::Register(const SkinStyles& skins, const UiSpriteStyle& style, glm::ivec2 carFootprint) {
    // The models are built here; the photographs are taken on every core.
    struct Subject {
        std::string icon, locked, preview;
        std::shared_ptr<const Mesh> model;
        SnapshotView view;
        Photos photos;
    };
    // Filled completely before painting starts; growing it later would move the elements the
    // parallel calls write to.
    std::vector<Subject> subjects;
    for (const CarSkinStyle& car : skins.cars)
        subjects.push_back({CarName(car.id),
                            CarName(car.id, Variant::Locked),
                            CarName(car.id, Variant::Preview),
                            CarTemplates::BodyMesh(car, carFootprint),
                            CarView(),
                            {}});
    for (const EnvironmentSkinStyle& environment : skins.environments)
        subjects.push_back({EnvironmentName(environment.id),
                            EnvironmentName(environment.id, Variant::Locked),
                            EnvironmentName(environment.id, Variant::Preview),
                            EnvironmentTile(environment),
                            TileView(),
                            {}});
    // After the photographs: the coins tab and the coming-soon tile, drawn at the preview's size
    // and scaled down for the icon.
    const engine::Sprite padlock = Padlock(style);
    // Laid out in pairs of icon and preview: slots 0 and 1 for the coins tab, 2 and 3 for the
    // coming-soon tile.
    SpriteRef tiles[4];
    // Each index writes only its own subject or its own pair of slots, and the padlock is only
    // read, so no lock is needed. With 12 subjects, index 12 is the coins tab and 13 the
    // coming-soon tile.
    PaintInParallel(subjects.size() + 2, [&](std::size_t i) {
        if (i < subjects.size()) {
            subjects[i].photos = Photograph(*subjects[i].model, subjects[i].view, style, padlock);
            return;
        }
        const std::size_t tile = i - subjects.size();
        SpriteRef preview =
            tile == 0 ? CoinsTab(style, style.storePreviewSize) : ComingSoon(style, style.storePreviewSize);
        SpritePainter icon(style.storeIconSize, style.storeIconSize, 1.0f);
        icon.Draw(*preview, {0.0f, 0.0f},
                  static_cast<float>(style.storeIconSize) / static_cast<float>(style.storePreviewSize));
        tiles[tile * 2] = icon.Share();
        // Moved only after the icon has been drawn from it.
        tiles[tile * 2 + 1] = std::move(preview);
    });

    Pictures pictures;
    // No entry overwrites another: ids are unique within each skin file, and cars and environments
    // have different prefixes.
    for (Subject& subject : subjects) {
        pictures[subject.icon] = std::move(subject.photos.icon);
        pictures[subject.locked] = std::move(subject.photos.locked);
        pictures[subject.preview] = std::move(subject.photos.preview);
    }
    pictures["store/coins_tab"] = tiles[0];
    pictures["store/coins_tab_preview"] = tiles[1];
    pictures["store/coming_soon"] = tiles[2];
    pictures["store/coming_soon_preview"] = tiles[3];
    for (const auto& [name, picture] : pictures) engine::Sprites::Register(name, picture);
    return pictures;
}

// Adds names only; the pixels stay shared with the entries of `pictures`.
void SkinIcons::RegisterProductNames(const engine::ContentNode& storeDatabase, const Pictures& pictures) {
    for (const engine::ContentNode& product : storeDatabase.Items("products")) {
        const std::string kind = product.Get<std::string>("class");
        const int id = product.Get<int>("id");
        std::string icon, locked, preview;
        if (kind == "CarSkinProduct") {
            icon = CarName(id), locked = CarName(id, Variant::Locked), preview = CarName(id, Variant::Preview);
        } else if (kind == "EnvironmentSkinProduct") {
            icon = EnvironmentName(id), locked = EnvironmentName(id, Variant::Locked),
            preview = EnvironmentName(id, Variant::Preview);
        } else if (kind == "CoinsTabProduct") {
            // These tiles have no locked look, so the locked name leads to the ordinary icon.
            icon = locked = "store/coins_tab", preview = "store/coins_tab_preview";
        } else if (kind == "CommingSoonProduct") {
            icon = locked = "store/coming_soon", preview = "store/coming_soon_preview";
        } else {
            continue;  // the store's own loading names what is wrong with it
        }
        // Checking the icon is enough, since Register adds the icon, locked and preview pictures
        // of a skin together.
        if (!pictures.count(icon)) {
            engine::Log::Warning("store icons: no pictures for product " + std::to_string(id) + " (" + kind + ")");
            continue;
        }
        const std::pair<const char*, const std::string*> names[3] = {
            {"unlockedIcon", &icon}, {"lockedIcon", &locked}, {"previewSprite", &preview}};
        for (const auto& [field, target] : names) {
            const std::string name = product.Get<std::string>(field, "");
            // An absent or empty name is skipped, and a name equal to the target is already
            // registered.
            if (!name.empty() && name != *target) engine::Sprites::Register(name, pictures.at(*target));
        }
    }
}

glm::ivec2 SkinIcons::CarFootprint(const engine::ContentNode& catalogue) {
    const std::vector<engine::ContentNode> kinds = catalogue.Items("movableObjects");
    // Relies on Fail not returning, because front() needs a non-empty list.
    if (kinds.empty()) catalogue.Fail("movableObjects", "needs at least one car kind");
    // The first kind is the default. The loop does not stop at a match, so of several kinds called
    // "Car" the last one counts.
    const engine::ContentNode* chosen = &kinds.front();
    for (const engine::ContentNode& kind : kinds)
        if (kind.Get<std::string>("name") == "Car") chosen = &kind;
    const std::vector<engine::ContentNode> size = chosen->Child("fieldElement").Items("size");
    if (size.size() != 2) chosen->Child("fieldElement").Fail("size", "must be [width, length]");
    // The order matters: x is the width and y the length.
    const glm::ivec2 footprint{size[0].As<int>(), size[1].As<int>()};
    if (footprint.x < 1 || footprint.y < 1) chosen->Child("fieldElement").Fail("size", "must be at least 1 x 1");
    return footprint;
}
