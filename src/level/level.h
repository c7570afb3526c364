#pragma once
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "core/data_asset.h"
#include "level/movable_object_data.h"
#include "level/obstacle_data.h"

namespace engine {
class ContentNode;
}

namespace Velnora {

class LevelDatabase;

// One parking lot: its grid size and the obstacles and cars standing on it. Read-only in play.
class Level : public DataAsset {
public:
    static constexpr int ALLOWED_ANGLES[] = {-270, -180, -90, 0, 90, 180, 270};

    glm::ivec2 size{15, 15};  // x = columns (W), y = rows (H)
    std::vector<ObstacleData> obstacles;
    std::vector<MovableObjectData> movableObjects;

    glm::ivec2 Size() const { return size; }
    const std::vector<MovableObjectData>& MovableObjects() const { return movableObjects; }
    int ObstaclesCount() const { return static_cast<int>(obstacles.size()); }
    // Throws std::out_of_range for an index outside 0 .. ObstaclesCount() - 1.
    const ObstacleData& GetObstacle(int index) const;

    // Reads a level file {"kind": "Level", "size": [W, H], "obstacles": [...], "movableObjects": [...]},
    // each element {"element": "<kind name>", "position": [column, row], "angle": 90}, with its kinds
    // from `catalogue`. Throws engine::ContentError naming the file and the field for an unknown
    // kind, an angle not allowed, a size outside 1 .. MAX_LOT_SIDE, a cell outside the lot, two
    // elements on one cell or a level without cars.
    static std::unique_ptr<Level> FromContent(const engine::ContentNode& content, const LevelDatabase& catalogue);
};

}  // namespace Velnora
