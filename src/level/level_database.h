#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_asset.h"
#include "level/level.h"
#include "level/movable_object.h"
#include "level/obstacle.h"

namespace engine {
class ContentNode;
}

namespace Velnora {

// The game's levels in play order and the catalogue of every car and obstacle kind. It owns the
// kinds and the levels; the levels' records point at the kinds.
class LevelDatabase : public DataAsset {
public:
    // After the last level the game draws a later level at random, other than the one just played:
    // that needs at least two levels beyond the first two.
    static constexpr int MIN_LEVELS_COUNT = 4;

    std::vector<std::unique_ptr<Level>> levels;
    std::vector<std::unique_ptr<::Obstacle>> obstacles;
    std::vector<std::unique_ptr<::MovableObject>> movableObjects;
    // Pictures of the level editor's grid; the game does not read them.
    std::string placeholderTexture;
    std::string greenTexture;
    std::string redTexture;
    std::string itemBackgroundTexture;
    // The file the kinds were read from, so a check of the kinds can name their fields.
    std::string catalogueFile;

    int LevelsCount() const { return static_cast<int>(levels.size()); }
    int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
    int MovableObjectsCount() const { return static_cast<int>(movableObjects.size()); }
    // nullptr for an index outside the list.
    const Level* GetLevel(int index) const;
    const ::Obstacle* GetObstacle(int index) const;
    const ::MovableObject* GetMovableObject(int index) const;

    // The kind of that name; nullptr when the catalogue has none.
    const ::Obstacle* FindObstacle(std::string_view name) const;
    const ::MovableObject* FindMovableObject(std::string_view name) const;

    // Reads the database file and the files it lists (paths relative to the content folder):
    //   {"kind": "LevelDatabase", "catalogue": "catalogue.json",
    //    "levels": ["levels/level_001.json", ...], "placeholderTexture": "...", ...}
    // and the catalogue
    //   {"kind": "LevelCatalogue",
    //    "movableObjects": [{"name": "Car", "shopIndex": 0, "fieldElement": {"size": [1, 2], ...}}, ...],
    //    "obstacles": [...]}
    // Throws engine::ContentError naming the file and the field (see also Level::FromContent).
    static std::shared_ptr<LevelDatabase> FromContent(const engine::ContentNode& content);
    // Reads the kinds of a catalogue file (its "kind" is "LevelCatalogue") into this database;
    // the level tool checks level files against them one by one.
    void ReadCatalogue(const engine::ContentNode& catalogue);
};

}  // namespace Velnora
