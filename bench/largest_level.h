#pragma once
#include <memory>

#include "engine/platform/application.h"
#include "engine/platform/content.h"
#include "level/level.h"
#include "level/level_database.h"

namespace bench {

// The shipped level database, read once from the source tree's content.
inline const Velnora::LevelDatabase& ShippedLevels() {
    static const std::shared_ptr<Velnora::LevelDatabase> database = [] {
        engine::Application::SetContentPath(LOTBREAK_SOURCE_CONTENT_DIR);
        return Velnora::LevelDatabase::FromContent(engine::ContentNode::Load("level_database.json"));
    }();
    return *database;
}

// Index of the shipped level with the largest lot (most cars on a tie).
inline int LargestLevel(const Velnora::LevelDatabase& database) {
    int best = 0;
    auto score = [&](int index) {
        const Velnora::Level* level = database.GetLevel(index);
        return static_cast<long long>(level->Size().x) * level->Size().y * 1000 +
               static_cast<long long>(level->MovableObjects().size());
    };
    for (int i = 1; i < database.LevelsCount(); ++i)
        if (score(i) > score(best)) best = i;
    return best;
}

}  // namespace bench
