/*
 * Drives a sliding on/off switch through the engine and checks its state, knob position, colours
 * and change events. MakeToggle builds the switch and hooks its event to a vector; the tests then
 * change the state by call or by touch, step frames and compare. An event is expected as soon as
 * the state is set, while a slide moves the knob over the following frames. A frame lasts 1/60 s,
 * so six frames cover the 0.1 s slide.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/smart_toggle.h"
#include "ui/ui_controls_test_support.h"

using namespace Velnora;

namespace {

constexpr engine::Color ON{0.1f, 0.8f, 0.2f, 1.0f};
constexpr engine::Color OFF{0.9f, 0.2f, 0.1f, 1.0f};
constexpr engine::Color INACTIVE{0.5f, 0.5f, 0.5f, 1.0f};

// A 200 x 80 switch in the middle of the screen with an 80 x 80 knob: the knob travels 60 either
// way from the centre.
class SmartToggleTest : public UiControlsTest {
protected:
    // The scope stays open until the return, and the tests find the toggle initialised right after
    // it without running a frame. The fields and the listener therefore have to be filled in
    // before the scope closes.
    SmartToggle* MakeToggle(bool defaultState) {
        engine::Engine::ConstructionScope scope(engine);
        engine::RectTransform* rect =
            AddRect("Toggle", &canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 80});
        rect->GetGameObject().AddComponent<engine::Image>();
        auto* toggle = rect->GetGameObject().AddComponent<SmartToggle>();
        toggle->defaultState = defaultState;
        toggle->movableElement =
            AddRect("Knob", &rect->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80});
        // movableElementGraphic is not assigned here although ExpectColours reads it, so the
        // toggle has to pick up this Image from the knob itself.
        toggle->movableElement->GetGameObject().AddComponent<engine::Image>();
        toggle->enableText = AddRect("On", &rect->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})
                                 ->GetGameObject()
                                 .AddComponent<engine::Text>();
        toggle->disableText = AddRect("Off", &rect->GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})
                                  ->GetGameObject()
                                  .AddComponent<engine::Text>();
        toggle->icon = AddImage("Icon", &rect->GetTransform(), 0, 0, 10, 10);
        toggle->activeOnTextColor = ON;
        toggle->activeOffTextColor = OFF;
        toggle->disabledTextColor = INACTIVE;
        toggle->OnStateChanged.Add([this](bool state) { events.push_back(state); });
        return toggle;
    }
    // Measured from the centre of the switch: (200 - 80) / 2 = 60, so -60 is off and 60 is on.
    static float KnobX(const SmartToggle& toggle) { return toggle.movableElement->AnchoredPosition().x; }
    // Knob, icon and labels show `state`.
    static void ExpectColours(const SmartToggle& toggle, bool state) {
        // Only the label of the current state is lit: for true, On gets ON and Off gets INACTIVE,
        // while knob and icon take ON.
        EXPECT_EQ(toggle.enableText->GetColor(), state ? ON : INACTIVE);
        EXPECT_EQ(toggle.disableText->GetColor(), state ? INACTIVE : OFF);
        EXPECT_EQ(toggle.movableElementGraphic->GetColor(), state ? ON : OFF);
        EXPECT_EQ(toggle.icon->GetColor(), state ? ON : OFF);
    }

    // Not cleared within a test, so each expectation lists the full history so far.
    std::vector<bool> events;
};

TEST_F(SmartToggleTest, StartsInItsDefaultStateSilently) {
    for (bool state : {false, true}) {
        SmartToggle* toggle = MakeToggle(state);
        EXPECT_TRUE(toggle->isInited);
        EXPECT_EQ(toggle->State(), state);
        EXPECT_FLOAT_EQ(toggle->offsetValue, 60.0f);
        EXPECT_FLOAT_EQ(KnobX(*toggle), state ? 60.0f : -60.0f);
        ExpectColours(*toggle, state);
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(SmartToggleTest, SlidesOverATenthOfASecondAndColoursAtTheEnd) {
    SmartToggle* toggle = MakeToggle(false);
    engine::Log::Clear();
    toggle->SetState(true);
    EXPECT_TRUE(engine::Log::Contains("Toggle. Current state: False  new state: True"));
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_TRUE(toggle->isBusy);

    engine.RunFrames(3);  // 0.05 s: half way in time, well past half way in distance
    EXPECT_GT(KnobX(*toggle), 0.0f);
    EXPECT_LT(KnobX(*toggle), 60.0f);
    ExpectColours(*toggle, false);

    // Seven frames in all, about 0.117 s, so the slide has ended.
    engine.RunFrames(4);
    EXPECT_FLOAT_EQ(KnobX(*toggle), 60.0f);
    EXPECT_FALSE(toggle->isBusy);
    ExpectColours(*toggle, true);
}

TEST_F(SmartToggleTest, SameStateWhileIdleSlidesInPlaceAndTellsAgain) {
    SmartToggle* toggle = MakeToggle(true);
    toggle->SetState(true);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_TRUE(toggle->isBusy);
    // The slide starts and ends at 60, so the position must not change; only isBusy reveals that
    // it runs.
    for (int i = 0; i < 7; ++i) {
        engine.RunFrame();
        EXPECT_FLOAT_EQ(KnobX(*toggle), 60.0f);
    }
    EXPECT_FALSE(toggle->isBusy);
}

TEST_F(SmartToggleTest, DuringASlideOnlyTheOtherStateIsTakenAndAtOnce) {
    SmartToggle* toggle = MakeToggle(false);
    toggle->SetState(true);
    engine.RunFrames(2);
    toggle->SetState(true);  // already on its way: ignored
    EXPECT_EQ(events, std::vector<bool>{true});

    // Two frames are 0.033 s, so the first slide is still under way. The state and the event
    // change without waiting for its end.
    toggle->SetState(false);
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->State());
    engine.RunSeconds(0.15);
    EXPECT_FLOAT_EQ(KnobX(*toggle), -60.0f);
    EXPECT_FALSE(toggle->isBusy);
    ExpectColours(*toggle, false);
}

TEST_F(SmartToggleTest, SetStateImmediatelyJumpsAndStopsASlide) {
    SmartToggle* toggle = MakeToggle(false);
    // Unlike SetState on an idle toggle, asking for the current state here tells nobody.
    toggle->SetStateImmediately(false);
    EXPECT_TRUE(events.empty());

    toggle->SetStateImmediately(true);
    EXPECT_EQ(events, std::vector<bool>{true});
    EXPECT_FLOAT_EQ(KnobX(*toggle), 60.0f);
    ExpectColours(*toggle, true);

    // Starts a slide towards -60 that is cut after one frame. The 0.15 s run below outlasts it, so
    // a surviving slide would leave the knob at -60.
    toggle->SetState(false);
    engine.RunFrame();
    toggle->SetStateImmediately(true);
    EXPECT_FALSE(toggle->isBusy);
    engine.RunSeconds(0.15);  // the stopped slide no longer drives the knob
    EXPECT_FLOAT_EQ(KnobX(*toggle), 60.0f);
    ExpectColours(*toggle, true);

    toggle->SetState(true);  // idle again, so the same state is taken
    EXPECT_EQ(events, (std::vector<bool>{true, false, true, true}));
}

TEST_F(SmartToggleTest, AReleaseOnItToggles) {
    SmartToggle* toggle = MakeToggle(false);
    Press({500, 500});
    EXPECT_TRUE(events.empty());
    Release({500, 500});
    EXPECT_EQ(events, std::vector<bool>{true});
    engine.RunSeconds(0.15);
    Tap({500, 500});
    EXPECT_EQ(events, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->State());
}

}  // namespace
