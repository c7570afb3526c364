/*
 * Checks a two-sprite toggle: which sprite it shows, and whether its listeners hear of changes
 * made by code as well as by clicks. MakeToggle wires the event to a vector, and the tests assign
 * a value or tap the screen and compare.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "engine/ui/image.h"
#include "ui/ui_controls_test_support.h"
#include "ui/velnora_toggle.h"

using namespace Velnora;

namespace {

class VelnoraToggleTest : public UiControlsTest {
protected:
    VelnoraToggle* MakeToggle(bool clickOnly) {
        engine::Engine::ConstructionScope scope(engine);
        // Position 400 plus half of the size 200 gives 500, the point that the tests tap.
        engine::Image* image = AddImage("Toggle", &canvas->GetTransform(), 400, 400, 200, 200);
        auto* toggle = image->GetGameObject().AddComponent<VelnoraToggle>();
        toggle->trueSprite = "sound_on";
        toggle->falseSprite = "sound_off";
        toggle->clickOnly = clickOnly;
        toggle->onValueChange.Add([this](bool value) { events.push_back(value); });
        return toggle;
    }
    std::vector<bool> events;
};

// Who hears what: an assignment by code to false, then a click (back to true).
struct ListenCase {
    const char* name;
    bool clickOnly;
    std::vector<bool> afterAssignment;
    // Holds the whole history, not just what the click added: EveryChange expects false, then
    // true, while ClickOnly expects true alone.
    std::vector<bool> afterClick;
};

std::ostream& operator<<(std::ostream& out, const ListenCase& c) { return out << c.name; }

class VelnoraToggleListenTest : public VelnoraToggleTest, public ::testing::WithParamInterface<ListenCase> {};

TEST_P(VelnoraToggleListenTest, ShowsItsValueAndTellsItsListeners) {
    const ListenCase& c = GetParam();
    VelnoraToggle* toggle = MakeToggle(c.clickOnly);
    // No value has been set yet, so this also pins the starting value to true.
    EXPECT_EQ(toggle->image->SpriteName(), "sound_on");

    toggle->SetValue(false);
    EXPECT_EQ(toggle->image->SpriteName(), "sound_off");
    EXPECT_EQ(events, c.afterAssignment);

    Tap({500, 500});
    EXPECT_TRUE(toggle->Value());
    EXPECT_EQ(toggle->image->SpriteName(), "sound_on");
    EXPECT_EQ(events, c.afterClick);
}

INSTANTIATE_TEST_SUITE_P(VelnoraToggle, VelnoraToggleListenTest,
                         ::testing::Values(ListenCase{"EveryChange", false, {false}, {false, true}},
                                           ListenCase{"ClickOnly", true, {}, {true}}),
                         [](const auto& test) { return test.param.name; });

TEST_F(VelnoraToggleTest, ClicksAreIgnoredWhileNotInteractable) {
    // With clickOnly set, a working click would still be reported, so the empty list shows that
    // the tap was dropped.
    VelnoraToggle* toggle = MakeToggle(true);
    toggle->SetInteractable(false);
    Tap({500, 500});
    EXPECT_TRUE(toggle->Value());
    EXPECT_TRUE(events.empty());
}

}  // namespace
