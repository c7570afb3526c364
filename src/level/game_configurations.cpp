/*
 * Reads the tuning from a content node and rejects unusable values while loading, so the wobble
 * can play the stages without checking them.
 */
#include "level/game_configurations.h"

#include <string>
#include <string_view>

#include "engine/platform/content.h"

namespace {

float ReadNonNegative(const engine::ContentNode& content, std::string_view key) {
    float value = content.Get<float>(key);
    if (value < 0.0f) content.Fail(key, "cannot be negative");
    return value;
}

}  // namespace

std::shared_ptr<GameConfigurations> GameConfigurations::FromContent(const engine::ContentNode& content) {
    auto configurations = std::make_shared<GameConfigurations>();
    configurations->maxSpeed = ReadNonNegative(content, "maxSpeed");
    configurations->acceleration = ReadNonNegative(content, "acceleration");
    for (const auto& entry : content.Items("collisionData")) {
        ::CollisionData stage;
        stage.easeFunction = Velnora::Ease::Read(entry, "easeFunction");
        stage.duration = entry.Get<float>("duration");
        // The wobble divides its elapsed time by the duration.
        if (!(stage.duration > 0.0f)) entry.Fail("duration", "must be positive");
        // Any sign is accepted: a negative offset leans the body the opposite way, and 0 makes the
        // stage bring it back to the wobble's `restEuler`.
        stage.offset = entry.Get<float>("offset");
        // File order is kept, and it is the order in which the wobble plays the stages.
        configurations->collisionData.push_back(stage);
    }
    return configurations;
}
