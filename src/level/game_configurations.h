#pragma once
#include <memory>
#include <vector>

#include "core/data_asset.h"
#include "level/collision_data.h"

namespace engine {
class ContentNode;
}

// The game's tuning: the wobble stages a car or an obstacle plays when it is hit. maxSpeed and
// acceleration are kept for the record; the cars drive with their own template's values.
class GameConfigurations : public Velnora::DataAsset {
public:
    float maxSpeed = 0.0f;
    float acceleration = 0.0f;
    std::vector<::CollisionData> collisionData;

    float MaxSpeed() const { return maxSpeed; }
    float Acceleration() const { return acceleration; }
    const std::vector<::CollisionData>& CollisionData() const { return collisionData; }

    // {"kind": "GameConfigurations", "maxSpeed": 20, "acceleration": 40,
    //  "collisionData": [{"easeFunction": "SineOut", "duration": 0.08, "offset": 6}, ...]}
    // with the ease by its Ease::Type member name. Throws engine::ContentError naming the file and
    // the field for an unknown ease, a duration that is not positive or a negative speed.
    static std::shared_ptr<GameConfigurations> FromContent(const engine::ContentNode& content);
};
