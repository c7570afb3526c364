/*
 * Reads the car and environment skin files into plain style structs, checking values on the way so
 * that the drawing code can rely on them. Load opens each file and hands its root to ReadCars or
 * ReadEnvironments, which walk the "skins" list and fill one struct per entry with the small
 * helpers here. Required fields are read without a fallback; optional ones fall back to the
 * struct's default or to a colour read earlier in the same entry, so the order of the reads
 * matters. Problems are reported through the node's Fail, which is relied on not to return.
 */
#include "scenes/skin_styles.h"

#include <array>
#include <set>
#include <utility>

#include "engine/platform/content.h"

namespace {

// The negated comparison also rejects NaN, which `value <= 0` would let through.
float PositiveFloat(const engine::ContentNode& node, const char* key) {
    const float value = node.Get<float>(key);
    if (!(value > 0.0f)) node.Fail(key, "must be greater than 0");
    return value;
}

// `seen` belongs to one file's read, so a car and an environment may share an id, but two cars may
// not. The ids become part of the store pictures' names, where a duplicate would replace another
// skin's pictures.
int UniqueId(const engine::ContentNode& node, std::set<int>& seen) {
    const int id = node.Get<int>("id");
    if (id < 0) node.Fail("id", "must not be negative");
    if (!seen.insert(id).second) node.Fail("id", "is used by another skin");
    return id;
}

// An optional list of colours; `fallback` when the member is absent. A list that is given must
// hold at least `least` colours.
std::vector<engine::Color> Colors(const engine::ContentNode& node, const char* key, std::vector<engine::Color> fallback,
                                  std::size_t least = 1) {
    // An absent list and an empty one differ: the first takes the fallback, the second fails the
    // size check. The fallback itself is not checked, so callers must pass one that already has
    // `least` colours.
    if (!node.Has(key)) return fallback;
    std::vector<engine::Color> colors;
    for (const engine::ContentNode& color : node.Items(key)) colors.push_back(color.As<engine::Color>());
    if (colors.size() < least)
        node.Fail(key,
                  least == 1 ? "needs at least one colour" : "needs at least " + std::to_string(least) + " colours");
    return colors;
}

// One of the names of `names` (their index), `fallback` when the member is absent.
template <class Enum, std::size_t N>
Enum Choice(const engine::ContentNode& node, const char* key, const std::array<const char*, N>& names, Enum fallback) {
    // The position in `names` is cast straight to the enum: "rack" is at index 3 of ROOF_DETAILS
    // and so becomes RoofDetail::Rack. Matching is exact, including case.
    if (!node.Has(key)) return fallback;
    const std::string value = node.Get<std::string>(key);
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i]) return static_cast<Enum>(i);
    // Lists the accepted names for the message, as in "center, double, side, checker".
    std::string known;
    for (const char* name : names) known += (known.empty() ? "" : ", ") + std::string(name);
    // Ends the function without a return value, which holds only because Fail does not return.
    node.Fail(key, "is \"" + value + "\", expected one of " + known);
}

// Both limits are allowed and NaN is rejected. The fallback goes through the same check, so a
// default outside the range would fail even when the file leaves the field out.
float FloatWithin(const engine::ContentNode& node, const char* key, float fallback, float low, float high) {
    const float value = node.Get<float>(key, fallback);
    if (!(value >= low && value <= high))
        node.Fail(key, "must be within " + std::to_string(low) + " .. " + std::to_string(high));
    return value;
}

// These four lists must keep the order of their enums in the header, since Choice turns an index
// into the enum value. A new name has to go in at the same position in both.
constexpr std::array<const char*, 4> STRIPE_KINDS{"center", "double", "side", "checker"};
constexpr std::array<const char*, 6> ROOF_DETAILS{"none", "taxiSign", "lightBar", "rack", "surfboard", "cargoBox"};
constexpr std::array<const char*, 9> THEMES{"city",  "park",   "beach",   "snow", "dunes",
                                            "night", "autumn", "harbour", "orbit"};
constexpr std::array<const char*, 7> PLANTS{"bush", "flowers", "pine", "cactus", "palm", "crates", "crystals"};

}  // namespace

// The cars are read first, so an error in their file is reported before the environments are
// opened.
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
        // Uses `body`, read just above, so a skin without a list still has one colour to hand out.
        style.bodyColors = Colors(node, "bodyColors", {style.body});
        if (node.Has("cabin")) style.cabin = node.Get<engine::Color>("cabin");
        style.window = node.Get<engine::Color>("window");
        style.wheel = node.Get<engine::Color>("wheel");
        style.light = node.Get<engine::Color>("light");
        if (node.Has("stripe")) style.stripe = node.Get<engine::Color>("stripe");
        style.stripeKind = Choice(node, "stripeKind", STRIPE_KINDS, CarSkinStyle::StripeKind::Center);
        style.roofDetail = Choice(node, "roofDetail", ROOF_DETAILS, CarSkinStyle::RoofDetail::None);
        // Falls back to this skin's light colour, not to the white set in the struct; `bumper`
        // below does keep the struct's default.
        style.detail = node.Get<engine::Color>("detail", style.light);
        style.bumper = node.Get<engine::Color>("bumper", style.bumper);
        style.spoiler = node.Get<bool>("spoiler", false);
        // Together with the next check this allows heights above 0 up to and including 0.6.
        style.roofHeight = PositiveFloat(node, "roofHeight");
        if (style.roofHeight > 0.6f) node.Fail("roofHeight", "must be at most 0.6");
        style.cornerRadius = node.Get<float>("cornerRadius");
        // The rounding may not eat more than the chassis' height.
        if (style.cornerRadius < 0.0f || style.cornerRadius > 0.2f)
            node.Fail("cornerRadius", "must be within 0 .. 0.2");
        // Wheels taller than the chassis would lift the car off them.
        style.wheelRadius = FloatWithin(node, "wheelRadius", style.wheelRadius, 0.1f, 0.24f);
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
        // The empty fallback makes the list required: when it is absent the next line fails, and
        // when it is given but empty Colors has already failed.
        style.blockColors = Colors(node, "blockColors", {});
        if (style.blockColors.empty()) node.Fail("blockColors", "needs at least one colour");
        // Drops the struct's default height, which would otherwise stay in front of the heights
        // from the file.
        style.blockHeights.clear();
        for (const engine::ContentNode& height : node.Items("blockHeights")) {
            const float value = height.As<float>();
            // Fails on the list's element itself, so the error points at the single height and not
            // at the whole list.
            if (!(value > 0.0f)) height.Fail("must be greater than 0");
            // Taller blocks would stand over the top of the screen and shade the whole road.
            if (value > 8.0f) height.Fail("must be at most 8");
            style.blockHeights.push_back(value);
        }
        // The store's environment tile takes an index modulo this list's size, so an empty list
        // would mean a division by zero there.
        if (style.blockHeights.empty()) node.Fail("blockHeights", "needs at least one height");

        style.theme = Choice(node, "theme", THEMES, EnvironmentSkinStyle::Theme::City);
        // From here on the fields are optional. Several fall back to colours of the same skin, so
        // a file with only the basic palette still gets matching scenery.
        style.terrain = node.Get<engine::Color>("terrain", style.ground);
        if (node.Has("water")) style.water = node.Get<engine::Color>("water");
        style.pavement = node.Get<engine::Color>("pavement", style.kerb);
        // Has to be settled before the cone and barrier lists below, which use it in their
        // fallbacks; the same goes for `door` and the planters, and for `glow` and the glow
        // colours.
        style.trim = node.Get<engine::Color>("trim", style.trim);
        style.window = node.Get<engine::Color>("window", style.window);
        style.door = node.Get<engine::Color>("door", style.door);
        style.trunk = node.Get<engine::Color>("trunk", style.trunk);
        style.glow = node.Get<engine::Color>("glow", style.glow);
        style.roofColors = Colors(node, "roofColors", {style.kerb});
        style.awningColors = Colors(node, "awningColors", {style.prop, style.propAccent});
        style.leafColors = Colors(node, "leafColors", {{0.36f, 0.64f, 0.3f, 1.0f}});
        style.glowColors = Colors(node, "glowColors", {style.glow});
        // Position gives these colours their role, here body then band, so a given list needs at
        // least two. The barriers and planters below need three for the same reason, and each
        // fallback has exactly the least number.
        style.coneColors = Colors(node, "coneColors", {style.prop, style.trim}, 2);
        style.barrierColors = Colors(node, "barrierColors", {style.kerb, style.trim, style.prop}, 3);
        style.planterColors = Colors(node, "planterColors", {style.kerb, style.door, style.propAccent}, 3);
        style.plant = Choice(node, "plant", PLANTS, EnvironmentSkinStyle::Plant::Bush);
        environments.push_back(std::move(style));
    }
    return environments;
}
