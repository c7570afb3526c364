/*
 * Checks the store catalogue at two levels. Most cases hand a piece of catalogue text to
 * ParseCatalogue and query the database it returns, while the last loads the shipped
 * store_database.json with an engine set up around it. Products find their templates through the
 * ContentLibrary at the moment they are asked, so a test declares the library before the database
 * and keeps it alive for as long as products are used. Rejected content surfaces as a
 * ContentError, whose file and field are compared with the spot that was broken.
 */
#include "store/store_database.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/content.h"
#include "engine/scene/template.h"
#include "store/car_skin_product.h"
#include "store/comming_soon_product.h"
#include "store/environment_skin_product.h"
#include "store/store_content.h"
#include "store/store_test_support.h"

using ::testing::HasSubstr;

namespace {

// Keeps order and duplicates, so comparing the result with a literal list checks the sequence as
// well as the membership. The pointers must not be null.
std::vector<std::int32_t> Ids(const std::vector<StoreProduct*>& products) {
    std::vector<std::int32_t> ids;
    for (const StoreProduct* product : products) ids.push_back(product->ID());
    return ids;
}

TEST(StoreDatabase, PagesByTypeAndTheirCount) {
    Velnora::ContentLibrary library;
    auto database = ParseCatalogue(TEST_CATALOGUE, library);
    using Page = StorePageName;
    using Type = StoreProductType;
    EXPECT_EQ(Ids(database->GetProductsByPage(Page::Page1, Type::CharacterSkin)), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(Ids(database->GetProductsByPage(Page::Page2, Type::CharacterSkin)), (std::vector<std::int32_t>{3, 19}));
    // Mixing types keeps catalogue order: the coins tab, id 0, leads because it is the first
    // product, although its type comes last in the page counts below.
    EXPECT_EQ(Ids(database->GetAllProductsByPage(Page::Page1)), (std::vector<std::int32_t>{0, 1, 2, 10, 11}));
    auto environment = database->GetProductsByPageDictionary(Type::EnvironmentSkin);
    // A page without products still gets its own entry. The size has to be checked before the
    // lookups below, since operator[] on a standard map would add a missing page and hide its
    // absence.
    ASSERT_EQ(environment.size(), 2u);
    EXPECT_EQ(Ids(environment[Page::Page1]), (std::vector<std::int32_t>{10, 11}));
    EXPECT_TRUE(environment[Page::Page2].empty());
    // One count per product type, indexed by the type's value: two pages of character skins, one
    // of environment skins, one for the coins tab.
    EXPECT_EQ(database->GetPagesAmountPerProducts(), (std::vector<std::int32_t>{2, 1, 1}));

    // Car skins on both pages, environment skins on the first only, no coins tab.
    database->products.erase(database->products.begin());
    // The counts follow the current product list, and a type with no products left keeps its slot
    // with 0 instead of shortening the vector.
    EXPECT_EQ(database->GetPagesAmountPerProducts(), (std::vector<std::int32_t>{2, 1, 0}));
}

TEST(StoreDatabase, ProductKindsAndFields) {
    Velnora::ContentLibrary library;
    auto database = ParseCatalogue(TEST_CATALOGUE, library);
    const auto& products = database->Products();
    EXPECT_TRUE(products[0]->IsUnlocked());  // the coins tab is always owned
    EXPECT_FALSE(products[0]->CanBeUnlocked());
    auto* soon = dynamic_cast<CommingSoonProduct*>(products[4].get());
    ASSERT_NE(soon, nullptr);
    // The placeholder carries a skin type, so it is listed among the character skins, yet it can
    // be neither owned nor unlocked.
    EXPECT_EQ(soon->Type(), StoreProductType::CharacterSkin);
    EXPECT_EQ(soon->GetBehaviourType(), BehaviourType::Dummy);
    EXPECT_FALSE(soon->IsUnlocked());
    EXPECT_FALSE(soon->CanBeUnlocked());
    EXPECT_TRUE(products[1]->IsDefault());
    EXPECT_EQ(products[3]->Page(), StorePageName::Page2);

    StoreProduct& plain = *products[1];
    EXPECT_EQ(plain.GetSpecialFieldValue("badge", "none"), "none");
    plain.SetSpecialFieldValue("badge", "new");
    plain.SetSpecialFieldValue("shine", "");
    // Writing an existing key replaces its value, so three writes leave two fields. The empty
    // "shine" still takes up an entry, even though reading it gives the fallback.
    plain.SetSpecialFieldValue("badge", "hot");
    ASSERT_EQ(plain.specialFields.size(), 2u);
    EXPECT_EQ(plain.GetSpecialFieldValue("badge", "none"), "hot");
    EXPECT_EQ(plain.GetSpecialFieldValue("shine", "dull"), "dull");  // an empty value counts as absent
    // Keys are case-sensitive.
    EXPECT_EQ(plain.GetSpecialFieldValue("Badge", "none"), "none");
}

// The scene layer registers skin templates after the catalogue has loaded.
TEST(StoreDatabase, SkinTemplatesAreLookedUpByNameWhenAskedFor) {
    Velnora::ContentLibrary library;
    auto database = ParseCatalogue(TEST_CATALOGUE, library);
    auto* taxi = dynamic_cast<CarSkinProduct*>(database->products[2].get());
    auto* park = dynamic_cast<EnvironmentSkinProduct*>(database->products[6].get());
    ASSERT_TRUE(taxi && park);
    EXPECT_EQ(taxi->GetMovableObject(1), nullptr);  // not registered yet

    auto van = engine::MakeTemplate("Taxi/Van", nullptr);
    auto scenery = engine::MakeTemplate("Park/Environment", nullptr);
    auto cone = engine::MakeTemplate("Park/Cone", nullptr);
    for (const auto& recipe : {van, scenery, cone}) library.RegisterTemplate(recipe);
    EXPECT_EQ(taxi->GetMovableObject(1), van);
    EXPECT_EQ(taxi->GetMovableObject(0), nullptr);  // "Taxi/Car" is still unknown
    // A bad index gives null just as an unregistered template does, so callers cannot tell the two
    // apart from the result.
    EXPECT_EQ(taxi->GetMovableObject(-1), nullptr);
    EXPECT_EQ(taxi->GetMovableObject(2), nullptr);
    EXPECT_EQ(park->SkinTemplate(), scenery);
    EXPECT_EQ(park->GetObstacleObject(0), cone);
    EXPECT_EQ(park->GetObstacleObject(1), nullptr);
}

TEST(StoreDatabase, ContentThatCannotBeUsedNamesTheFileAndTheField) {
    // Left open on purpose: the loop appends a case's body and the closing brace. Its prices and
    // amount are valid, so the broken part of the body is what gets reported.
    const std::string head = R"({"kind": "StoreDatabase", "characterSkinPrice": 1, "environmentSkinPrice": 1,
        "coinsForAdsAmount": 1, )";
    // A valid product used as filler, so that the error must point at its neighbour or at an
    // achievement.
    const std::string car = R"({"class": "CarSkinProduct", "id": 1, "productName": "A", "movableTemplates": ["a"]})";
    struct Case {
        std::string body;
        std::string field;
    };
    // Paths count from zero. Two copies of the car share id 1 and the second is blamed, giving
    // "products[1].id". An empty template list is reported against the whole product, and
    // productId 5 fails because the only product has id 1.
    const Case cases[] = {
        {R"("achievements": [], "products": [])", "products"},
        {R"("achievements": [], "products": [)" + car + "," + car + "]", "products[1].id"},
        {R"("achievements": [], "products": [{"class": "HatProduct", "id": 1, "productName": "A"}])",
         "products[0].class"},
        {R"("achievements": [], "products": [{"class": "CoinsTabProduct", "id": 1, "productName": "A", "page": "Page3"}])",
         "products[0].page"},
        {R"("achievements": [], "products": [{"class": "CommingSoonProduct", "id": 1, "productName": "A"}])",
         "products[0].type"},
        {R"("achievements": [], "products": [)" + car +
             R"(, {"class": "CarSkinProduct", "id": 2, "productName": "B", "movableTemplates": []}])",
         "products[1]"},
        {R"("achievements": [{"productId": 5, "identifier": "X"}], "products": [)" + car + "]",
         "achievements[0].productId"},
        {R"("achievements": [{"productId": 1, "identifier": ""}], "products": [)" + car + "]",
         "achievements[0].identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        Velnora::ContentLibrary library;
        try {
            ParseCatalogue(head + c.body + "}", library);
            // Reached only when the parse succeeds. The failure is non-fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "store_database.json");
            EXPECT_EQ(error.Field(), c.field);
        }
    }
    // The negative price needs its own header, because the shared one fixes both prices at 1.
    Velnora::ContentLibrary library;
    try {
        ParseCatalogue(R"({"kind": "StoreDatabase", "characterSkinPrice": -1, "environmentSkinPrice": 1,
            "coinsForAdsAmount": 1, "achievements": [], "products": [)" +
                           car + "]}",
                       library);
        ADD_FAILURE() << "a negative price was accepted";
    } catch (const engine::ContentError& error) {
        EXPECT_EQ(error.Field(), "characterSkinPrice");
    }
}

// The shipped catalogue: what the cloud save and the level data expect of it.
TEST(StoreDatabase, ShippedCatalogue) {
    // Declared before the engine, and so destroyed after it, because the engine's config points at
    // this folder.
    TempFolder data;
    engine::EngineConfig config = TestConfig();
    config.dataFolder = data.Path();
    config.contentFolder = LOTBREAK_TEST_CONTENT_DIR;
    // Not used by name again, but LoadAsset receives a bare file name, and the content folder is
    // set only in this engine's config.
    engine::Engine engine(config);
    Velnora::ContentLibrary library;
    RegisterStoreContent(library);
    auto database = library.LoadAsset<StoreDatabase>("store_database.json");

    std::set<std::int32_t> achievers;
    std::set<std::string> identifiers;
    // The range reaches past the expected ids on both sides, so an achievement attached to 0, 1,
    // 10 or 19 to 29 would also fail the comparison.
    for (std::int32_t id = 0; id < 30; ++id) {
        if (const std::string* identifier = database->Achievements().IdentifierOf(id)) {
            achievers.insert(id);
            identifiers.insert(*identifier);
            EXPECT_EQ(identifier->size(), 18u) << id;
        }
    }
    // Ids 2 to 18 are 17 numbers; leaving out 10, a default skin like 1, gives 16.
    std::set<std::int32_t> expected;
    for (std::int32_t id = 2; id <= 18; ++id)
        if (id != 10) expected.insert(id);
    EXPECT_EQ(achievers, expected);
    // A set drops repeats, so 16 entries for 16 achievers means no two products share an
    // identifier.
    EXPECT_EQ(identifiers.size(), 16u);

    // The cloud save's defaults are car skin 1 and environment skin 10.
    std::vector<std::int32_t> defaults = database->GetDefaultSkinsIDs();
    // Only presence is checked; further defaults or another order would pass.
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), 1), defaults.end());
    EXPECT_NE(std::find(defaults.begin(), defaults.end(), 10), defaults.end());
    for (std::int32_t id : expected) {
        const StoreProduct* product = nullptr;
        for (const auto& p : database->Products())
            if (p->ID() == id) product = p.get();
        // Stops the test here, since the lines below dereference the product.
        ASSERT_NE(product, nullptr) << id;
        EXPECT_EQ(product->Type(), id < 10 ? StoreProductType::CharacterSkin : StoreProductType::EnvironmentSkin);
        EXPECT_TRUE(product->CanBeUnlocked());
    }
    EXPECT_EQ(database->GetPagesAmountPerProducts(), (std::vector<std::int32_t>{2, 2, 1}));
    // Just the sign is checked, so prices and rewards can be retuned without touching this test.
    EXPECT_GT(database->CharacterSkinPrice(), 0);
    EXPECT_GT(database->EnvironmentSkinPrice(), 0);
    EXPECT_GT(database->CoinsForAdsAmount(), 0);
}

}  // namespace
