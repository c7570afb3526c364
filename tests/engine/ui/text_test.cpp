/*
 * Checks text measurement at two levels: directly on a Font, and through a Text component that
 * must report matching preferred sizes. The font tests share the Measure helper, which queries the
 * default font, so their expected numbers hold only while that font loads. The component test and
 * the missing-file test each start an Engine first.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "test_support.h"

using namespace engine;

namespace {

glm::vec2 Measure(std::string_view text, float size = 20) { return Font::Default().Measure(text, size); }

TEST(Text, MeasuresWithTheFontMetrics) {
    ASSERT_TRUE(Font::Default().Loaded());
    // Longer and larger text is wider; the size scales everything.
    EXPECT_GT(Measure("AAAA").x, Measure("AAA").x);
    EXPECT_NEAR(Measure("Network error", 40).x, 2 * Measure("Network error", 20).x, 1e-3f);
    EXPECT_NEAR(Measure("Network error", 40).y, 2 * Measure("Network error", 20).y, 1e-3f);
    // DejaVu Sans: advance of "A" is 1401 of 2048 units; a line is 2384 units (ascent 1901, descent 483).
    EXPECT_NEAR(Measure("A", 2048).x, 1401, 0.5f);
    EXPECT_NEAR(Font::Default().LineHeight(2048), 2384, 0.5f);
    EXPECT_NEAR(Measure("A").y, Font::Default().LineHeight(20), 1e-4f);
    // Kerning pulls "AV" together; a multi-byte character is one glyph.
    EXPECT_LT(Measure("AV").x, Measure("A").x + Measure("V").x - 0.5f);
    // The two bytes are UTF-8 for an accented e, which advances as far as the plain letter;
    // measuring byte by byte would add up two glyphs.
    EXPECT_NEAR(Measure("\xC3\xA9").x, Measure("e").x, 1e-4f);
    EXPECT_EQ(Measure(""), glm::vec2(0, 0));
}

TEST(Text, LineBreaksStackLines) {
    EXPECT_NEAR(Measure("ab\ncd").y, 2 * Measure("abcd").y, 1e-4f);
    EXPECT_NEAR(Measure("ab\nabc").x, Measure("abc").x, 1e-4f);
    // A trailing break opens an empty second line, which still counts towards the height.
    EXPECT_NEAR(Measure("abc\n").y, 2 * Measure("abc").y, 1e-4f);
    EXPECT_NEAR(Measure("abc\r\nabc").x, Measure("abc").x, 1e-4f);
}

TEST(Text, PreferredSizeFollowsTextAndFontSize) {
    Engine engine{TestConfig()};
    auto* text = GameObject::Create("Label")->AddComponent<Text>();
    text->SetText("Network error. Please try again later");
    text->SetFontSize(30);
    float width = text->PreferredWidth(), height = text->PreferredHeight();
    EXPECT_EQ(width, Measure("Network error. Please try again later", 30).x);
    text->SetFontSize(60);
    EXPECT_NEAR(text->PreferredWidth(), 2 * width, 1e-3f);
    text->SetText("Network error.\nPlease try again later");
    EXPECT_LT(text->PreferredWidth(), 2 * width);
    // The factor 4 is twice the font size (30 to 60) times two lines instead of one.
    EXPECT_NEAR(text->PreferredHeight(), 4 * height, 1e-3f);
}

TEST(Text, MissingFontFileFallsBackToAFixedAdvance) {
    Engine engine{TestConfig()};
    // Cleared before the font is constructed, so the count below covers only its own message.
    Log::Clear();
    Font missing("/nonexistent/font.ttf");
    EXPECT_FALSE(missing.Loaded());
    EXPECT_EQ(Log::Count("[Font]: cannot read /nonexistent/font.ttf"), 1);
    glm::vec2 size = missing.Measure("abc\nde", 10);
    // The widest line, "abc", sets the width: three advances, each scaled by size 10.
    EXPECT_NEAR(size.x, 3 * Font::FALLBACK_ADVANCE * 10, 1e-4f);
    EXPECT_NEAR(size.y, 2 * Font::FALLBACK_LINE_HEIGHT * 10, 1e-4f);
}

}  // namespace
