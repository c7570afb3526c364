#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/content_library.h"
#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "scenes/game_scene.h"
#include "scenes/skin_icons.h"
#include "scenes/skin_styles.h"
#include "scenes/ui_sprites.h"
#include "test_support.h"

namespace {

glm::vec4 Pixel(const engine::Sprite& sprite, int x, int y) {
    const std::uint8_t* p = &sprite.rgba[(static_cast<std::size_t>(y) * sprite.width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// The mean colour difference of two pictures over the pixels either covers, 0 .. 1, read on a grid
// of about 128 x 128 pixels whatever the pictures' size.
double Difference(const engine::Sprite& a, const engine::Sprite& b) {
    double sum = 0.0;
    int count = 0;
    const int step = std::max(1, a.width / 128);
    for (int y = 0; y < a.height; y += step)
        for (int x = 0; x < a.width; x += step) {
            const glm::vec4 p = Pixel(a, x, y), q = Pixel(b, x, y);
            if (p.w < 0.5f && q.w < 0.5f) continue;
            sum +=
                (std::abs(p.x * p.w - q.x * q.w) + std::abs(p.y * p.w - q.y * q.w) + std::abs(p.z * p.w - q.z * q.w)) /
                3.0;
            ++count;
        }
    return count ? sum / count : 0.0;
}

// How colourful the opaque pixels of the picture's upper half are.
double Saturation(const engine::Sprite& sprite) {
    double sum = 0.0;
    int count = 0;
    for (int y = 0; y < sprite.height / 2; ++y)
        for (int x = 0; x < sprite.width; ++x) {
            const glm::vec4 p = Pixel(sprite, x, y);
            if (p.w < 0.99f) continue;
            sum += std::max({p.x, p.y, p.z}) - std::min({p.x, p.y, p.z});
            ++count;
        }
    return count ? sum / count : 0.0;
}

class SkinIconsTest : public ::testing::Test {
protected:
    engine::Engine engine{TestConfig()};
    const UiSpriteStyle style = UiSprites::Load();
    const SkinStyles skins = SkinStyles::Load();
    const SkinIcons::Pictures pictures = SkinIcons::Register(skins, style, {1, 2});

    const engine::Sprite& Find(const std::string& name) {
        const engine::Sprite* sprite = engine::Sprites::Find(name);
        if (!sprite) throw std::runtime_error("no sprite " + name);
        return *sprite;
    }
};

}  // namespace

// Every skin has its pictures, photographed on a clear background at the sizes of the style,
// and two skins never look alike.
TEST_F(SkinIconsTest, EverySkinIsPhotographedAndSkinsLookDifferent) {
    std::vector<std::string> icons, previews;
    for (const CarSkinStyle& car : skins.cars) {
        icons.push_back(SkinIcons::CarName(car.id));
        previews.push_back(SkinIcons::CarName(car.id, SkinIcons::Variant::Preview));
    }
    for (const EnvironmentSkinStyle& environment : skins.environments) {
        icons.push_back(SkinIcons::EnvironmentName(environment.id));
        previews.push_back(SkinIcons::EnvironmentName(environment.id, SkinIcons::Variant::Preview));
    }
    ASSERT_GE(icons.size(), 4u);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const engine::Sprite& icon = Find(icons[i]);
        const engine::Sprite& preview = Find(previews[i]);
        EXPECT_EQ(icon.width, style.storeIconSize) << icons[i];
        EXPECT_EQ(preview.width, style.storePreviewSize) << previews[i];
        EXPECT_EQ(Pixel(icon, 0, 0).w, 0.0f) << icons[i];
        EXPECT_EQ(Pixel(preview, preview.width / 2, preview.height / 2).w, 1.0f) << previews[i];
        EXPECT_TRUE(engine::Sprites::Has(icons[i] + "_locked"));
    }
    // Cars against cars, scenery against scenery: every pair differs visibly.
    const std::size_t cars = skins.cars.size();
    for (std::size_t i = 0; i < previews.size(); ++i)
        for (std::size_t j = i + 1; j < previews.size(); ++j)
            if ((i < cars) == (j < cars)) {
                EXPECT_GT(Difference(Find(previews[i]), Find(previews[j])), 0.03)
                    << previews[i] << " vs " << previews[j];
            }
}

// A locked skin shows the same outline, as a grey silhouette with a padlock.
TEST_F(SkinIconsTest, LockedPicturesAreGreySilhouettes) {
    for (const CarSkinStyle& car : skins.cars) {
        const engine::Sprite& icon = Find(SkinIcons::CarName(car.id));
        const engine::Sprite& locked = Find(SkinIcons::CarName(car.id, SkinIcons::Variant::Locked));
        ASSERT_EQ(locked.width, icon.width);
        // Away from the padlock (bottom right) the outline is the icon's own.
        for (int y = 0; y < icon.height / 2; ++y)
            for (int x = 0; x < icon.width / 2; ++x) ASSERT_NEAR(Pixel(locked, x, y).w, Pixel(icon, x, y).w, 0.01f);
        EXPECT_LT(Saturation(locked), 0.1) << car.name;
    }
}

// The store catalogue's own names for each product's pictures find them, shared, not copied.
TEST_F(SkinIconsTest, TheCataloguesNamesFindTheSamePictures) {
    engine::Log::Clear();
    const engine::ContentNode database = engine::ContentNode::Load(GameScene::STORE_DATABASE_FILE);
    SkinIcons::RegisterProductNames(database, pictures);
    int named = 0;
    for (const engine::ContentNode& product : database.Items("products"))
        for (const char* field : {"unlockedIcon", "lockedIcon", "previewSprite"}) {
            const std::string name = product.Get<std::string>(field, "");
            if (name.empty()) continue;
            ++named;
            EXPECT_TRUE(engine::Sprites::Has(name)) << name;
        }
    EXPECT_GT(named, 40);
    const engine::Sprite* byCatalogue = engine::Sprites::Find("store/car_skin_2_preview");
    EXPECT_EQ(byCatalogue, engine::Sprites::Find(SkinIcons::CarName(2, SkinIcons::Variant::Preview)));

    // A product whose skin has no pictures is skipped, with a word in the log.
    const engine::ContentNode stray = engine::ContentNode::Parse(
        R"({"products": [{"class": "CarSkinProduct", "id": 77, "unlockedIcon": "store/stray"}]})", "store.json");
    SkinIcons::RegisterProductNames(stray, pictures);
    EXPECT_FALSE(engine::Sprites::Has("store/stray"));
    bool warned = false;
    for (const engine::LogLine& line : engine::Log::Lines())
        warned |= line.text.find("product 77") != std::string::npos;
    EXPECT_TRUE(warned);
}

// The car kind's footprint comes from the catalogue: the kind called "Car", else the first.
TEST(SkinIconsFootprintTest, TheCarKindsFootprintComesFromTheCatalogue) {
    const auto catalogue = [](const std::string& kinds) {
        return engine::ContentNode::Parse("{\"movableObjects\": [" + kinds + "]}", "catalogue.json");
    };
    const std::string van = R"({"name": "Van", "fieldElement": {"size": [1, 3]}})";
    const std::string car = R"({"name": "Car", "fieldElement": {"size": [1, 2]}})";
    EXPECT_EQ(SkinIcons::CarFootprint(catalogue(van + "," + car)), glm::ivec2(1, 2));
    EXPECT_EQ(SkinIcons::CarFootprint(catalogue(van)), glm::ivec2(1, 3));
    EXPECT_THROW(SkinIcons::CarFootprint(catalogue("")), engine::ContentError);
    EXPECT_THROW(SkinIcons::CarFootprint(catalogue(R"({"name": "Car", "fieldElement": {"size": [0, 2]}})")),
                 engine::ContentError);
}

// Once a session has started, every picture the game's screens name is there to draw.
TEST(GameSpritesTest, EverySpriteTheGameNamesIsRegistered) {
    TempFolder data;
    engine::EngineConfig config = TestConfig();
    config.dataFolder = data.Path();
    engine::Engine engine{config};
    Velnora::ContentLibrary library;
    BootGame(engine, library);

    std::set<std::string> named;
    for (engine::GameObject* root : engine.RootObjects())
        for (engine::Image* image : root->GetComponentsInChildren<engine::Image>(true))
            if (!image->SpriteName().empty()) named.insert(image->SpriteName());
    for (const char* shown : {"ui/coin", "ui/store", "ui/replay", "ui/skip", "ui/title", "ui/video"})
        EXPECT_TRUE(named.count(shown)) << shown << " is not on any screen";
    for (const std::string& name : named) EXPECT_TRUE(engine::Sprites::Has(name)) << name;
    for (const std::string& name : UiSprites::Names()) EXPECT_TRUE(engine::Sprites::Has(name)) << name;
}
