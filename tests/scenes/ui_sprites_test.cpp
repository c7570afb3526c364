#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "engine/scene/engine.h"
#include "engine/ui/sprite.h"
#include "scenes/ui_sprites.h"
#include "test_support.h"

namespace {

int Alpha(const engine::Sprite& sprite, int x, int y) {
    return sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4 + 3];
}

nlohmann::json ShippedFile() {
    auto text = engine::files::ReadAll(std::filesystem::path(LOTBREAK_TEST_CONTENT_DIR) / UiSprites::FILE);
    return nlohmann::json::parse(*text);
}

UiSpriteStyle Read(const nlohmann::json& json) {
    return UiSprites::Read(engine::ContentNode::Parse(json.dump(), UiSprites::FILE));
}

}  // namespace

// A wrong field stops start-up with one error naming the file and the field.
TEST(UiSpritesTest, ContentErrorsNameTheFileAndTheField) {
    struct Case {
        std::string name;
        std::function<void(nlohmann::json&)> edit;
        std::string field;
    };
    const std::vector<Case> cases{
        {"tiny icons", [](nlohmann::json& j) { j["sizes"]["icon"] = 4; }, "sizes.icon"},
        {"huge title",
         [](nlohmann::json& j) {
             j["sizes"]["title"] = {4096, 256};
         },
         "sizes.title[0]"},
        {"a size that is no pair", [](nlohmann::json& j) { j["sizes"]["pill"] = {128}; }, "sizes.pill"},
        {"a missing ramp colour", [](nlohmann::json& j) { j["palette"]["green"].erase("dark"); }, "palette.green.dark"},
        {"a colour that is no colour", [](nlohmann::json& j) { j["palette"]["outline"] = "navy"; }, "palette.outline"},
        {"an empty title", [](nlohmann::json& j) { j["title"]["text"] = ""; }, "title.text"},
        {"no title font", [](nlohmann::json& j) { j["title"].erase("font"); }, "title.font"},
    };
    EXPECT_NO_THROW(Read(ShippedFile()));
    for (const Case& c : cases) {
        nlohmann::json json = ShippedFile();
        c.edit(json);
        try {
            Read(json);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), UiSprites::FILE) << c.name;
            EXPECT_EQ(error.Field(), c.field) << c.name;
        }
    }
}

// Every UI sprite is drawn: something opaque in it, clear corners (nothing is cut off at the
// picture's edge), and sliced ones with borders that leave a middle to stretch, along which the
// picture does not change.
TEST(UiSpritesTest, EverySpriteIsDrawnAndSlicedOnesStretchCleanly) {
    engine::Engine engine{TestConfig()};
    const UiSpriteStyle style = UiSprites::Load();
    UiSprites::Register(style);
    int sliced = 0;
    for (const std::string& name : UiSprites::Names()) {
        const engine::Sprite* sprite = engine::Sprites::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        ASSERT_EQ(sprite->rgba.size(), static_cast<std::size_t>(sprite->width) * sprite->height * 4) << name;
        int covered = 0;
        for (std::size_t i = 3; i < sprite->rgba.size(); i += 4) covered += sprite->rgba[i] > 64;
        EXPECT_GT(covered, sprite->width * sprite->height / 4) << name;
        for (int y : {0, sprite->height - 1})
            for (int x : {0, sprite->width - 1})
                EXPECT_EQ(Alpha(*sprite, x, y), 0) << name << " corner " << x << ", " << y;

        const glm::vec4 border = sprite->border;  // left, bottom, right, top
        if (border == glm::vec4(0.0f)) continue;
        ++sliced;
        EXPECT_GE(std::min({border.x, border.y, border.z, border.w}), 8.0f) << name;
        EXPECT_LE(border.x + border.z, static_cast<float>(sprite->width) - 2.0f) << name;
        EXPECT_LE(border.y + border.w, static_cast<float>(sprite->height) - 2.0f) << name;
        for (int y = 0; y < sprite->height; ++y)
            for (int x = static_cast<int>(border.x); x < sprite->width - static_cast<int>(border.z); ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(
                        sprite->rgba[(static_cast<std::size_t>(y) * sprite->width + x) * 4 + c],
                        sprite
                            ->rgba[(static_cast<std::size_t>(y) * sprite->width + static_cast<int>(border.x)) * 4 + c],
                        2)
                        << name << " changes along its stretched middle at " << x << ", " << y;
    }
    EXPECT_EQ(sliced, 7);
    // The pointer's fingertip is where the tutorial pivots it: 30 % across, 10 % down.
    const engine::Sprite* hand = engine::Sprites::Find("ui/hand_pointer");
    int tipRow = hand->height;
    for (int y = 0; y < hand->height && tipRow == hand->height; ++y)
        for (int x = 0; x < hand->width; ++x)
            if (Alpha(*hand, x, y) == 255) {
                tipRow = y;
                EXPECT_NEAR(x, hand->width * 0.3, hand->width * 0.1);
                break;
            }
    EXPECT_NEAR(tipRow, hand->height * 0.05, hand->height * 0.05);
}

// The store tints its disc, shine, tiles, tabs and dots where it shows them: they carry no colour
// of their own (the disc, shine and dot pure white, the tile and tab white with a grey rim), so a
// tint comes out as the colour asked for. The tab's foot runs to the picture's bottom edge, to
// sit flush on the panel under it.
TEST(UiSpritesTest, TheStoresTintedShapesAreColourless) {
    engine::Engine engine{TestConfig()};
    UiSprites::Register(UiSprites::Load());
    for (const char* name : {"ui/disc", "ui/shine", "ui/dot", "ui/tile", "ui/tab"}) {
        const engine::Sprite* sprite = engine::Sprites::Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        const bool white = std::string(name) != "ui/tile" && std::string(name) != "ui/tab";
        int lightest = 0;
        for (std::size_t i = 0; i < sprite->rgba.size(); i += 4) {
            const std::uint8_t* p = &sprite->rgba[i];
            if (p[3] == 0) continue;
            ASSERT_TRUE(p[0] == p[1] && p[1] == p[2]) << name << " has a colour at pixel " << i / 4;
            if (white) {
                ASSERT_EQ(p[0], 255) << name << " is not white at pixel " << i / 4;
            }
            lightest = std::max<int>(lightest, p[0]);
        }
        EXPECT_EQ(lightest, 255) << name;
    }
    const engine::Sprite* tab = engine::Sprites::Find("ui/tab");
    EXPECT_EQ(Alpha(*tab, tab->width / 2, tab->height - 1), 255);
    EXPECT_EQ(Alpha(*tab, static_cast<int>(tab->border.x), tab->height - 1), 255);
}
