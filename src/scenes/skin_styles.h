#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/color.h"

namespace engine {
class ContentNode;
}

// How the cars of one car skin look: a palette and a few shape details, read from
// content/skins/cars.json. Templates are built from it by car_templates.
struct CarSkinStyle {
    int id = 0;
    std::string name;
    engine::Color body, cabin, window, wheel, light;
    std::optional<engine::Color> stripe;  // a racing stripe along the roof when set
    float roofHeight = 0.3f;
    float cornerRadius = 0.1f;
    float acceleration = 40.0f;
    float maxSpeed = 20.0f;
};

// How the scenery of one environment skin looks, read from content/skins/environments.json.
struct EnvironmentSkinStyle {
    int id = 0;
    std::string name;
    engine::Color ground, bayLine, road, roadLine, kerb, prop, propAccent;
    std::vector<engine::Color> blockColors;  // the town blocks cycle through these
    std::vector<float> blockHeights;
};

// The skin files. A field that is missing or out of range is a content error naming the file and
// the field.
struct SkinStyles {
    static constexpr const char* CARS_FILE = "skins/cars.json";
    static constexpr const char* ENVIRONMENTS_FILE = "skins/environments.json";

    std::vector<CarSkinStyle> cars;
    std::vector<EnvironmentSkinStyle> environments;

    // Both files from the content folder.
    static SkinStyles Load();
    static std::vector<CarSkinStyle> ReadCars(const engine::ContentNode& content);
    static std::vector<EnvironmentSkinStyle> ReadEnvironments(const engine::ContentNode& content);
};
