#include <gtest/gtest.h>

#include "level/movable_object.h"
#include "level/obstacle.h"
#include "store/store_test_support.h"

namespace {

// The test catalogue's skins: car skins 1 (Plain, selected first) and 2 (Taxi) with a car and a
// van each; environment skins 10 (City, selected first) and 11 (Park) with a cone each.
class LevelElementTemplateTest : public ::testing::Test {
protected:
    LevelElementTemplateTest() : run(data.Path()) {
        for (const char* name : {"Plain/Car", "Plain/Van", "Taxi/Car", "Taxi/Van", "City/Cone", "Park/Cone"})
            run.library.RegisterTemplate(engine::MakeTemplate(name, nullptr));
        run.CreateStore();
    }
    static std::string NameOf(const engine::TemplateRef& recipe) { return recipe ? recipe->Name() : "none"; }

    TempFolder data;
    GameRun run;
};

TEST_F(LevelElementTemplateTest, KindsFollowTheSelectedSkin) {
    MovableObject van;
    van.shopIndex = 1;
    Obstacle cone;
    EXPECT_EQ(NameOf(van.Template()), "Plain/Van");
    EXPECT_EQ(NameOf(cone.Template()), "City/Cone");

    StoreController::UnlockProduct(2);
    StoreController::UnlockProduct(11);
    EXPECT_EQ(NameOf(van.Template()), "Taxi/Van");
    EXPECT_EQ(NameOf(cone.Template()), "Park/Cone");
}

TEST_F(LevelElementTemplateTest, NoTemplateBeyondTheSkinsList) {
    MovableObject bus;
    bus.shopIndex = 2;
    Obstacle barrier;
    barrier.shopIndex = 1;
    EXPECT_EQ(bus.Template(), nullptr);
    EXPECT_EQ(barrier.Template(), nullptr);
}

}  // namespace
