#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/color.h"

namespace engine {
class ContentNode;
}

// How the cars of one car skin look: a palette and a few shape details, read from
// content/skins/cars.json. Templates are built from it by car_templates.
struct CarSkinStyle {
    enum class StripeKind { Center, Double, Side, Checker };
    enum class RoofDetail { None, TaxiSign, LightBar, Rack, Surfboard, CargoBox };

    int id = 0;
    std::string name;
    engine::Color body, window, wheel, light;
    // The copies of a car take these body colours in turn, so the cars on a lot are told apart
    // ("bodyColors"; just `body` when the file gives none).
    std::vector<engine::Color> bodyColors;
    std::optional<engine::Color> cabin;   // the roof and pillars; the body colour when unset
    std::optional<engine::Color> stripe;  // racing stripes, a belt line or a checker band when set
    StripeKind stripeKind = StripeKind::Center;
    RoofDetail roofDetail = RoofDetail::None;
    engine::Color detail{1.0f, 1.0f, 1.0f, 1.0f};  // the roof detail's own colour (sign, board, box)
    engine::Color bumper{0.22f, 0.22f, 0.24f, 1.0f};
    bool spoiler = false;
    float roofHeight = 0.3f;
    float cornerRadius = 0.1f;
    float wheelRadius = 0.16f;
    float acceleration = 40.0f;
    float maxSpeed = 20.0f;
};

// How the scenery of one environment skin looks, read from content/skins/environments.json: the
// colours of the lot, the roads and the props, and the kind of place around the lot with its own
// palette (buildings, roofs, trees, street furniture, the obstacles).
struct EnvironmentSkinStyle {
    // Neon is the older name of the night city.
    enum class Theme { City, Park, Beach, Snow, Dunes, Night, Autumn, Harbour, Orbit };
    enum class Plant { Bush, Flowers, Pine, Cactus, Palm, Crates, Crystals };

    int id = 0;
    std::string name;
    engine::Color ground{0.55f, 0.56f, 0.58f, 1.0f}, bayLine{1.0f, 1.0f, 1.0f, 1.0f}, road{0.3f, 0.3f, 0.32f, 1.0f},
        roadLine{0.95f, 0.95f, 0.95f, 1.0f}, kerb{0.8f, 0.8f, 0.82f, 1.0f}, prop{1.0f, 1.0f, 1.0f, 1.0f},
        propAccent{0.2f, 0.35f, 0.8f, 1.0f};
    std::vector<engine::Color> blockColors{{0.85f, 0.75f, 0.65f, 1.0f}};  // the buildings' walls take these in turn
    std::vector<float> blockHeights{2.5f};                                // and these heights

    Theme theme = Theme::City;
    engine::Color terrain{0.6f, 0.62f, 0.64f, 1.0f};    // the land beyond the roads; `ground` when unset
    std::optional<engine::Color> water;                 // a shore behind the buildings and the sea beyond when set
    engine::Color pavement{0.72f, 0.73f, 0.75f, 1.0f};  // the pavements along the roads; `kerb` when unset
    engine::Color trim{0.95f, 0.95f, 0.93f, 1.0f};      // window frames, cornices, fences
    engine::Color window{0.55f, 0.75f, 0.9f, 1.0f};
    engine::Color door{0.42f, 0.3f, 0.22f, 1.0f};
    engine::Color trunk{0.45f, 0.32f, 0.2f, 1.0f};
    engine::Color glow{1.0f, 0.92f, 0.65f, 1.0f};                       // lamp lights, lit signs
    std::vector<engine::Color> roofColors{{0.45f, 0.47f, 0.5f, 1.0f}};  // `kerb` when unset
    std::vector<engine::Color> awningColors{{0.9f, 0.3f, 0.3f, 1.0f}};  // `prop` and `propAccent` when unset
    std::vector<engine::Color> leafColors{{0.36f, 0.64f, 0.3f, 1.0f}};  // a green when unset
    std::vector<engine::Color> glowColors{{1.0f, 0.92f, 0.65f, 1.0f}};  // neon and lit windows; `glow` when unset

    // The obstacles: a cone (body, band), a barrier (post, arm, stripes) and a planter (box,
    // soil, then the plant's colours).
    std::vector<engine::Color> coneColors{{1.0f, 0.48f, 0.1f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    std::vector<engine::Color> barrierColors{
        {0.25f, 0.27f, 0.3f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}, {0.9f, 0.2f, 0.18f, 1.0f}};
    std::vector<engine::Color> planterColors{
        {0.72f, 0.73f, 0.75f, 1.0f}, {0.35f, 0.25f, 0.18f, 1.0f}, {0.36f, 0.64f, 0.3f, 1.0f}};
    Plant plant = Plant::Bush;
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
