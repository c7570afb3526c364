/*
 * Writes one line at each level and reads the lines back with level, text and count.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "test_support.h"

TEST(Log, SinkKeepsLinesWithTheirLevel) {
    ExpectErrorLines("[Test]: broken");
    engine::Log::Clear();
    engine::Log::Info("[Test]: hello");
    engine::Log::Warning("[Test]: careful");
    engine::Log::Error("[Test]: broken");
    auto lines = engine::Log::Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    EXPECT_EQ(lines[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(lines[2].text, "[Test]: broken");
    // Counts lines that contain the text, so all three match.
    EXPECT_EQ(engine::Log::Count("[Test]"), 3);
}
