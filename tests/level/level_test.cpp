/*
 * Checks two ways of handling a bad index: a level's obstacle lookup throws out_of_range, while
 * the database's lookups return null. It also pins the defaults of a new level. The bad indices
 * sit right next to the valid range, so an off-by-one in either bound shows up.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "level/level_database.h"
#include "level_test_support.h"

using Velnora::Level;
using Velnora::LevelDatabase;

namespace {

TEST(LevelModel, NewLevelIsAnEmptyFifteenByFifteenLot) {
    Level level;
    EXPECT_EQ(level.Size(), glm::ivec2(15, 15));
    EXPECT_TRUE(level.MovableObjects().empty());
    EXPECT_EQ(level.ObstaclesCount(), 0);
}

TEST(LevelModel, GetObstacleOutsideTheListIsACallerError) {
    // Must outlive the level reference below, since the level's obstacles point at kinds the
    // builder owns.
    LevelBuilder builder({4, 4});
    builder.Cone({0, 0}).Cone({3, 3});
    const Level& level = builder.level;
    EXPECT_EQ(level.GetObstacle(1).Position(), glm::ivec2(3, 3));
    EXPECT_THROW(level.GetObstacle(-1), std::out_of_range);
    EXPECT_THROW(level.GetObstacle(2), std::out_of_range);
}

TEST(LevelModel, DatabaseLookupsGiveNoneOutsideTheirLists) {
    LevelDatabase database;
    for (int i = 0; i < 3; ++i) database.levels.push_back(std::make_unique<Level>());
    database.movableObjects.push_back(std::make_unique<MovableObject>());
    database.obstacles.push_back(std::make_unique<Obstacle>());

    EXPECT_EQ(database.GetLevel(0), database.levels[0].get());
    EXPECT_EQ(database.GetLevel(2), database.levels[2].get());
    // With three levels the two probes are -1 and 3, one step outside each end.
    for (int index : {-1, database.LevelsCount()}) EXPECT_EQ(database.GetLevel(index), nullptr) << index;
    EXPECT_EQ(database.GetMovableObject(0), database.movableObjects[0].get());
    for (int index : {-1, 1}) {
        EXPECT_EQ(database.GetMovableObject(index), nullptr) << index;
        EXPECT_EQ(database.GetObstacle(index), nullptr) << index;
    }
}

}  // namespace
