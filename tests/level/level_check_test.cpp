/*
 * Feeds level texts to CheckLevelContent and compares the problems it returns with the field paths
 * expected. The check collects problems in a list, while Level::FromContent throws at the first
 * one, so the number-range test runs both on the same content and wants them to name the same
 * field. The texts are all read against one small catalogue of a car and a cone, and the expected
 * fields follow from the cells those two cover. The last test looks at the wording of the
 * messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/content.h"
#include "level/level.h"
#include "level/level_check.h"
#include "level/level_database.h"

namespace {

// The catalogue of the shipped game, in short.
Velnora::LevelDatabase Catalogue() {
    Velnora::LevelDatabase catalogue;
    // The car is one cell wide and two long: its anchor and a tail cell. At angle 0 the tail is
    // one row down, at 90 one column left, at 180 one row up; the cases below rest on this.
    catalogue.ReadCatalogue(engine::ContentNode::Parse(R"({"kind": "LevelCatalogue",
      "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 2]}}],
      "obstacles": [{"name": "Cone", "shopIndex": 0, "fieldElement": {"size": [1, 1]}}]})",
                                                       "catalogue.json"));
    return catalogue;
}

// Returns the field paths in the order the check reports them, and callers compare that order too.
// The file name is checked on the way, so a case lists only fields.
std::vector<std::string> Fields(const std::string& level) {
    std::vector<std::string> fields;
    for (const auto& problem :
         Velnora::CheckLevelContent(engine::ContentNode::Parse(level, "levels/x.json"), Catalogue())) {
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
    // In the case of five problems, car 1 at (3, 4) has its tail in row 5 of a lot whose last row
    // is 4. Car 2 covers (2, 2), where the cone stands, and (2, 3). Car 3 covers (2, 3) and (1,
    // 3), so it clashes with car 2 alone: a car already reported still holds its other cell. The
    // case of missing members shows that the check goes on after a wrong kind and an unusable
    // size.
    const Case cases[] = {
        {"a clean level",
         R"({"kind": "Level", "size": [4, 5], "obstacles": [{"element": "Cone", "position": [0, 0], "angle": 0}],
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
        {"a car kind among the obstacles, a cell off the lot",
         R"({"kind": "Level", "size": [4, 5],
            "obstacles": [{"element": "Car", "position": [0, 0], "angle": 0}],
            "movableObjects": [{"element": "Car", "position": [0, 2], "angle": 90}]})",
         {"obstacles[0].element", "movableObjects[0].position"}},
        {"missing and malformed members",
         R"({"kind": "Lot", "size": [4], "movableObjects": [{"element": "Car", "angle": 0}]})",
         {"kind", "size", "obstacles", "movableObjects[0].position"}},
        {"no cars", R"({"kind": "Level", "size": [4, 5], "obstacles": [], "movableObjects": []})", {"movableObjects"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Fields(c.level), c.fields);
    }
}

// Cells and sizes at the edges of the number range: one content error naming the field, from the
// check and from the game's loader alike, at once (no footprint that wraps round, no lot that
// does not fit in memory).
TEST(LevelCheck, EdgesOfTheNumberRangeAreOneErrorFromTheCheckAndTheLoader) {
    // One car alone on a 5 x 6 lot, with no obstacles to hit, so a bad position is the only thing
    // that can be reported.
    const auto car = [](const std::string& position, int angle) {
        return R"({"kind": "Level", "size": [5, 6], "obstacles": [],
            "movableObjects": [{"element": "Car", "position": )" +
               position + R"(, "angle": )" + std::to_string(angle) + "}]}";
    };
    const auto lot = [](const std::string& size) {
        return R"({"kind": "Level", "size": )" + size +
               R"(, "obstacles": [], "movableObjects": [{"element": "Car", "position": [0, 0], "angle": 0}]})";
    };
    struct Case {
        const char* what;
        std::string level;
        std::string field;
    };
    // The four extreme cells are picked so that an int overflows when the tail is added: row
    // 2147483647 plus one at angle 0, or column -2147483648 minus one at angle 90. A wrapped value
    // must not pass for a cell of the lot. The lots of 33 are one past the limit of 32 on either
    // side.
    const Case cases[] = {
        {"column at the top of the range", car("[2147483647, 0]", 0), "movableObjects[0].position"},
        {"row at the top of the range", car("[0, 2147483647]", 0), "movableObjects[0].position"},
        {"column at the bottom, tail to the left", car("[-2147483648, 0]", 90), "movableObjects[0].position"},
        {"row at the bottom, tail upwards", car("[0, -2147483648]", 180), "movableObjects[0].position"},
        {"a lot of four billion billion cells", lot("[2000000000, 2000000000]"), "size"},
        {"a lot wider than the widest", lot("[33, 6]"), "size"},
        {"a lot longer than the longest", lot("[5, 33]"), "size"},
        {"a number past a double", car("[1e400, 0]", 0), "movableObjects[0].position[0]"},
        {"a whole number past 32 bits", car("[1e300, 0]", 0), "movableObjects[0].position[0]"},
        {"a whole number past 64 bits", car("[0, 18446744073709551615]", 0), "movableObjects[0].position[1]"},
    };
    const Velnora::LevelDatabase catalogue = Catalogue();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::ContentError> problems;
        try {
            const auto content = engine::ContentNode::Parse(c.level, "levels/x.json");
            problems = Velnora::CheckLevelContent(content, catalogue);
            // The loader's error is caught here and only compared, not added to problems, or the
            // count below would be two. The outer catch serves texts that fail before the check
            // has returned a list.
            try {
                Velnora::Level::FromContent(content, catalogue);
                ADD_FAILURE() << "the loader took it";
            } catch (const engine::ContentError& error) {
                EXPECT_EQ(error.Field(), c.field) << error.what();
            }
        } catch (const engine::ContentError& error) {
            problems.push_back(error);  // the file itself cannot be read: the same for both
        }
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].File(), "levels/x.json");
        EXPECT_EQ(problems[0].Field(), c.field) << problems[0].what();
    }
    // The largest lot is fine.
    EXPECT_TRUE(
        Velnora::CheckLevelContent(engine::ContentNode::Parse(lot("[32, 32]"), "levels/x.json"), catalogue).empty());
}

// The car at (1, 0) has its tail on (1, 1), where the cone is. The message must give that shared
// cell, not the car's anchor, and the cone's own index in its list, which is 1 because the
// rejected record before it still counts.
TEST(LevelCheck, NamesTheOtherFamilyAndTheElementAlreadyOnTheCell) {
    const auto problems = Velnora::CheckLevelContent(engine::ContentNode::Parse(R"({"kind": "Level", "size": [4, 5],
        "obstacles": [{"element": "Car", "position": [3, 3], "angle": 0}, {"element": "Cone", "position": [1, 1], "angle": 0}],
        "movableObjects": [{"element": "Car", "position": [1, 0], "angle": 0}]})",
                                                                                "levels/x.json"),
                                                     Catalogue());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(std::string(problems[0].what()).find("\"Car\" is a car kind, not an obstacle kind"), std::string::npos)
        << problems[0].what();
    EXPECT_NE(std::string(problems[1].what()).find("puts cell (1, 1) on obstacles[1]"), std::string::npos)
        << problems[1].what();
}

}  // namespace
