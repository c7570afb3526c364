/*
 * Builds small configuration documents in memory and checks what GameConfigurations reads from
 * them. One test compares four stages value by value; the other feeds in one bad value at a time
 * and expects a content error carrying the file name and the path of the field. Both go through
 * Parse, so no content file is needed on disk.
 */
#include <gtest/gtest.h>

#include "engine/platform/content.h"
#include "level/game_configurations.h"

using Velnora::Ease;

namespace {

// The speed goes in as text, not as a number, and stages is the inside of the JSON array, so a
// case can put anything in either place. Empty stages make an empty array.
std::shared_ptr<GameConfigurations> Parse(const std::string& stages, const std::string& speed = "20") {
    return GameConfigurations::FromContent(
        engine::ContentNode::Parse(R"({"kind": "GameConfigurations", "maxSpeed": )" + speed +
                                       R"(, "acceleration": 40, "collisionData": [)" + stages + "]}",
                                   "game_configurations.json"));
}

TEST(LevelGameConfigurations, ReadsStagesWithEasesByName) {
    auto configurations = Parse(R"({"easeFunction": "Linear", "duration": 0.1, "offset": 6},
                                   {"easeFunction": "SineOut", "duration": 0.2, "offset": -3},
                                   {"easeFunction": "ElastinInOut", "duration": 0.3, "offset": 0},
                                   {"easeFunction": "BounceInOut", "duration": 0.4, "offset": 1.5})");
    EXPECT_EQ(configurations->MaxSpeed(), 20.0f);
    EXPECT_EQ(configurations->Acceleration(), 40.0f);
    const auto& stages = configurations->CollisionData();
    ASSERT_EQ(stages.size(), 4u);
    EXPECT_EQ(stages[0].EaseFunction(), Ease::Type::Linear);
    EXPECT_EQ(stages[1].EaseFunction(), Ease::Type::SineOut);
    EXPECT_EQ(stages[2].EaseFunction(), Ease::Type::ElastinInOut);
    EXPECT_EQ(stages[3].EaseFunction(), Ease::Type::BounceInOut);
    EXPECT_FLOAT_EQ(stages[1].Duration(), 0.2f);
    EXPECT_FLOAT_EQ(stages[1].Offset(), -3.0f);
}

TEST(LevelGameConfigurations, RejectsBadValuesNamingTheField) {
    struct Case {
        std::string stages, speed, field;
    };
    // The zero duration sits in the second stage, behind a good one, so the path has to count from
    // zero to the stage at fault: collisionData[1], not [0].
    const Case cases[] = {
        {R"({"easeFunction": "Wobbly", "duration": 0.1, "offset": 1})", "20", "collisionData[0].easeFunction"},
        {R"({"easeFunction": "Linear", "duration": 0.1, "offset": 1},
            {"easeFunction": "Linear", "duration": 0, "offset": 1})",
         "20", "collisionData[1].duration"},
        {"", "-1", "maxSpeed"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.stages, c.speed);
            // Reached only when Parse returns; without it a bad value that was accepted would pass
            // unnoticed.
            ADD_FAILURE() << "accepted " << c.field;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "game_configurations.json");
            EXPECT_EQ(error.Field(), c.field) << error.what();
        }
    }
}

}  // namespace
