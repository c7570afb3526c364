/*
 * Tests the loading of the level database in two settings. LevelLoaderTest writes a small content
 * set to a temporary folder, swaps single files for bad ones and expects an error naming the file
 * and the field. LevelShippedContentTest points the engine at the game's own content, solves the
 * levels and holds their order to a curve from easy to hard. In both, the engine is built with its
 * content folder first, and a ContentLibrary with the level content registered then loads by file
 * name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "core/content_library.h"
#include "engine/platform/content.h"
#include "level/game_configurations.h"
#include "level/level_content.h"
#include "level/level_database.h"
#include "level/swipe_solver.h"
#include "level_test_support.h"
#include "test_support.h"

using Velnora::Level;
using Velnora::LevelDatabase;

namespace {

// The two lists are numbered apart: Bus is movable object 1 and Barrier is obstacle 1. Levels
// refer to kinds by name, so renaming one here breaks the level texts below.
const std::string CATALOGUE = R"({"kind": "LevelCatalogue",
  "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 2]}},
                     {"name": "Bus", "shopIndex": 1, "fieldElement": {"size": [1, 4], "texture": "bus"}}],
  "obstacles": [{"name": "Cone", "shopIndex": 0, "fieldElement": {"size": [1, 1]}},
                {"name": "Barrier", "shopIndex": 1, "fieldElement": {"size": [2, 1]}}]})";

// A 4 x 5 lot: a cone in the top-left corner, a car facing right in row 1 and a bus facing down in column 3.
const std::string LEVEL = R"({"kind": "Level", "size": [4, 5],
  "obstacles": [{"element": "Cone", "position": [0, 0], "angle": 0}],
  "movableObjects": [{"element": "Car", "position": [1, 1], "angle": 90},
                     {"element": "Bus", "position": [3, 4], "angle": -180}]})";

// The four files get the same text from WriteContent, so a test can spoil one and know the other
// three are good.
const std::string DATABASE = R"({"kind": "LevelDatabase", "catalogue": "catalogue.json",
  "levels": ["levels/a.json", "levels/b.json", "levels/c.json", "levels/d.json"]})";

// LEVEL's bus, then one more car record.
std::string LevelWithCar(const std::string& position, int angle, const std::string& kind = "Car") {
    // The bus covers column 3, rows 1 to 4, and the cone (0, 0). The record under test comes
    // second, so its errors are at movableObjects[1], and an overlap with the bus is found when
    // the new car is placed.
    return R"({"kind": "Level", "size": [4, 5],
  "obstacles": [{"element": "Cone", "position": [0, 0], "angle": 0}],
  "movableObjects": [{"element": "Bus", "position": [3, 4], "angle": 180},
                     {"element": ")" +
           kind + R"(", "position": )" + position + R"(, "angle": )" + std::to_string(angle) + "}]}";
}

// A level of that size with no elements.
std::string EmptyLevel(const std::string& size) {
    return R"({"kind": "Level", "size": )" + size + R"(, "obstacles": [], "movableObjects": []})";
}

// The order of the members matters: MakeConfig runs while engine is being initialised and reads
// content.Path(), so content must be declared, and thus built, before engine.
class LevelLoaderTest : public ::testing::Test {
protected:
    LevelLoaderTest() : engine(MakeConfig()) {}
    engine::EngineConfig MakeConfig() {
        auto config = TestConfig();
        config.contentFolder = content.Path();
        return config;
    }
    // Writes the valid content set, with `replaced` files swapped for other text.
    void WriteContent(const std::map<std::string, std::string>& replaced = {}) {
        // Starts from the full valid set each time and overwrites what is on disk, so a file
        // spoilt by an earlier call in the same test is good again. A name in replaced that is not
        // in the set is written as an extra file.
        std::map<std::string, std::string> files = {{"catalogue.json", CATALOGUE}, {"level_database.json", DATABASE}};
        for (const char* name : {"a", "b", "c", "d"}) files[std::string("levels/") + name + ".json"] = LEVEL;
        for (const auto& [name, text] : replaced) files[name] = text;
        std::filesystem::create_directories(content.Path() / "levels");
        for (const auto& [name, text] : files) std::ofstream(content.Path() / name) << text;
    }
    // Uses a new library for each call, so a case cannot be handed a database that an earlier one
    // loaded. The returned pointer keeps the database alive after the library is gone.
    std::shared_ptr<LevelDatabase> Load() {
        Velnora::ContentLibrary library;
        Velnora::RegisterLevelContent(library);
        return library.LoadAsset<LevelDatabase>("level_database.json");
    }

    TempFolder content;
    engine::Engine engine;
};

TEST_F(LevelLoaderTest, ReadsTheDatabaseItsCatalogueAndItsLevels) {
    WriteContent();
    auto database = Load();
    ASSERT_EQ(database->LevelsCount(), 4);
    ASSERT_EQ(database->MovableObjectsCount(), 2);
    ASSERT_EQ(database->ObstaclesCount(), 2);

    const ::MovableObject* bus = database->GetMovableObject(1);
    EXPECT_EQ(bus->Name(), "Bus");
    EXPECT_EQ(bus->shopIndex, 1);
    EXPECT_EQ(bus->Size(), glm::ivec2(1, 4));
    EXPECT_EQ(bus->fieldElement.texture, "bus");
    EXPECT_EQ(database->GetObstacle(1)->Size(), glm::ivec2(2, 1));

    const Level* level = database->GetLevel(2);
    // The name is the file name without folder and extension: levels/c.json, third in the list,
    // gives "c".
    EXPECT_EQ(level->Name(), "c");
    EXPECT_EQ(level->Size(), glm::ivec2(4, 5));
    ASSERT_EQ(level->MovableObjects().size(), 2u);
    const auto& car = level->MovableObjects()[1];
    // Compares pointers: a record refers to the catalogue's own entry, not to a copy of it.
    EXPECT_EQ(car.MovableObject(), bus);
    EXPECT_EQ(car.Position(), glm::ivec2(3, 4));
    // The angle stays as written; -180 is not turned into 180, though both cover the same cells.
    EXPECT_EQ(car.Angle(), -180);
    EXPECT_EQ(level->GetObstacle(0).Obstacle(), database->GetObstacle(0));
    // Each level has records of its own.
    EXPECT_NE(&database->GetLevel(0)->MovableObjects()[0], &level->MovableObjects()[0]);
}

TEST_F(LevelLoaderTest, RejectsBadContentNamingTheFileAndTheField) {
    // Each case replaces one file of the valid set; the error must name that file and the field.
    struct Case {
        const char* what;
        std::string file, text, field;
    };
    // At angle 270 the tail points right, so a car at (2, 2) also covers (3, 2), which the bus
    // holds. The lots of size [0, 5] and [4, -1] have no cars either, yet the error must be the
    // size, so that is looked at first. The broken catalogues also lack kinds the levels use, so
    // their errors show that the catalogue is read before any level. A full turn of 360 is refused
    // rather than taken as 0.
    const Case cases[] = {
        {"unknown car kind", "levels/b.json", LevelWithCar("[1, 1]", 90, "Tank"), "movableObjects[1].element"},
        {"car kind as obstacle", "levels/b.json",
         R"({"kind": "Level", "size": [4, 5], "obstacles": [{"element": "Car", "position": [0, 0], "angle": 0}],
             "movableObjects": [{"element": "Car", "position": [1, 1], "angle": 90}]})",
         "obstacles[0].element"},
        {"angle off the grid", "levels/b.json", LevelWithCar("[1, 1]", 45), "movableObjects[1].angle"},
        {"angle of a full turn", "levels/b.json", LevelWithCar("[1, 1]", 360), "movableObjects[1].angle"},
        {"car beyond the bottom edge", "levels/c.json", LevelWithCar("[1, 4]", 0), "movableObjects[1].position"},
        {"car's tail beyond the left edge", "levels/c.json", LevelWithCar("[0, 1]", 90), "movableObjects[1].position"},
        {"car on the bus", "levels/c.json", LevelWithCar("[2, 2]", 270), "movableObjects[1].position"},
        {"car on the cone", "levels/c.json", LevelWithCar("[0, 0]", 0), "movableObjects[1].position"},
        {"position not a pair", "levels/c.json", LevelWithCar("[1]", 0), "movableObjects[1].position"},
        {"empty lot", "levels/d.json", EmptyLevel("[0, 5]"), "size"},
        {"negative height", "levels/d.json", EmptyLevel("[4, -1]"), "size"},
        {"level without cars", "levels/d.json", EmptyLevel("[4, 5]"), "movableObjects"},
        {"level file of another kind", "levels/a.json", R"({"kind": "LevelCatalogue"})", "kind"},
        {"footprint without length", "catalogue.json",
         R"({"kind": "LevelCatalogue", "obstacles": [],
             "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 0]}}]})",
         "movableObjects[0].fieldElement.size"},
        {"footprint longer than the longest lot", "catalogue.json",
         R"({"kind": "LevelCatalogue", "obstacles": [],
             "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 2147483647]}}]})",
         "movableObjects[0].fieldElement.size"},
        {"negative shop index", "catalogue.json",
         R"({"kind": "LevelCatalogue", "movableObjects": [],
             "obstacles": [{"name": "Cone", "shopIndex": -1, "fieldElement": {"size": [1, 1]}}]})",
         "obstacles[0].shopIndex"},
        {"two kinds of one name", "catalogue.json",
         R"({"kind": "LevelCatalogue", "obstacles": [],
             "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 2]}},
                                {"name": "Car", "shopIndex": 1, "fieldElement": {"size": [1, 3]}}]})",
         "movableObjects[1].name"},
        {"three levels", "level_database.json",
         R"({"kind": "LevelDatabase", "catalogue": "catalogue.json",
             "levels": ["levels/a.json", "levels/b.json", "levels/c.json"]})",
         "levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteContent({{c.file, c.text}});
        try {
            Load();
            // Load must throw; getting this far means the bad file was accepted. The loop goes on,
            // so one run shows each case that fails.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), c.file) << error.what();
            EXPECT_EQ(error.Field(), c.field) << error.what();
        }
    }
}

TEST_F(LevelLoaderTest, NamesTheElementAlreadyOnTheCell) {
    // The car covers (3, 2) and (3, 3), both held by the bus; the cell named is the first, its
    // anchor.
    WriteContent({{"levels/a.json", LevelWithCar("[3, 2]", 0)}});
    try {
        Load();
        FAIL() << "loaded";
    } catch (const engine::ContentError& error) {
        std::string message = error.what();
        EXPECT_NE(message.find("cell (3, 2) on movableObjects[0]"), std::string::npos) << message;
    }
}

// The levels that ship with the game.
class LevelShippedContentTest : public ::testing::Test {
protected:
    // MakeConfig reads no member here, so it can be static. The library is registered in the body,
    // once the engine exists.
    LevelShippedContentTest() : engine(MakeConfig()) { Velnora::RegisterLevelContent(library); }
    static engine::EngineConfig MakeConfig() {
        auto config = TestConfig();
        config.contentFolder = LOTBREAK_TEST_CONTENT_DIR;
        return config;
    }
    engine::Engine engine;
    Velnora::ContentLibrary library;
};

// The hardest shipped levels, at the end of the list, need a slide; the search proves their
// shortest clearing (the lengths a search through every state found).
TEST_F(LevelShippedContentTest, TheHardestLevelsAreProvenShortest) {
    auto database = library.LoadAsset<LevelDatabase>("level_database.json");
    const std::map<std::string, std::size_t> shortest{
        {"level_149", 31}, {"level_150", 31}, {"level_151", 31}, {"level_152", 31}};
    SwipeSolverOptions options;
    options.maxStates = 1000000;
    std::size_t found = 0;
    for (int i = 0; i < database->LevelsCount(); ++i) {
        const Level* level = database->GetLevel(i);
        const auto expected = shortest.find(level->Name());
        if (expected == shortest.end()) continue;
        // Counts the levels met by name. Without it, renaming or dropping one of the four would
        // skip its checks and the test would still pass.
        ++found;
        SCOPED_TRACE(level->Name());
        const SwipeSolution solution = SolveSwipes(*level, options);
        ASSERT_TRUE(solution.solved);
        EXPECT_TRUE(solution.shortest);
        EXPECT_EQ(solution.swipes.size(), expected->second);
        EXPECT_TRUE(Clears(*level, solution.swipes));
    }
    EXPECT_EQ(found, shortest.size());
}

// Every shipped level loads through the game's loader and the solver clears it with the game's
// own moves; every swipe of its solution is one the lot offers at that point. The list teaches
// first and asks for more later.
TEST_F(LevelShippedContentTest, EveryLevelLoadsAndCanBeCleared) {
    auto database = library.LoadAsset<LevelDatabase>("level_database.json");
    // Must stop the test when it fails, as later steps index the list without checking: shapes[4],
    // the first ten shapes, and a third that must not be zero to divide by.
    ASSERT_GE(database->LevelsCount(), 60);
    EXPECT_GE(database->MovableObjectsCount(), 3);
    struct Shape {
        int cars, rounds, slides;
        bool barrier;  // some swipe waits for a barrier
    };
    std::vector<Shape> shapes;
    SwipeSolverOptions options;
    // Any order that clears the lot will do here, so the solver is not asked for a shortest one
    // over the whole list.
    options.shortest = false;
    for (int i = 0; i < database->LevelsCount(); ++i) {
        const Level* level = database->GetLevel(i);
        SCOPED_TRACE(level->Name());
        // A portrait phone: from 5 x 6 up to 10 x 14, never wider than tall.
        EXPECT_GE(level->Size().x, 5);
        EXPECT_LE(level->Size().x, 10);
        EXPECT_GE(level->Size().y, 6);
        EXPECT_LE(level->Size().y, 14);
        EXPECT_LE(level->Size().x, level->Size().y);
        const int cars = static_cast<int>(level->MovableObjects().size());
        EXPECT_GE(cars, 2);
        EXPECT_LE(cars, 30);

        const SwipeSolution solution = SolveSwipes(*level, options);
        ASSERT_TRUE(solution.solved);
        // Tries the swipes on the level itself, so the solver's own word that it is solved is not
        // the only evidence.
        EXPECT_TRUE(Clears(*level, solution.swipes));
        // One entry per level in database order, since a failed ASSERT above leaves the test; that
        // is why shapes[i] and GetLevel(i) can be paired below. A barrier of 0 or more marks a
        // swipe that waits for one, a negative value none.
        shapes.push_back({cars, solution.rounds, solution.slides,
                          std::any_of(solution.swipes.begin(), solution.swipes.end(),
                                      [](const Swipe& s) { return s.barrier >= 0; })});
    }
    // The first level carries the tutorial: both cars drive straight out.
    EXPECT_EQ(shapes[0].rounds, 1);
    // Then small, gentle lots: a few cars, nothing to slide, no barrier.
    for (std::size_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(database->GetLevel(static_cast<int>(i))->Name());
        EXPECT_LE(shapes[i].cars, 6);
        EXPECT_LE(shapes[i].rounds, 3);
        EXPECT_EQ(shapes[i].slides, 0);
        EXPECT_FALSE(shapes[i].barrier);
    }
    // Later on: more cars, longer chains of cars waiting on each other, cars to slide partway
    // first, barriers to wait for.
    const std::size_t third = shapes.size() / 3;
    // Averages one int field, picked by a pointer to member, over the levels from `from` up to but
    // not including `to`. The range must not be empty, or it divides by zero.
    const auto average = [&](std::size_t from, std::size_t to, int Shape::*field) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += shapes[i].*field;
        return sum / static_cast<double>(to - from);
    };
    // Averages leave room for a single easy level late in the list; only the trend has to hold.
    EXPECT_GT(average(shapes.size() - third, shapes.size(), &Shape::cars), 2 * average(0, third, &Shape::cars));
    EXPECT_GT(average(shapes.size() - third, shapes.size(), &Shape::rounds), average(0, third, &Shape::rounds) + 1);
    EXPECT_GE(std::count_if(shapes.begin(), shapes.end(), [](const Shape& s) { return s.slides > 0; }), 10);
    EXPECT_GE(std::count_if(shapes.begin(), shapes.end(), [](const Shape& s) { return s.barrier; }), 10);
    // Looks at the first ten levels only, so a barrier can first appear at index 10.
    EXPECT_FALSE(std::any_of(shapes.begin(), shapes.begin() + 10, [](const Shape& s) { return s.barrier; }));
}

TEST_F(LevelShippedContentTest, TuningLoads) {
    // Loads the tuning file by the same registration as the levels, and asks only for a speed
    // above zero and at least one stage, so the values can be tuned freely.
    auto configurations = library.LoadAsset<GameConfigurations>("game_configurations.json");
    EXPECT_GT(configurations->MaxSpeed(), 0.0f);
    EXPECT_FALSE(configurations->CollisionData().empty());
}

}  // namespace
