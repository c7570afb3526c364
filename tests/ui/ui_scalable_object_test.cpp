/*
 * Checks how a panel pops in and out by scale, sampling it after each frame. The parameterised
 * test follows one pop from its first value over the peak to the end, and the plain test covers
 * immediate calls and a call that interrupts a running hide.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/time.h"
#include "ui/ui_controls_test_support.h"
#include "ui/ui_scalable_object.h"

using namespace Velnora;

namespace {

class UIScalableObjectTest : public UiControlsTest {
protected:
    UIScalableObjectTest() {
        scalable.rect =
            AddRect("Panel", &canvas->GetTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 300});
    }
    float Scale() const { return scalable.rect->GetTransform().LocalScale().x; }

    UIScalableObject scalable;  // default duration 0.55 s
    int completions = 0;
};

// A pop with multiplier 1.1: the overshoot and when it is reached, then the final scale.
struct PopCase {
    const char* name;
    bool show;
    // Seconds from the start of the pop. The two cases mirror each other within the 0.55 s
    // duration: 0.55 - 0.352 = 0.198.
    float peakTime;
    float endScale;
};

std::ostream& operator<<(std::ostream& out, const PopCase& c) { return out << c.name; }

class UIScalableObjectPopTest : public UIScalableObjectTest, public ::testing::WithParamInterface<PopCase> {};

TEST_P(UIScalableObjectPopTest, OvershootsThenSettles) {
    const PopCase& c = GetParam();
    if (c.show) scalable.Show(false, 1.1f);
    else scalable.Hide(false, 1.1f, [this] { ++completions; });
    EXPECT_FLOAT_EQ(Scale(), c.show ? 0.0f : 1.0f);

    float peak = 0.0f;
    // Read from the engine clock and compared with peakTime directly, which works because no frame
    // runs before the pop starts.
    double peakAt = 0.0;
    for (int frame = 1; frame <= 30; ++frame) {  // 0.5 s
        engine.RunFrame();
        if (Scale() > peak) {
            peak = Scale();
            peakAt = engine::Time::UnscaledTime();
        }
    }
    EXPECT_NEAR(peak, 1.1f, 0.002f);
    EXPECT_NEAR(peakAt, c.peakTime, 1.0 / 60.0);
    // After 30 frames the pop has 0.05 s left, so neither the final scale nor the callback may
    // have come yet. Four more frames make 0.567 s.
    EXPECT_NE(Scale(), c.endScale);
    EXPECT_EQ(completions, 0);

    engine.RunFrames(4);  // past 0.55 s
    EXPECT_FLOAT_EQ(Scale(), c.endScale);
    EXPECT_EQ(completions, c.show ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(UIScalableObject, UIScalableObjectPopTest,
                         ::testing::Values(PopCase{"Show", true, 0.352f, 1.0f}, PopCase{"Hide", false, 0.198f, 0.0f}),
                         [](const auto& test) { return test.param.name; });

TEST_F(UIScalableObjectTest, ImmediatelyJumpsAndTheLastCallWins) {
    scalable.Hide(true, 1.1f, [this] { ++completions; });
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    EXPECT_EQ(completions, 1);

    // Five frames are 0.083 s, so this hide is cut early. Left running, it would reach 0 within
    // the 0.6 s below.
    scalable.Hide(false, 1.1f, {});
    engine.RunFrames(5);
    scalable.Show(true, 1.1f);  // the hide under way must not take the panel away afterwards
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    engine.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

}  // namespace
