#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtx/string_cast.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <ostream>
#include <vector>

#include "level/level.h"
#include "level/movable_object.h"
#include "level/obstacle.h"
#include "level/swipe_solver.h"

// Readable grid vectors in test failures.
namespace glm {
inline void PrintTo(const ivec2& v, std::ostream* os) { *os << to_string(v); }
inline void PrintTo(const vec3& v, std::ostream* os) { *os << to_string(v); }
}  // namespace glm

// Element kinds and a level put together in code.
class LevelBuilder {
public:
    explicit LevelBuilder(glm::ivec2 size) { level.size = size; }

    const MovableObject* CarKind(glm::ivec2 footprint) { return AddKind(cars, footprint); }
    const Obstacle* ObstacleKind(glm::ivec2 footprint) { return AddKind(obstacles, footprint); }

    LevelBuilder& Car(glm::ivec2 footprint, glm::ivec2 position, int angle) {
        level.movableObjects.push_back({CarKind(footprint), position, angle});
        return *this;
    }
    LevelBuilder& Cone(glm::ivec2 position) {
        level.obstacles.push_back({ObstacleKind({1, 1}), position, 0});
        return *this;
    }
    // A moving barrier: its post on `post`, its arm on the next cell to the right as seen from `angle`.
    LevelBuilder& Barrier(glm::ivec2 post, int angle) {
        obstacles.push_back(std::make_unique<Obstacle>());
        obstacles.back()->SetName("Barrier");
        obstacles.back()->fieldElement.size = {2, 1};
        level.obstacles.push_back({obstacles.back().get(), post, angle});
        return *this;
    }

    Velnora::Level level;

private:
    template <class K>
    static const K* AddKind(std::vector<std::unique_ptr<K>>& kinds, glm::ivec2 footprint) {
        kinds.push_back(std::make_unique<K>());
        kinds.back()->fieldElement.size = footprint;
        return kinds.back().get();
    }
    std::vector<std::unique_ptr<MovableObject>> cars;
    std::vector<std::unique_ptr<Obstacle>> obstacles;
};

// A 5 x 7 lot where four cars hold each other up in a ring (X waits for Y, Y for U, U for V, V for
// X) and cones close the other ends:
//
//   . o . . .      o cone
//   . V . . .      V car 3, facing up
//   . V U U o      U car 2, facing right
//   o X X Y .      X car 0, facing right; Y car 1, facing up
//   . . . Y .
//   . . . . .      (the cell Y can slide into)
//   . . . o .
inline LevelBuilder Ring() {
    LevelBuilder builder({5, 7});
    builder.Cone({0, 3}).Cone({1, 0}).Cone({4, 2}).Cone({3, 6});
    builder.Car({1, 2}, {2, 3}, 90).Car({1, 2}, {3, 3}, 0).Car({1, 2}, {3, 2}, 90).Car({1, 2}, {1, 1}, 0);
    return builder;
}

// Readable swipes in test failures.
inline std::ostream& operator<<(std::ostream& os, const Swipe& s) {
    return os << "{car " << s.car << (s.forwards ? " forwards " : " backwards ") << s.cells
              << (s.leaves ? " leaves" : "") << " barrier " << s.barrier << (s.barrierOpen ? " open}" : " shut}");
}

// Plays the swipes from the start and tells whether the lot is empty at the end; every swipe must
// be one the lot offers at that point.
inline bool Clears(const Velnora::Level& level, const std::vector<Swipe>& swipes) {
    const Lot lot(level);
    Lot::State state = lot.Start();
    for (const Swipe& swipe : swipes) {
        const auto offered = lot.Swipes(state);
        if (std::find(offered.begin(), offered.end(), swipe) == offered.end()) {
            ADD_FAILURE() << "not a move here: " << swipe;
            return false;
        }
        lot.Apply(state, swipe);
    }
    return Lot::CarsLeft(state) == 0;
}
