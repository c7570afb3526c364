#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content.h"
#include "level/level_check.h"
#include "level/level_database.h"

namespace {

// The catalogue of the shipped game, in short.
Velnora::LevelDatabase Catalogue() {
    Velnora::LevelDatabase catalogue;
    catalogue.ReadCatalogue(engine::ContentNode::Parse(R"({"kind": "LevelCatalogue",
      "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 2]}}],
      "obstacles": [{"name": "Cone", "shopIndex": 0, "fieldElement": {"size": [1, 1]}}]})",
                                                       "catalogue.json"));
    return catalogue;
}

std::vector<std::string> Fields(const std::string& level) {
    std::vector<std::string> fields;
    for (const auto& problem : Velnora::CheckLevelContent(engine::ContentNode::Parse(level, "levels/x.json"), Catalogue())) {
        EXPECT_EQ(problem.File(), "levels/x.json");
        fields.push_back(problem.Field());
    }
    return fields;
}

TEST(LevelCheck, ReportsEveryProblemOfAFileWithItsField) {
    struct Case {
        const char* what;
        std::string level;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"a clean level", R"({"kind": "Level", "size": [4, 5], "obstacles": [{"element": "Cone", "position": [0, 0], "angle": 0}],
            "movableObjects": [{"element": "Car", "position": [1, 1], "angle": 90}]})",
         {}},
        {"five problems at once",
         R"({"kind": "Level", "size": [4, 5],
            "obstacles": [{"element": "Tree", "position": [0, 0], "angle": 0}, {"element": "Cone", "position": [2, 2], "angle": 0}],
            "movableObjects": [{"element": "Car", "position": [1, 1], "angle": 45},
                               {"element": "Car", "position": [3, 4], "angle": 0},
                               {"element": "Car", "position": [2, 2], "angle": 0},
                               {"element": "Car", "position": [2, 3], "angle": 90}]})",
         {"obstacles[0].element", "movableObjects[0].angle", "movableObjects[1].position", "movableObjects[2].position",
          "movableObjects[3].position"}},
        {"a car kind among the obstacles, a cell off the lot", R"({"kind": "Level", "size": [4, 5],
            "obstacles": [{"element": "Car", "position": [0, 0], "angle": 0}],
            "movableObjects": [{"element": "Car", "position": [0, 2], "angle": 90}]})",
         {"obstacles[0].element", "movableObjects[0].position"}},
        {"missing and malformed members", R"({"kind": "Lot", "size": [4], "movableObjects": [{"element": "Car", "angle": 0}]})",
         {"kind", "size", "obstacles", "movableObjects[0].position"}},
        {"no cars", R"({"kind": "Level", "size": [4, 5], "obstacles": [], "movableObjects": []})", {"movableObjects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Fields(c.level), c.fields);
    }
}

TEST(LevelCheck, NamesTheOtherFamilyAndTheElementAlreadyOnTheCell) {
    const auto problems = Velnora::CheckLevelContent(engine::ContentNode::Parse(R"({"kind": "Level", "size": [4, 5],
        "obstacles": [{"element": "Car", "position": [3, 3], "angle": 0}, {"element": "Cone", "position": [1, 1], "angle": 0}],
        "movableObjects": [{"element": "Car", "position": [1, 0], "angle": 0}]})",
                                                                                 "levels/x.json"),
                                                     Catalogue());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(std::string(problems[0].what()).find("\"Car\" is a car kind, not an obstacle kind"), std::string::npos)
        << problems[0].what();
    EXPECT_NE(std::string(problems[1].what()).find("puts cell (1, 1) on obstacles[1]"), std::string::npos) << problems[1].what();
}

}  // namespace
