/*
 * Checks a full-size invisible zone that opens, closes, and closes itself when tapped. The
 * callback records each change of state, so a repeated call that changes nothing shows up as a
 * missing entry.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/image.h"
#include "ui/click_zone.h"
#include "ui/ui_controls_test_support.h"

using namespace Velnora;

namespace {

using ClickZoneTest = UiControlsTest;

TEST_F(ClickZoneTest, OpensAndClosesOnceAndATapClosesIt) {
    engine::Image* catcher = AddImage("Zone", &canvas->GetTransform(), 0, 0, 1000, 1000);
    // The image is fully transparent yet still has to catch the tap at (300, 700).
    catcher->SetColor(engine::Color::Clear());
    auto* zone = catcher->GetGameObject().AddComponent<ClickZone>();
    std::vector<bool> calls;
    ClickZone::SetOnZoneClick([&](bool opened) { calls.push_back(opened); });
    EXPECT_EQ(ClickZone::Instance(), zone);
    // The zone starts hidden, and Instance() finds it all the same.
    EXPECT_FALSE(zone->GetGameObject().ActiveSelf());

    ClickZone::Close();  // closed already
    EXPECT_TRUE(calls.empty());

    ClickZone::Open();
    ClickZone::Open();  // open already: nothing more
    EXPECT_TRUE(zone->isOpened);
    EXPECT_TRUE(zone->GetGameObject().ActiveSelf());
    EXPECT_EQ(calls, std::vector<bool>{true});

    Tap({300, 700});
    EXPECT_FALSE(zone->isOpened);
    EXPECT_FALSE(zone->GetGameObject().ActiveSelf());
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    ClickZone::Close();
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
}

}  // namespace
