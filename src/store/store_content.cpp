/*
 * Turns content nodes into the store's catalogue and registers the readers with the content
 * library. StoreDatabaseFromContent reads the prices, then the products, then the achievements;
 * the products come first because each achievement must name an id already collected from them.
 * Rules that span several entries, such as unique ids and equal template counts, are checked here
 * with sets and counters that live only during the load. A broken rule ends the load through Fail,
 * so no half-filled catalogue is returned.
 */
#include "store/store_content.h"

#include <array>
#include <optional>
#include <set>
#include <string_view>

#include "core/content_library.h"
#include "engine/platform/content.h"
#include "store/car_skin_product.h"
#include "store/coins_tab_product.h"
#include "store/comming_soon_product.h"
#include "store/environment_skin_product.h"
#include "store/store_animation_config.h"
#include "store/store_database.h"

namespace {

// ReadMember casts a position in this array to the enumeration, so the names must stand in the
// order of the members' values.
constexpr std::array<std::string_view, STORE_PRODUCT_TYPE_COUNT> TYPE_NAMES = {"CharacterSkin", "EnvironmentSkin",
                                                                               "CoinsTab"};
// Bound to the order of StorePageName in the same way.
constexpr std::array<std::string_view, STORE_PAGE_COUNT> PAGE_NAMES = {"Page1", "Page2"};

// An enumeration member given by its name.
template <class Enum, std::size_t N>
Enum ReadMember(const engine::ContentNode& node, std::string_view key, const std::array<std::string_view, N>& names) {
    std::string text = node.Get<std::string>(key);
    // The match is exact, including case: "Page2" is found at position 1 and becomes the member
    // with value 1, while "page2" is refused.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) return static_cast<Enum>(i);
    // Reached only when no name matched; the allowed names are joined for the message, as in
    // "Page1, Page2".
    std::string allowed;
    for (std::string_view name : names) allowed += (allowed.empty() ? "" : ", ") + std::string(name);
    node.Fail(key, "must be one of " + allowed);
}

std::vector<std::string> ReadNames(const engine::ContentNode& node, std::string_view key) {
    std::vector<std::string> names;
    for (const auto& item : node.Items(key)) names.push_back(item.As<std::string>());
    return names;
}

std::int32_t ReadAmount(const engine::ContentNode& node, std::string_view key) {
    int amount = node.Get<int>(key);
    // Zero is accepted, so a price or reward may be 0.
    if (amount < 0) node.Fail(key, "cannot be negative");
    return amount;
}

// Creates the product by its "class" and fills the fields of that class first, then the fields
// common to all classes. A new product class needs a branch here and, if its skins are indexed by
// kind, one in TemplateCount.
std::unique_ptr<StoreProduct> ReadProduct(const engine::ContentNode& node, const Velnora::ContentLibrary& library) {
    std::unique_ptr<StoreProduct> product;
    std::string kind = node.Get<std::string>("class");
    if (kind == "CarSkinProduct") {
        auto car = std::make_unique<CarSkinProduct>();
        car->movableTemplates = ReadNames(node, "movableTemplates");
        // Only a pointer is kept: the library must outlive the product, and names are not checked
        // against it at this point.
        car->templates.library = &library;
        product = std::move(car);
    } else if (kind == "EnvironmentSkinProduct") {
        auto environment = std::make_unique<EnvironmentSkinProduct>();
        environment->skinTemplate = node.Get<std::string>("skinTemplate");
        environment->obstacleTemplates = ReadNames(node, "obstacleTemplates");
        environment->templates.library = &library;
        product = std::move(environment);
    } else if (kind == "CoinsTabProduct") {
        product = std::make_unique<CoinsTabProduct>();
    } else if (kind == "CommingSoonProduct") {
        // The only class whose category comes from content; the others fix theirs in the
        // constructor.
        product = std::make_unique<CommingSoonProduct>(ReadMember<StoreProductType>(node, "type", TYPE_NAMES));
    } else {
        // Fail does not return, so the product is never null below.
        node.Fail("class", "must be CarSkinProduct, EnvironmentSkinProduct, CoinsTabProduct or CommingSoonProduct");
    }
    // The id and the name are required; the fields after them have defaults, such as no icon, a
    // white background and the first page.
    product->id = node.Get<int>("id");
    product->productName = node.Get<std::string>("productName");
    product->unlockedIcon = node.Get<std::string>("unlockedIcon", "");
    product->lockedIcon = node.Get<std::string>("lockedIcon", "");
    product->previewSprite = node.Get<std::string>("previewSprite", "");
    product->storeBackgroundColor = node.Get<engine::Color>("storeBackgroundColor", engine::Color::White());
    product->page = node.Has("page") ? ReadMember<StorePageName>(node, "page", PAGE_NAMES) : StorePageName::Page1;
    product->isDefault = node.Get<bool>("isDefault", false);
    // Kept as a list of pairs in content order, so a repeated name stays as a second entry.
    if (node.Has("specialFields"))
        for (const auto& field : node.Items("specialFields"))
            product->specialFields.emplace_back(field.Get<std::string>("name"), field.Get<std::string>("value"));
    return product;
}

// The length of a skin's template list, which every skin of its category must share.
std::optional<std::size_t> TemplateCount(const StoreProduct& product) {
    if (auto* car = dynamic_cast<const CarSkinProduct*>(&product)) return car->movableTemplates.size();
    if (auto* environment = dynamic_cast<const EnvironmentSkinProduct*>(&product))
        return environment->obstacleTemplates.size();
    // Tiles without templates have no count and take no part in the comparison.
    return std::nullopt;
}

}  // namespace

std::shared_ptr<StoreDatabase> StoreDatabaseFromContent(const engine::ContentNode& content,
                                                        const Velnora::ContentLibrary& library) {
    auto database = std::make_shared<StoreDatabase>();
    database->characterSkinPrice = ReadAmount(content, "characterSkinPrice");
    database->environmentSkinPrice = ReadAmount(content, "environmentSkinPrice");
    database->coinsForAdsAmount = ReadAmount(content, "coinsForAdsAmount");

    auto products = content.Items("products");
    // An empty catalogue would leave StoreController::GetProduct without a first product to fall
    // back on.
    if (products.empty()) content.Fail("products", "must hold at least one product");
    std::set<std::int32_t> ids;
    // One slot per category, empty until the first skin of that category is read.
    std::array<std::optional<std::size_t>, STORE_PRODUCT_TYPE_COUNT> templateCounts{};
    for (const auto& node : products) {
        auto product = ReadProduct(node, library);
        // insert reports false for an id already present, which makes the second product with that
        // id the one blamed.
        if (!ids.insert(product->ID()).second)
            node.Fail("id", "is used by another product (" + std::to_string(product->ID()) + ")");
        if (auto count = TemplateCount(*product)) {
            auto& expected = templateCounts[static_cast<std::size_t>(product->Type())];
            // A shop index has to mean the same kind in every skin. If the first car skin lists 4
            // templates, a later one with 3 fails, as index 3 would yield nothing once that skin
            // was chosen.
            if (expected && *expected != *count)
                node.Fail("every skin of a category must list as many templates as the first one (" +
                          std::to_string(*expected) + ")");
            expected = count;
        }
        // The move comes last because the checks above still read the product.
        database->products.push_back(std::move(product));
    }

    std::set<std::string> identifiers;
    std::set<std::int32_t> achievers;
    for (const auto& entry : content.Items("achievements")) {
        std::int32_t productId = entry.Get<int>("productId");
        std::string identifier = entry.Get<std::string>("identifier");
        // Relies on the ids of the whole product list, so the order of products in the file does
        // not matter.
        if (!ids.contains(productId)) entry.Fail("productId", "names no product of the catalogue");
        // Together with the identifier check below this keeps the table one to one, so its first
        // match in either direction is the only one.
        if (!achievers.insert(productId).second) entry.Fail("productId", "has an achievement already");
        if (identifier.empty()) entry.Fail("identifier", "cannot be empty");
        if (!identifiers.insert(identifier).second) entry.Fail("identifier", "belongs to another product");
        // The set holds its own copy of the identifier, so the string can be moved into the table.
        database->achievements.Add(productId, std::move(identifier));
    }
    return database;
}

void RegisterStoreContent(Velnora::ContentLibrary& library) {
    // The library passed to the reader is the one the products will point to.
    library.RegisterAssetKind("StoreDatabase", [](const engine::ContentNode& content, Velnora::ContentLibrary& lib) {
        return StoreDatabaseFromContent(content, lib);
    });
    library.RegisterAssetKind(StoreAnimationConfig::KIND,
                              [](const engine::ContentNode& content, Velnora::ContentLibrary&) {
                                  return StoreAnimationConfig::FromContent(content);
                              });
}
