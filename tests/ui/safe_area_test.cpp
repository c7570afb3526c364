/*
 * Checks that panels are anchored to the part of the screen that cut-outs leave free. The fixture
 * centres a panel, hands it to the component under test and compares the anchors afterwards. One
 * group of tests sets the screen before the component exists; the last one changes it while the
 * component is running.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/platform/screen.h"
#include "ui/safe_area.h"
#include "ui/ui_controls_test_support.h"

using namespace Velnora;

namespace {

class SafeAreaTest : public UiControlsTest {
protected:
    // The panel starts with its anchors at 0.5, a value that shows whether it was fitted. The
    // tests check the anchors right after this returns, with no frame run.
    SafeArea* MakeSafeArea(bool conformX = true, bool conformY = true) {
        engine::Engine::ConstructionScope scope(engine);
        panel = AddRect("Panel", &canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto* area = canvas->GetGameObject().AddComponent<SafeArea>();
        area->panels.push_back(panel);
        area->ConformX = conformX;
        area->ConformY = conformY;
        return area;
    }
    void ExpectAnchors(glm::vec2 min, glm::vec2 max) const {
        EXPECT_FLOAT_EQ(panel->AnchorMin().x, min.x);
        EXPECT_FLOAT_EQ(panel->AnchorMin().y, min.y);
        EXPECT_FLOAT_EQ(panel->AnchorMax().x, max.x);
        EXPECT_FLOAT_EQ(panel->AnchorMax().y, max.y);
    }

    engine::RectTransform* panel = nullptr;
};

struct AreaCase {
    const char* name;
    int width, height;
    engine::Rect safeArea;
    bool conformX, conformY;
    // Anchors are the area's edges divided by the screen size. For the notch, 100 / 2000 gives
    // 0.05 and (100 + 1800) / 2000 gives 0.95.
    glm::vec2 anchorMin, anchorMax;
};

std::ostream& operator<<(std::ostream& out, const AreaCase& c) { return out << c.name; }

class SafeAreaAnchorTest : public SafeAreaTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(SafeAreaAnchorTest, AnchorsThePanelsToTheSafeArea) {
    const AreaCase& c = GetParam();
    engine::Screen::SetSize(c.width, c.height);
    engine::Screen::SetSafeArea(c.safeArea);
    SafeArea* area = MakeSafeArea(c.conformX, c.conformY);
    ExpectAnchors(c.anchorMin, c.anchorMax);
    // The area is remembered even in the case where it isn't applied.
    EXPECT_EQ(area->LastSafeArea, c.safeArea);
}

INSTANTIATE_TEST_SUITE_P(
    SafeArea, SafeAreaAnchorTest,
    ::testing::Values(AreaCase{"NoCutOuts", 1080, 1920, {0, 0, 1080, 1920}, true, true, {0, 0}, {1, 1}},
                      AreaCase{"Notch", 1000, 2000, {0, 100, 1000, 1800}, true, true, {0, 0.05f}, {1, 0.95f}},
                      AreaCase{"SideCutOuts", 2000, 1000, {100, 0, 1800, 1000}, true, true, {0.05f, 0}, {0.95f, 1}},
                      AreaCase{"WholeWidth", 2000, 1000, {100, 50, 1800, 900}, false, true, {0, 0.05f}, {1, 0.95f}},
                      AreaCase{"WholeHeight", 2000, 1000, {100, 50, 1800, 900}, true, false, {0.05f, 0}, {0.95f, 1}},
                      // An area reaching off the screen is not applied: the panel keeps its own anchors.
                      AreaCase{"OffScreen", 1000, 1000, {-10, 0, 1000, 1000}, true, true, {0.5f, 0.5f}, {0.5f, 0.5f}}),
    [](const auto& test) { return test.param.name; });

TEST_F(SafeAreaTest, RefitsOnlyWhenTheScreenChanges) {
    SafeArea* area = MakeSafeArea();
    ExpectAnchors({0, 0}, {1, 1});
    // A deliberately wrong anchor serves as a marker: it survives until a refit overwrites it.
    panel->SetAnchorMin({0.2f, 0.2f});
    area->Refresh();  // nothing changed: the panel's anchors stay
    ExpectAnchors({0.2f, 0.2f}, {1, 1});

    engine::Screen::SetSafeArea({0, 0, 1000, 900});
    engine.RunFrame();
    ExpectAnchors({0, 0}, {1, 0.9f});

    panel->SetAnchorMin({0.2f, 0.2f});
    // The safe area is the same as before, so the turned screen alone must cause this refit.
    engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
    engine.RunFrame();
    ExpectAnchors({0, 0}, {1, 0.9f});
}

}  // namespace
