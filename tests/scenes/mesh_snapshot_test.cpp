#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/mesh.h"
#include "scenes/mesh_snapshot.h"
#include "scenes/model_builder.h"

namespace {

glm::ivec4 Pixel(const engine::Sprite& sprite, int x, int y) {
    const std::uint8_t* p = &sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

SnapshotView NoShadow() {
    SnapshotView view;
    view.groundShadow = engine::Color::Clear();
    return view;
}

// Opaque rows of one column, top to bottom.
std::vector<int> OpaqueRows(const engine::Sprite& sprite, int x) {
    std::vector<int> rows;
    for (int y = 0; y < sprite.height; ++y)
        if (Pixel(sprite, x, y).w == 255) rows.push_back(y);
    return rows;
}

}  // namespace

// A white box seen from above: its lit top is brighter than its side, the background stays
// clear, and the box fills the picture up to the margins.
TEST(MeshSnapshotTest, TheLitTopIsBrighterThanTheSideOnAClearBackground) {
    engine::Mesh box = engine::Mesh::Box({1, 1, 1});
    box.SetColor(engine::Color::White());
    const SnapshotView view = NoShadow();
    const engine::Sprite picture = MeshSnapshot::Render(box, 96, 96, view);
    ASSERT_EQ(picture.width, 96);
    ASSERT_EQ(picture.height, 96);
    for (glm::ivec2 corner : {glm::ivec2(0, 0), glm::ivec2(95, 0), glm::ivec2(0, 95), glm::ivec2(95, 95)})
        EXPECT_EQ(Pixel(picture, corner.x, corner.y).w, 0);

    const std::vector<int> rows = OpaqueRows(picture, 48);
    ASSERT_GT(rows.size(), 40u);
    const glm::ivec4 top = Pixel(picture, 48, rows.front() + 4);
    const glm::ivec4 side = Pixel(picture, 48, rows.back() - 4);
    EXPECT_GT(top.x, side.x + 30);
    // Edges are smoothed: some pixels on the silhouette are partly covered.
    int partial = 0;
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4)
        if (picture.rgba[i] > 0 && picture.rgba[i] < 255) ++partial;
    EXPECT_GT(partial, 40);
    // Fitted: the silhouette reaches the margin on at least one axis and stays inside on both.
    int minX = 96, maxX = -1, minY = 96, maxY = -1;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x)
            if (Pixel(picture, x, y).w > 0)
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    const int margin = static_cast<int>(96 * view.margin);
    EXPECT_GE(minX, margin - 1);
    EXPECT_GE(minY, margin - 1);
    EXPECT_LE(maxX, 96 - margin);
    EXPECT_LE(maxY, 96 - margin);
    EXPECT_TRUE(minX <= margin + 1 || minY <= margin + 1);
}

// The nearer of two models hides the farther, whichever is drawn first.
TEST(MeshSnapshotTest, TheNearerSurfaceHidesTheFarther) {
    struct Case {
        std::string name;
        float redZ;  // the camera looks along +z: negative is nearer
        bool redFirst;
        bool redSeen;
    };
    const std::vector<Case> cases{
        {"red in front, drawn first", -2.0f, true, true},
        {"red in front, drawn last", -2.0f, false, true},
        {"red behind, drawn first", 2.0f, true, false},
        {"red behind, drawn last", 2.0f, false, false},
    };
    SnapshotView view = NoShadow();
    view.yawDegrees = 0.0f;
    view.pitchDegrees = 0.0f;
    for (const Case& c : cases) {
        ModelBuilder model;
        const engine::Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
        const auto addRed = [&] { model.Add(engine::Mesh::Box({1, 1, 1}), {0, 0, c.redZ}, red); };
        if (c.redFirst) addRed();
        model.Add(engine::Mesh::Box({3, 3, 1}), {0, 0, 0}, blue);
        if (!c.redFirst) addRed();
        const engine::Sprite picture = MeshSnapshot::Render(*model.Build(), 64, 64, view);
        const glm::ivec4 middle = Pixel(picture, 32, 32);
        EXPECT_EQ(middle.w, 255) << c.name;
        if (c.redSeen) {
            EXPECT_GT(middle.x, 100) << c.name;
            EXPECT_EQ(middle.z, 0) << c.name;
        } else {
            EXPECT_EQ(middle.x, 0) << c.name;
            EXPECT_GT(middle.z, 100) << c.name;
        }
    }
}

// The ground shadow lies under the model, softly, and leaves the corners clear.
TEST(MeshSnapshotTest, AGroundShadowLiesUnderTheModel) {
    engine::Mesh box = engine::Mesh::Box({1, 0.2f, 1});
    box.SetColor(engine::Color::White());
    const engine::Sprite shadowed = MeshSnapshot::Render(box, 64, 64);
    const engine::Sprite plain = MeshSnapshot::Render(box, 64, 64, NoShadow());
    int darker = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (Pixel(shadowed, x, y).w > Pixel(plain, x, y).w) ++darker;
    EXPECT_GT(darker, 20);
    EXPECT_EQ(Pixel(shadowed, 0, 0).w, 0);
    EXPECT_TRUE(MeshSnapshot::Render(engine::Mesh{}, 16, 16).rgba == std::vector<std::uint8_t>(16 * 16 * 4, 0));
}
