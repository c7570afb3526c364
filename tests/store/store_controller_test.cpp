/*
 * Runs the store against a real data folder and checks ownership, selection, saving and
 * achievement reports together. Most tests start a game through the fixture, act through the
 * static StoreController, and then compare three views: the state in memory, the ids raised by the
 * selection event, and the record read back from disk. Several delete the store file first, so
 * that its return, or its absence, tells whether a call saved. Later tests write damaged or
 * inconsistent records before a start and check what the store makes of them.
 */
#include "store/store_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/serializer.h"
#include "engine/base/log.h"
#include "services/gpgs_ui_controller.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_test_support.h"
#include "test_support.h"

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Reads in binary mode, so that a record moved aside can be compared byte for byte with what was
// written.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game services are not signed in during tests: each achievement report shows up as this line.
int AchievementReports(const std::string& identifier) {
    // The identifier is part of the searched text, so reports for other products are not counted.
    return engine::Log::Count("Achievement Not Authenticated EDITOR " + identifier);
}

// One data folder serves all the runs of a test, so calling Start again acts as a restart of the
// game on the same install. The log is not cleared between those runs unless a test does it, which
// lets counts span a restart.
class StoreTest : public ::testing::Test {
protected:
    // The log is shared by the whole process; without this, lines of an earlier test would be
    // counted here.
    StoreTest() { engine::Log::Clear(); }

    // A fresh run of the game on the test's data folder, with the game services and the store.
    GameRun& Start(const std::string& catalogue = TEST_CATALOGUE) {
        // The old run must be gone before the next is built: its destruction saves the store, and
        // the new run has to read that final record.
        run.reset();
        run = std::make_unique<GameRun>(data.Path(), catalogue);
        engine::GameObject::Create("GameServices")->AddComponent<GPGSUIController>();
        run->CreateStore();
        return *run;
    }

    // Counts OnProductSelected and records the ids it was raised with.
    void Listen() {
        // The listener writes into the fixture's list. Tests that care about start-up events add
        // it before the store is created, the others after Start, so that the defaults' events
        // stay out.
        StoreController::OnProductSelected.Add([this](StoreProduct& product) { selected.push_back(product.ID()); });
    }

    fs::path StoreFile() const { return data.Path() / StoreController::SAVE_FILE_NAME; }
    // Reads the disk each time and not the store's memory, so a change that was never saved shows
    // up as a difference.
    StoreSaveData FileRecord() const {
        return Velnora::Serializer::BinaryDeserializeFromPath<StoreSaveData>(StoreFile().string(), true);
    }

    // Declared before the run and so destroyed after it: the save made when the run ends still
    // finds its folder.
    TempFolder data;
    std::unique_ptr<GameRun> run;
    std::vector<std::int32_t> selected;
};

TEST_F(StoreTest, FirstStartOwnsAndSelectsTheDefaultsAndWritesTheFileWhichTheNextRunReads) {
    Start();
    EXPECT_TRUE(StoreController::IsInitialized());
    EXPECT_TRUE(engine::Log::Contains("[Store Database]: Initialized!"));
    EXPECT_TRUE(engine::Log::Contains("[Store Module] Default skins initialization."));
    EXPECT_FALSE(engine::Log::Contains("does not exist"));  // a first start is not worth a warning
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
    EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 10);
    EXPECT_EQ(StoreController::SelectedCoinTabSkinId(), 0);
    EXPECT_EQ(engine::Log::Count("no achievement id!"), 3);  // none of the defaults has one
    ASSERT_TRUE(fs::exists(StoreFile()));
    EXPECT_THAT(FileRecord().unlockedProductsIds, ElementsAre(0, 1, 10));

    // Unlocking also selects and saves, so the second start should find both product 2 and its
    // selection in the file.
    StoreController::UnlockProduct(2);
    Start();
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10, 2));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 2);
    // The log still holds both runs, so a count of one means the second start did not hand out the
    // defaults again.
    EXPECT_EQ(engine::Log::Count("[Store Module] Default skins initialization."), 1);
}

// The defaults are unlocked in catalogue order, each one selected in turn.
TEST_F(StoreTest, FirstStartWithOtherDefaults) {
    ExpectErrorLines("[Store Module]: No default skins was found.");
    struct Case {
        const char* name;
        const char* products;
        std::vector<std::int32_t> owned;
        std::int32_t selectedCar;
        std::vector<std::int32_t> events;
    };
    // The selected car id starts at 0. In the first case selecting 0 therefore changes nothing and
    // raises no event, while selecting 1 does, which leaves the events {1}. In the last case
    // nothing is unlocked, so the id stays 0 although product 0 does not exist.
    const Case cases[] = {
        {"two default car skins: the last one is selected",
         R"({"class": "CarSkinProduct", "id": 0, "productName": "A", "isDefault": true, "movableTemplates": []},
            {"class": "CarSkinProduct", "id": 1, "productName": "B", "isDefault": true, "movableTemplates": []})",
         {0, 1},
         1,
         {1}},
        {"a single default of id 0 is selected already: no event",
         R"({"class": "CarSkinProduct", "id": 0, "productName": "A", "isDefault": true, "movableTemplates": []},
            {"class": "CarSkinProduct", "id": 1, "productName": "B", "movableTemplates": []})",
         {0},
         0,
         {}},
        {"no defaults: nothing owned",
         R"({"class": "CarSkinProduct", "id": 4, "productName": "A", "movableTemplates": []})",
         {},
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs an empty folder of its own; with a record left by the case before, it
        // would not be a first start.
        TempFolder folder;
        engine::Log::Clear();
        selected.clear();
        GameRun game(folder.Path(), std::string(R"({"kind": "StoreDatabase", "characterSkinPrice": 1,
            "environmentSkinPrice": 1, "coinsForAdsAmount": 1, "achievements": [], "products": [)") +
                                        c.products + "]}");
        // Must come before CreateStore, which selects the defaults; a later listener would miss
        // those events. That is why this test does not use Start.
        Listen();
        game.CreateStore();
        EXPECT_EQ(StoreController::SavedData().unlockedProductsIds, c.owned);
        EXPECT_EQ(StoreController::SelectedCharacterSkinId(), c.selectedCar);
        EXPECT_EQ(selected, c.events);
        // The error is expected exactly when the catalogue has no defaults, and must be absent
        // otherwise.
        EXPECT_EQ(engine::Log::Contains("[Store Module]: No default skins was found."), c.owned.empty());
    }
}

TEST_F(StoreTest, BuyingACarSkinAppliesOwnsSelectsSavesAndReportsItsAchievementOnce) {
    Start();
    Listen();
    StoreProduct* taxi = StoreController::GetProduct(2);
    ASSERT_NE(taxi, nullptr);
    ASSERT_FALSE(taxi->IsUnlocked());

    // Buying goes through the product's own unlock, so the skin reaches the game flow as well as
    // the store's record. Compare UnlockProduct, which leaves the game's current skin alone.
    EXPECT_TRUE(StoreController::TryToBuyProduct(*taxi));
    EXPECT_TRUE(taxi->IsUnlocked());
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 2);
    EXPECT_THAT(selected, ElementsAre(2));
    EXPECT_EQ(GameController::CarsSkinId(), 2);  // applied through the game flow
    EXPECT_EQ(GameController::CharacterSkinProduct(), taxi);
    EXPECT_THAT(FileRecord().unlockedProductsIds, ElementsAre(0, 1, 10, 2));
    EXPECT_EQ(FileRecord().selectedCharacterSkinId, 2);
    EXPECT_EQ(AchievementReports("TEST-ACHIEVEMENT-02"), 1);

    // Bought again (after another selection): owned already, so no second achievement.
    ASSERT_TRUE(StoreController::TryToSelectProduct(1));
    // Buying an owned product still succeeds and selects it. The event comes again only because
    // product 1 was selected in between.
    EXPECT_TRUE(StoreController::TryToBuyProduct(2));
    EXPECT_THAT(selected, ElementsAre(2, 1, 2));
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10, 2));
    EXPECT_EQ(AchievementReports("TEST-ACHIEVEMENT-02"), 1);
}

TEST_F(StoreTest, CoinsTabAndPlaceholderCannotBeBought) {
    Start();
    Listen();
    // With the file gone, any save made by the refused calls below would bring it back.
    fs::remove(StoreFile());
    for (std::int32_t id : {0, 19}) {
        EXPECT_FALSE(StoreController::TryToBuyProduct(id)) << id;
        EXPECT_FALSE(StoreController::TryToSelectProduct(id)) << id;
    }
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10));
    EXPECT_TRUE(selected.empty());
    EXPECT_FALSE(fs::exists(StoreFile()));
}

TEST_F(StoreTest, AnEnvironmentSkinIsAppliedOnTheFrameAfterItsUnlock) {
    ExpectErrorLines("[LevelController]: the selected environment skin has no environment");
    Start();
    StoreProduct* park = StoreController::GetProduct(11);
    // Unlock is called on the product itself. The game still shows environment 10 right after it
    // and changes to 11 only once a frame has run.
    park->Unlock();
    EXPECT_EQ(GameController::EnvironmentSkinId(), 10);
    run->engine->RunFrame();
    EXPECT_EQ(GameController::EnvironmentSkinId(), 11);
    EXPECT_EQ(GameController::EnvironmentSkinProduct(), park);
}

TEST_F(StoreTest, UnlockProductOwnsSelectsAndSavesWithoutApplyingThroughTheProduct) {
    Start();
    Listen();
    StoreController::UnlockProduct(3);
    EXPECT_TRUE(StoreController::IsProductUnlocked(3));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 3);
    EXPECT_THAT(selected, ElementsAre(3));
    EXPECT_EQ(GameController::CarsSkinId(), 1);  // no game flow listens, and the product's Unlock is not called
    EXPECT_EQ(FileRecord().selectedCharacterSkinId, 3);
    EXPECT_EQ(AchievementReports("TEST-ACHIEVEMENT-03"), 1);

    // Product 3 is now both owned and selected, so the repeated call raises no event and reports
    // no achievement.
    StoreController::UnlockProduct(3);
    EXPECT_THAT(selected, ElementsAre(3));
    EXPECT_EQ(AchievementReports("TEST-ACHIEVEMENT-03"), 1);
}

TEST_F(StoreTest, OwnershipFromTheCloudNeitherSelectsNorReportsButSaves) {
    Start();
    Listen();
    // Skins that arrive from the account must not disturb what the player has chosen on this
    // install, so ownership grows while environment 10 stays selected.
    StoreController::UnlockProductFromCloud(11);
    EXPECT_TRUE(StoreController::IsProductUnlocked(11));
    EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 10);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(AchievementReports("TEST-ACHIEVEMENT-11"), 0);
    EXPECT_THAT(FileRecord().unlockedProductsIds, ElementsAre(0, 1, 10, 11));

    // Deleted so that its return proves a save: the call writes the record even when the id adds
    // nothing to it.
    fs::remove(StoreFile());
    StoreController::UnlockProductFromCloud(1);  // owned already
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10, 11));
    EXPECT_TRUE(fs::exists(StoreFile()));
}

TEST_F(StoreTest, SelectionRaisesTheEventOncePerChangeAndIsSavedWithTheNextFocusLoss) {
    Start();
    Listen();
    fs::remove(StoreFile());
    EXPECT_FALSE(StoreController::TryToSelectProduct(2));  // not owned
    StoreController::UnlockProductFromCloud(2);
    // The cloud unlock has just written the file. It is removed again so that the check below sees
    // only what the selection does.
    fs::remove(StoreFile());

    EXPECT_TRUE(StoreController::TryToSelectProduct(2));
    EXPECT_FALSE(StoreController::TryToSelectProduct(2));  // selected already
    EXPECT_THAT(selected, ElementsAre(2));
    EXPECT_EQ(StoreController::GetSelectedProduct(StoreProductType::CharacterSkin)->ID(), 2);
    EXPECT_FALSE(fs::exists(StoreFile()));  // a selection alone does not write

    // Gaining focus must not save; only the loss of it does.
    run->engine->SendApplicationFocus(true);
    EXPECT_FALSE(fs::exists(StoreFile()));
    run->engine->SendApplicationFocus(false);
    EXPECT_EQ(FileRecord().selectedCharacterSkinId, 2);
}

TEST_F(StoreTest, QuitAndDestructionSaveTheSelection) {
    Start();
    StoreController::UnlockProductFromCloud(2);
    ASSERT_TRUE(StoreController::TryToSelectProduct(2));
    run->engine->SendApplicationQuit();
    EXPECT_EQ(FileRecord().selectedCharacterSkinId, 2);

    // The quit left 2 in the file, so reading 1 afterwards proves that a later save took place.
    StoreController::SetSelectedProductSkinID(StoreProductType::CharacterSkin, 1);
    run.reset();
    EXPECT_EQ(FileRecord().selectedCharacterSkinId, 1);
}

// The account may name an id of a newer version, of the other category, the coins tab or a skin
// this install does not own: the game must still have cars and an environment to show.
TEST_F(StoreTest, SelectionFromTheCloudIsAnOwnedSkinOfItsCategoryAndIsSavedAtOnce) {
    ExpectErrorLines("Product with id: ");
    Start();
    StoreController::UnlockProductFromCloud(2);
    StoreController::UnlockProductFromCloud(11);
    std::vector<std::int32_t> screen;
    // The hook is a separate channel from OnProductSelected: it gets the product to show, which
    // for an unknown id is not the id that was stored.
    StoreController::SetNewSkinSelectedHook([&](StoreProduct& product) { screen.push_back(product.ID()); });
    Listen();
    struct Case {
        StoreProductType type;
        std::int32_t id;
        std::int32_t selectedAfter;
    };
    const auto car = StoreProductType::CharacterSkin;
    const auto environment = StoreProductType::EnvironmentSkin;
    // Refused ids give the category's default, 1 for cars and 10 for environments, and not the
    // previous selection: after car 2 is accepted, asking for car 3 leads to 1. The install owns
    // 0, 1, 10, 2 and 11 here, so 11 and 2 are refused in the wrong category although they are
    // owned.
    const Case cases[] = {
        {car, 2, 2},
        {car, 3, 1} /* not owned */,
        {car, 11, 1} /* an environment */,
        {car, 0, 1} /* the coins tab */,
        {car, 19, 1} /* a placeholder */,
        {car, 77, 1} /* a newer version's */,
        {environment, 11, 11},
        {environment, 2, 10} /* a car skin */,
        {environment, -1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + ": " + std::to_string(c.id));
        engine::Log::Clear();
        selected.clear();
        // Removed so that the record read below can only come from this call.
        fs::remove(StoreFile());
        StoreController::SetSelectedProductSkinIDFromCloud(c.type, c.id);
        EXPECT_EQ(StoreController::GetSelectedProductSkinID(c.type), c.selectedAfter);
        // The event is raised once even when the selection stays the same, as in the run of cases
        // that all end at car 1. This differs from TryToSelectProduct, which is silent without a
        // change.
        EXPECT_EQ(selected, std::vector<std::int32_t>{c.selectedAfter});
        // One line is logged when the id had to be replaced, none when it was taken as it is.
        EXPECT_EQ(engine::Log::Count("[Store Module] The account selects product"), c.id == c.selectedAfter ? 0 : 1);
        // Ids such as 77 and -1 are rejected without the lookup that logs an unknown product.
        EXPECT_EQ(engine::Log::Count("is not found"), 0);
        // Both categories are compared, so a save for one must also keep the other's selection.
        EXPECT_EQ(FileRecord().selectedCharacterSkinId, StoreController::SelectedCharacterSkinId());
        EXPECT_EQ(FileRecord().selectedEnvironmentSkinId, StoreController::SelectedEnvironmentSkinId());
    }
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10, 2, 11));

    // The coins tab takes any id, as before.
    engine::Log::Clear();
    StoreController::SetSelectedProductSkinIDFromCloud(StoreProductType::CoinsTab, 77);
    EXPECT_EQ(StoreController::SelectedCoinTabSkinId(), 77);
    EXPECT_TRUE(engine::Log::Contains("Product with id: 77 is not found."));
    EXPECT_EQ(screen.back(), 0);  // the unknown id falls back to the first product
}

TEST_F(StoreTest, ADamagedFileIsMovedAsideLoggedAndTheStoreStartsAfreshWithTheDefaults) {
    ExpectErrorLines("[Store Module] The store file");
    const std::string damaged = "VLSR\x01 not a store record";
    {
        // The stream is a temporary that closes at the end of the statement, so the bytes are on
        // disk before the store starts.
        std::ofstream(data.Path() / "StoreData.dat", std::ios::binary) << damaged;
        // The name with number 1 is taken, so the store has to pick 2 and leave the earlier file
        // untouched.
        std::ofstream(data.Path() / "StoreData.dat.damaged-1") << "an earlier one";
    }
    Start();

    const fs::path aside = data.Path() / "StoreData.dat.damaged-2";
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadBytes(aside), damaged);
    EXPECT_EQ(ReadBytes(data.Path() / "StoreData.dat.damaged-1"), "an earlier one");
    const auto lines = engine::Log::Lines();
    auto line = std::find_if(lines.begin(), lines.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error && l.text.find("[Store Module]") != std::string::npos;
    });
    // An assertion that stops the test, because the iterator is dereferenced next.
    ASSERT_NE(line, lines.end());
    // The message must name both the original path and the new one, so that the kept record can be
    // found.
    EXPECT_THAT(line->text, HasSubstr(StoreFile().string()));
    EXPECT_THAT(line->text, HasSubstr(aside.string()));

    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
    EXPECT_THAT(FileRecord().unlockedProductsIds, ElementsAre(0, 1, 10));
    run->engine->RunFrames(3);  // the game goes on
    EXPECT_TRUE(StoreController::TryToBuyProduct(2));
}

// A flipped byte in a field's name would make the reader skip the field; an id that no product
// has, or one owned twice, cannot have been written by the game either. Each is a damaged record:
// kept aside, said once, and the store starts afresh.
TEST_F(StoreTest, RecordsWithUnknownFieldsOrProductsAreDamaged) {
    ExpectErrorLines("[Store Module] The store file");
    // A sound record that the cases below spoil in one place each; the end of the test shows that
    // it is accepted unspoiled.
    auto written = [] {
        StoreSaveData record;
        record.unlockedProductsIds = {0, 1, 10, 2};
        record.selectedCharacterSkinId = 2;
        record.selectedEnvironmentSkinId = 10;
        return record;
    };
    // Goes through the real serializer and a folder of its own, so the bytes have the game's
    // format and the store's file is not touched.
    auto bytesOf = [](const StoreSaveData& record) {
        TempFolder folder;
        Velnora::Serializer::BinarySerializeToPath(record, (folder.Path() / "record").string());
        return ReadBytes(folder.Path() / "record");
    };
    // Changes the lowest bit of one character: at index 3, "unlockedProductsIds" becomes
    // "unlnckedProductsIds" and "selectedCharacterSkinId" becomes "seldctedCharacterSkinId".
    auto flip = [](std::string text, std::size_t at) {
        text[at] = static_cast<char>(text[at] ^ 0x01);
        return text;
    };
    // The replacement is as long as the name, so the rest of the record stays in place and only
    // the name is wrong.
    auto flipped = [&](const std::string& field) {
        std::string bytes = bytesOf(written());
        const std::size_t at = bytes.find(field);
        return bytes.replace(at, field.size(), flip(field, 3));
    };
    auto owning = [&](std::vector<std::int32_t> ids) {
        StoreSaveData record = written();
        record.unlockedProductsIds = std::move(ids);
        return bytesOf(record);
    };
    // Each case pairs the bytes of a record with the reason the log must give for rejecting it.
    const std::pair<std::string, std::string> cases[] = {
        {flipped("unlockedProductsIds"), "unknown field \"" + flip("unlockedProductsIds", 3) + "\""},
        {flipped("selectedCharacterSkinId"), "unknown field \"" + flip("selectedCharacterSkinId", 3) + "\""},
        {owning({0, 1, 10, 2, 77}), "it owns product 77, which is not in the catalogue"},
        {owning({0, 1, 10, 2, 2}), "it owns product 2 twice"},
    };
    for (const auto& [bytes, problem] : cases) {
        SCOPED_TRACE(problem);
        // The run has to end before the folder is emptied and the bad record written, because its
        // destruction saves the store and would overwrite that record.
        run.reset();
        // Also removes the file the previous case moved aside, so the number starts at 1 again.
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        std::ofstream(StoreFile(), std::ios::binary) << bytes;
        engine::Log::Clear();
        Start();
        EXPECT_EQ(ReadBytes(data.Path() / "StoreData.dat.damaged-1"), bytes);
        EXPECT_EQ(engine::Log::Count("[Store Module] The store file"), 1);
        // The reason must appear once, so the first thing found wrong is reported and not repeated
        // by a later step.
        EXPECT_EQ(engine::Log::Count(problem), 1);
        EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10));
        EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
    }
    // The sound record reads back as it was written.
    run.reset();
    std::ofstream(StoreFile(), std::ios::binary) << bytesOf(written());
    Start();
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ElementsAre(0, 1, 10, 2));
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 2);
}

// A selection in the store file that the game cannot apply falls back to the default skin of its
// category, once: the mended record is written at once.
TEST_F(StoreTest, SelectionsInTheFileThatAreNoOwnedSkinOfTheirCategoryFallBackToTheDefault) {
    struct Case {
        std::int32_t car, environment;
        std::int32_t carAfter, environmentAfter;
        int warnings;
    };
    // The record owns 0, 1, 10, 2 and 11. Each category is judged alone and logs its own warning:
    // {3, 10} mends only the car, {19, 2} mends both and so warns twice, and {2, 11} is valid and
    // stays silent.
    const Case cases[] = {
        {3, 10, 1, 10, 1},   // a car skin not owned
        {11, 10, 1, 10, 1},  // an environment as the car
        {19, 2, 1, 10, 2},   // a placeholder, and a car as the environment
        {0, 0, 1, 10, 2},    // the coins tab
        {2, 11, 2, 11, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.car) + ", " + std::to_string(c.environment));
        // Ends the previous run first, since the save at its destruction would replace the record
        // written below.
        run.reset();
        StoreSaveData record;
        record.unlockedProductsIds = {0, 1, 10, 2, 11};
        record.selectedCharacterSkinId = c.car;
        record.selectedEnvironmentSkinId = c.environment;
        Velnora::Serializer::BinarySerializeToPath(record, StoreFile().string());
        engine::Log::Clear();
        Start();
        EXPECT_EQ(StoreController::SelectedCharacterSkinId(), c.carAfter);
        EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), c.environmentAfter);
        EXPECT_EQ(engine::Log::Count("[Store Module] The store file selects product"), c.warnings);
        EXPECT_EQ(FileRecord().selectedCharacterSkinId, c.carAfter);
        EXPECT_EQ(FileRecord().selectedEnvironmentSkinId, c.environmentAfter);
        // A bad selection is mended in place; the record does not count as damaged and the owned
        // skins are kept.
        EXPECT_FALSE(fs::exists(data.Path() / "StoreData.dat.damaged-1"));
        engine::Log::Clear();
        Start();
        // The second start reads the mended record, so the module has nothing at all to log.
        EXPECT_EQ(engine::Log::Count("[Store Module]"), 0);
    }
}

TEST_F(StoreTest, BannerIsAllowedThirtySecondsAfterTheStoreStarts) {
    Start();
    int shown = 0;
    StoreController::SetShowBannerHook([&] { ++shown; });
    // Stops half a second short of the limit; the next step of 1.0 reaches 30.5 seconds and
    // crosses it.
    run->engine->RunSeconds(29.5);
    EXPECT_FALSE(StoreController::CanShowBannerAd());
    EXPECT_EQ(shown, 0);
    run->engine->RunSeconds(1.0);
    EXPECT_TRUE(StoreController::CanShowBannerAd());
    EXPECT_EQ(shown, 1);

    // Starts a new wait of thirty seconds from this moment, so the hook is called a second time
    // after another 30.5 seconds and not before 29.5.
    run->store->MakeCanShowBannerAdTrue();
    run->engine->RunSeconds(29.5);
    EXPECT_EQ(shown, 1);
    run->engine->RunSeconds(1.0);
    EXPECT_EQ(shown, 2);
}

TEST_F(StoreTest, CatalogueLookups) {
    ExpectErrorLines("Product with id: ");
    Start();
    EXPECT_EQ(StoreController::CharacterSkinPrice(), 300);
    EXPECT_EQ(StoreController::EnvironmentSkinPrice(), 400);
    // The coins tab has no price of its own and gets the environment price.
    EXPECT_EQ(StoreController::Database().GetProductPrice(StoreProductType::CoinsTab), 400);
    // The index counts within the category, not the catalogue: car 3 comes after cars 1 and 2, and
    // environment 11 after 10. An id of the other category gives 0, which is also the index of a
    // real first skin, so the result alone does not tell them apart.
    EXPECT_EQ(StoreController::ProductIdToTemplateIndex(3, StoreProductType::CharacterSkin), 2);
    EXPECT_EQ(StoreController::ProductIdToTemplateIndex(11, StoreProductType::EnvironmentSkin), 1);
    EXPECT_EQ(StoreController::ProductIdToTemplateIndex(11, StoreProductType::CharacterSkin), 0);
    EXPECT_EQ(StoreController::GetDefaultProductId(StoreProductType::EnvironmentSkin), 10);
    EXPECT_EQ(StoreController::GetDefaultProductId(StoreProductType::CoinsTab), 0);
    // An unknown id gives the first product and not null, so callers cannot use the result to test
    // whether an id exists.
    EXPECT_EQ(StoreController::GetProduct(42), StoreController::GetProduct(0));
    EXPECT_EQ(*StoreController::Achievements().IdentifierOf(11), "TEST-ACHIEVEMENT-11");
    // A product without an achievement gives a null pointer, so the result must be checked before
    // it is dereferenced as above.
    EXPECT_EQ(StoreController::Achievements().IdentifierOf(1), nullptr);
    EXPECT_EQ(StoreController::Achievements().ProductOf("TEST-ACHIEVEMENT-03"), 3);
    EXPECT_EQ(StoreController::Achievements().ProductOf("SOMETHING-ELSE"), std::nullopt);

    // Random locked products: never owned, never a placeholder; nothing once all are owned.
    for (int i = 0; i < 50; ++i) {
        StoreProduct* car = StoreController::GetRandomLockedProduct(StoreProductType::CharacterSkin);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(car->ID() == 2 || car->ID() == 3) << car->ID();
        StoreProduct* any = StoreController::GetRandomLockedProduct();
        EXPECT_TRUE(any->ID() == 2 || any->ID() == 3 || any->ID() == 11) << any->ID();
    }
    // Owning the last three locked skins leaves nothing to draw, with or without a category, and
    // the result is then null.
    for (std::int32_t id : {2, 3, 11}) StoreController::UnlockProductFromCloud(id);
    EXPECT_EQ(StoreController::GetRandomLockedProduct(), nullptr);
    EXPECT_EQ(StoreController::GetRandomLockedProduct(StoreProductType::EnvironmentSkin), nullptr);
}

TEST_F(StoreTest, UsingTheStoreBeforeItExistsIsMisuse) {
    // Builds the game without CreateStore. Lookups then throw instead of returning the fallback
    // product they give for an unknown id.
    GameRun game(data.Path());
    EXPECT_FALSE(StoreController::IsInitialized());
    EXPECT_THROW(StoreController::GetProduct(1), std::logic_error);
}

}  // namespace
