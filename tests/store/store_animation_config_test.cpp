/*
 * Checks how the store's animation lists are read from JSON: defaults for fields left out, the
 * time needed to close, and the errors for bad stages. Both tests build their content through one
 * helper, which adds the surrounding object, so a test writes only the lists it is about.
 */
#include "store/store_animation_config.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/content.h"

namespace {

// The name given here is not opened as a file; it is what a ContentError later returns from
// File().
std::shared_ptr<StoreAnimationConfig> Parse(const std::string& lists) {
    return StoreAnimationConfig::FromContent(engine::ContentNode::Parse(
        R"({"kind": "StoreAnimationConfig", )" + lists + "}", "store_animation_config.json"));
}

// The stages read with their defaults, and the close waits for the longest closing list.
TEST(StoreAnimationConfig, ReadsTheStagesAndWorksOutTheCloseTime) {
    auto config = Parse(R"("circleScale": [{"duration": 0.35, "ease": "BackOut", "maxValue": [1, 1, 1]}],
        "circleColor": [{}],
        "panelPositionBack": [{"delay": 0.1, "duration": 0.3, "minValue": [0, 150], "maxValue": [0, -1100]},
                              {"delay": 0.05, "duration": 0.2}],
        "previewFadeBack": [{"delay": 0.2, "duration": 0.4, "maxValue": 0}])");
    ASSERT_EQ(config->CircleScale().size(), 1u);
    const AnimationStageScale& scale = config->CircleScale()[0];
    EXPECT_EQ(scale.Delay(), 0.0f);
    EXPECT_EQ(scale.Ease(), Velnora::Ease::Type::BackOut);
    EXPECT_EQ(scale.MinValue(), glm::vec3(0.0f));
    EXPECT_EQ(scale.MaxValue(), glm::vec3(1.0f));
    // The stage was written as an empty object, so both values checked here are defaults.
    const AnimationStageColor& color = config->CircleColor()[0];
    EXPECT_EQ(color.Duration(), 0.5f);
    EXPECT_EQ(color.MinValue(), engine::Color::White());
    EXPECT_EQ(config->PanelPositionBack()[0].MaxValue(), glm::vec2(0.0f, -1100.0f));
    EXPECT_TRUE(config->PanelFade().empty());
    // Stages of a list play one after another, so their times add up: (0.1 + 0.3) + (0.05 + 0.2) =
    // 0.65.
    EXPECT_FLOAT_EQ(StoreAnimationConfig::GetListDuration(config->PanelPositionBack()), 0.65f);
    // The preview's closing list takes 0.2 + 0.4 = 0.6, so the panel's 0.65 decides.
    EXPECT_FLOAT_EQ(config->BackDuration(), 0.65f);
    EXPECT_EQ(Parse(R"("circleScale": [])")->BackDuration(), 0.0f);
}

// A stage that cannot be played is a content error naming the file and the field.
TEST(StoreAnimationConfig, BadStagesNameTheirField) {
    // A bad stage is named by list, index and field; the last case has an object where a list
    // belongs, so only the list is named.
    const struct {
        const char* lists;
        const char* field;
    } cases[] = {
        {R"("panelFade": [{"delay": -0.1}])", "panelFade[0].delay"},
        {R"("circleScale": [{"ease": "Wobbly"}])", "circleScale[0].ease"},
        {R"("panelPosition": [{"minValue": [0, 1, 2]}])", "panelPosition[0].minValue"},
        {R"("circleColor": [{"minValue": 7}])", "circleColor[0].minValue"},
        {R"("previewFade": {"duration": 1})", "previewFade"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lists);
        try {
            Parse(c.lists);
            // Reached only when Parse accepts the bad stage.
            ADD_FAILURE() << "no error";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "store_animation_config.json");
            EXPECT_EQ(error.Field(), c.field);
        }
    }
}

}  // namespace
