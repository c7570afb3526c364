#include "scenes/skin_styles.h"

#include <set>

#include "engine/content.h"

namespace {

float PositiveFloat(const engine::ContentNode& node, const char* key) {
    const float value = node.Get<float>(key);
    if (!(value > 0.0f)) node.Fail(key, "must be greater than 0");
    return value;
}

int UniqueId(const engine::ContentNode& node, std::set<int>& seen) {
    const int id = node.Get<int>("id");
    if (id < 0) node.Fail("id", "must not be negative");
    if (!seen.insert(id).second) node.Fail("id", "is used by another skin");
    return id;
}

}  // namespace

SkinStyles SkinStyles::Load() {
    SkinStyles styles;
    styles.cars = ReadCars(engine::ContentNode::Load(CARS_FILE));
    styles.environments = ReadEnvironments(engine::ContentNode::Load(ENVIRONMENTS_FILE));
    return styles;
}

std::vector<CarSkinStyle> SkinStyles::ReadCars(const engine::ContentNode& content) {
    std::vector<CarSkinStyle> cars;
    std::set<int> seen;
    for (const engine::ContentNode& node : content.Items("skins")) {
        CarSkinStyle style;
        style.id = UniqueId(node, seen);
        style.name = node.Get<std::string>("name");
        style.body = node.Get<engine::Color>("body");
        style.cabin = node.Get<engine::Color>("cabin");
        style.window = node.Get<engine::Color>("window");
        style.wheel = node.Get<engine::Color>("wheel");
        style.light = node.Get<engine::Color>("light");
        if (node.Has("stripe")) style.stripe = node.Get<engine::Color>("stripe");
        style.roofHeight = PositiveFloat(node, "roofHeight");
        if (style.roofHeight > 0.6f) node.Fail("roofHeight", "must be at most 0.6");
        style.cornerRadius = node.Get<float>("cornerRadius");
        // The rounding may not eat more than the chassis' height.
        if (style.cornerRadius < 0.0f || style.cornerRadius > 0.2f) node.Fail("cornerRadius", "must be within 0 .. 0.2");
        style.acceleration = PositiveFloat(node, "acceleration");
        style.maxSpeed = PositiveFloat(node, "maxSpeed");
        cars.push_back(std::move(style));
    }
    return cars;
}

std::vector<EnvironmentSkinStyle> SkinStyles::ReadEnvironments(const engine::ContentNode& content) {
    std::vector<EnvironmentSkinStyle> environments;
    std::set<int> seen;
    for (const engine::ContentNode& node : content.Items("skins")) {
        EnvironmentSkinStyle style;
        style.id = UniqueId(node, seen);
        style.name = node.Get<std::string>("name");
        style.ground = node.Get<engine::Color>("ground");
        style.bayLine = node.Get<engine::Color>("bayLine");
        style.road = node.Get<engine::Color>("road");
        style.roadLine = node.Get<engine::Color>("roadLine");
        style.kerb = node.Get<engine::Color>("kerb");
        style.prop = node.Get<engine::Color>("prop");
        style.propAccent = node.Get<engine::Color>("propAccent");
        for (const engine::ContentNode& color : node.Items("blockColors")) style.blockColors.push_back(color.As<engine::Color>());
        if (style.blockColors.empty()) node.Fail("blockColors", "needs at least one colour");
        for (const engine::ContentNode& height : node.Items("blockHeights")) {
            const float value = height.As<float>();
            if (!(value > 0.0f)) height.Fail("must be greater than 0");
            style.blockHeights.push_back(value);
        }
        if (style.blockHeights.empty()) node.Fail("blockHeights", "needs at least one height");
        environments.push_back(std::move(style));
    }
    return environments;
}
