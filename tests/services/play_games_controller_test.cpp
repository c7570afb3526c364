/*
 * Runs the cloud save end to end: the real components work on an engine and local game services,
 * and only the rest of the game is faked. Each CloudRun is one start of the game on an install
 * folder. The first-time flags decide who wins: while a record's flag is 1 a usable account value
 * is kept on the device and the flag drops to 0, and from then on the device value is written to
 * the account. A leaderboard ahead of the device sets the flags to 1 again. Tests prepare
 * preferences between constructing a run and calling Start.
 */
#include "services/play_games_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/prefs.h"
#include "engine/scene/engine.h"
#include "engine/ui/image.h"
#include "services/cloud_game_link.h"
#include "services/cloud_test_support.h"
#include "services/cloud_variables.h"
#include "services/game_services.h"
#include "services/gpgs_ui_controller.h"
#include "services/local_game_services.h"
#include "services/saved_game_manager.h"
#include "test_support.h"

namespace fs = std::filesystem;
using Request = LocalGameServices::Request;

namespace {

// Each of these four names serves twice: as the key of the device preference and as the name of
// the saved game in the account.
constexpr const char* COINS = "settings_CoinsCountID";
constexpr const char* CAR = "settings_CarSkinID";
constexpr const char* ENVIRONMENT = "settings_EnvironmentSkinID";
constexpr const char* VOLUME = "settings_Volume";
// The order is that in which the records are asked for: coins, car, environment, volume.
// FirstStartTakesTheAccountValues pairs the flags with the arriving values by index, so a new
// record has to go in at the same place in both.
constexpr const char* RECORD_FLAGS[] = {"IsFirstTimeC", "IsFirstTimeSelectedChar", "IsFirstTimeSelectedEnv",
                                        "IsFirstTimeMSC"};
constexpr const char* CAR_ACHIEVEMENT = "CarSkinTwoAchieved";

using Skin = std::pair<StoreProductType, int>;

// The four record flags, then "IsFirstTimeUC"; -1 for a flag not written yet.
std::vector<int> AllFlags() {
    // The default of -1 keeps a flag that was never written apart from one that is pending (1) or
    // consumed (0).
    std::vector<int> flags;
    for (const char* flag : RECORD_FLAGS) flags.push_back(engine::Prefs::GetInt(flag, -1));
    flags.push_back(engine::Prefs::GetInt("IsFirstTimeUC", -1));
    return flags;
}

// The rest of the game as the cloud save sees it. Like the game flow, the store and the audio
// controller, it keeps restored values in the device preferences.
class FakeGame : public CloudGameLink {
public:
    std::int32_t actualLevel = 0;
    std::int32_t currentLevel = 0;
    std::vector<int> levelsFromCloud;
    std::vector<int> coinsFromCloud;
    std::vector<Skin> skinsFromCloud;
    std::vector<float> volumesFromCloud;
    std::vector<int> unlockedFromCloud;
    // The first-time flags as they stood when a value from the cloud arrived: a kill right after
    // must leave the next start to restore it again.
    std::vector<std::vector<int>> flagsAtLevelFromCloud;
    // Coins, skins and volume share this one list, so entry i belongs to the i-th value that
    // arrived, whichever kind it was.
    std::vector<std::vector<int>> flagsAtValueFromCloud;

    std::int32_t ActualLevelId() override { return actualLevel; }
    std::int32_t CurrentLevelId() override { return currentLevel; }
    void SetLevelFromCloud(int level) override {
        flagsAtLevelFromCloud.push_back(AllFlags());
        levelsFromCloud.push_back(level);
        // The board runs one ahead of the counters: winning counter 4 posts 5, so a board value of
        // 12 puts both counters at 11.
        actualLevel = currentLevel = level - 1;
    }
    void SetCoinsFromCloud(int coins) override {
        flagsAtValueFromCloud.push_back(AllFlags());
        coinsFromCloud.push_back(coins);
        // Kept under the same key the cloud save reads, so the restored value is the device value
        // on the next start.
        engine::Prefs::SetInt(COINS, coins);
    }
    void SetSelectedProductSkinIDFromCloud(StoreProductType type, int id) override {
        flagsAtValueFromCloud.push_back(AllFlags());
        skinsFromCloud.emplace_back(type, id);
        engine::Prefs::SetInt(type == StoreProductType::CharacterSkin ? CAR : ENVIRONMENT, id);
    }
    void UnlockProductFromCloud(int productId) override { unlockedFromCloud.push_back(productId); }
    std::optional<std::int32_t> ProductOfAchievement(const std::string& achievementId) override {
        // Product 2 is what the tests expect to see unlocked. An achievement without a product
        // gives nullopt and must unlock nothing.
        if (achievementId == CAR_ACHIEVEMENT) return 2;
        return std::nullopt;
    }
    void SetVolume(float volume) override {
        flagsAtValueFromCloud.push_back(AllFlags());
        volumesFromCloud.push_back(volume);
        engine::Prefs::SetFloat(VOLUME, volume);
    }
};

engine::EngineConfig Install(const fs::path& dataFolder) {
    engine::EngineConfig config = TestConfig();
    config.dataFolder = dataFolder;
    // Preferences outlive the engine in the data folder, so a second run on the same folder finds
    // the flags and values the first one left. With a fresh folder every flag starts out
    // unwritten.
    config.persistentPrefs = true;
    return config;
}

// One run of the game on one install (its data folder), signed in to the account when there is one.
struct CloudRun {
    // Without an account the services get an empty path, and the run stays signed out. The engine
    // is built first, so preferences can be set as soon as the constructor returns, before any
    // cloud component exists.
    CloudRun(const fs::path& dataFolder, const CloudAccount* account, std::int32_t level = 0)
        : engine(Install(dataFolder)),
          services(&GameServices::UseAccount(account ? account->folder.Path() : fs::path())) {
        auto fake = std::make_unique<FakeGame>();
        // The plain pointer is taken before ownership moves to CloudGameLink, so that tests can
        // still reach the fake.
        game = fake.get();
        game->actualLevel = game->currentLevel = level;
        CloudGameLink::Install(std::move(fake));
    }

    // Creates the cloud components (and their loading indicator) and runs the protocol to its end.
    void Start(bool settle = true) {
        engine::GameObject* object = engine.CreateGameObject("GameServices");
        games = object->AddComponent<PlayGamesController>();
        manager = object->AddComponent<SavedGameManager>();
        ui = object->AddComponent<GPGSUIController>();
        blink = object->AddComponent<engine::Image>();
        blink->SetFillAmount(0.0f);
        // Set before the first frame, so the controller has its image by the time it starts
        // running.
        games->BlinkIMG = blink;
        engine.RunFrame();
        if (settle) Settle();
    }
    // Runs frames until every request has been answered.
    void Settle() {
        // A request made from a callback counts as pending at once, so chains of open, read and
        // write are followed to their end. The limit of 100 frames stops a request with a very
        // long delay from holding the test. The extra frame lets the components update once after
        // the last answer.
        for (int i = 0; i < 100 && services->PendingCount() > 0; ++i) engine.RunFrame();
        engine.RunFrame();
    }
    // How many opens were asked for one saved game.
    int OpensOf(const std::string& name) const {
        int count = 0;
        // Reads and writes both begin with an open, so a count of 1 after a start means the record
        // was read and not written. Failed opens count too.
        for (const auto& open : services->Opens()) count += open.name == name;
        return count;
    }

    // The engine is the only part the run holds by value. When the run goes out of scope the
    // engine goes with it, and requests not yet answered are lost, which is how tests play a kill.
    engine::Engine engine;
    LocalGameServices* services;
    FakeGame* game = nullptr;
    PlayGamesController* games = nullptr;
    SavedGameManager* manager = nullptr;
    GPGSUIController* ui = nullptr;
    engine::Image* blink = nullptr;
};

int Flag(const char* name) { return engine::Prefs::GetInt(name, -1); }

// Leaves out "IsFirstTimeUC", which is consumed by the answer of the achievements and not by
// reading a record.
std::vector<int> RecordFlags() {
    std::vector<int> flags;
    for (const char* flag : RECORD_FLAGS) flags.push_back(Flag(flag));
    return flags;
}

// Puts the install in the state of one that has synchronised before: device values win, unless the
// leaderboard turns out to be ahead. It writes preferences, so it needs the engine of a run that
// is already constructed.
void ConsumeFlags() {
    for (const char* flag : RECORD_FLAGS) engine::Prefs::SetInt(flag, 0);
    engine::Prefs::SetInt("IsFirstTimeUC", 0);
}

class CloudSave : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetEchoToStderr(false); }
    void TearDown() override { engine::Log::SetEchoToStderr(true); }

    CloudAccount account;
    // Two installs that may share one account. Both folders last for the whole test, so a new run
    // on the same one is a restart of that phone.
    TempFolder phone;
    TempFolder otherPhone;
};

TEST_F(CloudSave, FirstStartTakesTheAccountValues) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> records;
        int coins, car, environment;
        float volume;
    };
    const Case cases[] = {
        {"no records: the empty-record texts", {}, 0, 1, 10, 1.0f},
        {"records", {{COINS, "250"}, {CAR, "3"}, {ENVIRONMENT, "12"}, {VOLUME, "0"}}, 250, 3, 12, 0.0f},
        {"empty saved games", {{COINS, ""}, {CAR, ""}, {ENVIRONMENT, ""}, {VOLUME, ""}}, 0, 1, 10, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloudAccount fresh;
        for (const auto& [name, text] : c.records) fresh.WriteRecord(name, text);
        TempFolder install;
        CloudRun run(install.Path(), &fresh);
        engine::Prefs::SetInt(COINS, 40);  // earned before signing in
        // In the cases that expect a volume of 1, starting from 0 shows that the value was really
        // restored and not just left as it was.
        engine::Prefs::SetFloat(VOLUME, 0.0f);
        run.Start();

        EXPECT_EQ(run.game->coinsFromCloud, std::vector<int>{c.coins});
        EXPECT_EQ(run.game->skinsFromCloud, (std::vector<Skin>{{StoreProductType::CharacterSkin, c.car},
                                                               {StoreProductType::EnvironmentSkin, c.environment}}));
        EXPECT_EQ(run.game->volumesFromCloud, std::vector<float>{c.volume});
        EXPECT_EQ(CloudVariables::coins, c.coins);
        EXPECT_EQ(CloudVariables::selectedCarId, c.car);
        EXPECT_EQ(CloudVariables::selectedSkinId, c.environment);
        EXPECT_EQ(CloudVariables::music, c.volume);
        EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), c.coins);
        EXPECT_EQ(RecordFlags(), (std::vector<int>{0, 0, 0, 0})) << "consumed by the reads";
        // The records are answered in the order they were asked for: coins, car, environment, volume.
        ASSERT_EQ(run.game->flagsAtValueFromCloud.size(), 4u);
        // Snapshot i was taken while value i was handed over, so [2][2] is the environment flag at
        // the moment the environment arrived. It must still be 1: were it cleared first, a kill in
        // between would lose the account's value, and the next start would push the device's value
        // over it.
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(run.game->flagsAtValueFromCloud[i][i], 1)
                << RECORD_FLAGS[i] << " consumed before its value was kept";
        EXPECT_TRUE(run.games->isCoinsLoaded && run.games->isSelectedCharacterLoaded &&
                    run.games->isSelectedEnvironmentLoaded && run.games->isMusicLoaded);
        // The cloud won: nothing was written back.
        EXPECT_EQ(run.services->Opens().size(), 4u);
        for (const char* name : {COINS, CAR, ENVIRONMENT, VOLUME}) {
            auto stored = c.records.find(name);
            // A record that did not exist must still be missing, and an empty one must still be
            // empty: taking the default values does not create or fill a saved game.
            EXPECT_EQ(fresh.Record(name),
                      stored == c.records.end() ? std::nullopt : std::optional<std::string>(stored->second));
        }
    }
}

TEST_F(CloudSave, RecordsAreReadFromTheNetworkWithTheirOwnStrategyAndWrittenUnmerged) {
    CloudRun run(phone.Path(), &account);
    run.Start();
    ConsumeFlags();
    // A second fetch in the same run, now with all flags at 0, so the values on the device go out
    // to the account.
    run.manager->FetchSavedGameData();
    run.Settle();
    using Strategy = ConflictResolutionStrategy;
    std::vector<std::pair<std::string, Strategy>> opens;
    for (const auto& open : run.services->Opens()) {
        EXPECT_EQ(open.source, DataSource::ReadNetworkOnly);
        opens.emplace_back(open.name, open.strategy);
    }
    // The first start reads; the second read finds the flags consumed and writes each record back.
    const std::vector<std::pair<std::string, Strategy>> reads = {{COINS, Strategy::UseOriginal},
                                                                 {CAR, Strategy::UseUnmerged},
                                                                 {ENVIRONMENT, Strategy::UseUnmerged},
                                                                 {VOLUME, Strategy::UseOriginal}};
    std::vector<std::pair<std::string, Strategy>> expected = reads;
    expected.insert(expected.end(), reads.begin(), reads.end());
    // Twelve opens in all: four reads at the start, four reads of the second fetch and then four
    // writes. The writes come last because each one is asked for only when its read has been
    // answered, and by then all four reads have been opened.
    for (const char* name : {COINS, CAR, ENVIRONMENT, VOLUME}) expected.emplace_back(name, Strategy::UseUnmerged);
    EXPECT_EQ(opens, expected);
    // These are the defaults the first start took from the empty account, now written out as text.
    // The volume of 1.0 is stored as "1", without decimals.
    EXPECT_EQ(account.Record(COINS), "0");
    EXPECT_EQ(account.Record(CAR), "1");
    EXPECT_EQ(account.Record(ENVIRONMENT), "10");
    EXPECT_EQ(account.Record(VOLUME), "1");
}

TEST_F(CloudSave, TheDeviceWinsOnceTheRecordHasBeenReadOnThisInstall) {
    account.WriteRecord(COINS, "250");
    {
        CloudRun run(phone.Path(), &account);
        run.Start();
        ASSERT_EQ(run.game->coinsFromCloud, std::vector<int>{250});
        // Read once in this run: from now on every save goes to the cloud.
        engine::Prefs::SetInt(COINS, 275);
        run.manager->SaveCoins();
        run.Settle();
        EXPECT_EQ(account.Record(COINS), "275");
        // The line carries the saved game's name and then the current coins, car and environment.
        // Car 1 and environment 10 are the defaults, as the account had no records for them.
        EXPECT_TRUE(engine::Log::Contains("Success ...  settings_CoinsCountID\n275\n1\n10"));
    }
    {
        // Offline play: saves stay on the device.
        CloudRun run(phone.Path(), nullptr);
        run.Start();
        engine::Prefs::SetInt(COINS, 320);
        run.manager->SaveCoins();
        run.Settle();
        EXPECT_TRUE(run.services->Opens().empty());
        EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 320);
        // The account still has the 275 of the first run, which makes it differ from the device's
        // 320 when the next run has to choose.
        EXPECT_EQ(account.Record(COINS), "275");
    }
    {
        CloudRun run(phone.Path(), &account);
        run.Start();
        // The first run left the coins flag at 0 in the preferences of this folder, so the 320
        // earned offline beats the account's 275.
        EXPECT_TRUE(run.game->coinsFromCloud.empty());
        EXPECT_EQ(CloudVariables::coins, 320);
        EXPECT_EQ(account.Record(COINS), "320") << "the device value is pushed to the cloud";
        // The car was never saved by hand. Its default was kept on the device by the first start
        // and is pushed along with the coins.
        EXPECT_EQ(account.Record(CAR), "1");
    }
}

// The account refuses a balance below zero, but the device keeps its own (a spend past the balance).
TEST_F(CloudSave, ABalanceBelowZeroOnTheDeviceStaysTheDevicesOwn) {
    account.WriteRecord(COINS, "20");
    CloudRun run(phone.Path(), &account);
    // With the flags at 0 the account's 20 is read but loses. The device's -30 is then written to
    // the record as it stands, without being raised to zero.
    ConsumeFlags();
    engine::Prefs::SetInt(COINS, -30);
    run.Start();
    EXPECT_EQ(CloudVariables::coins, -30);
    EXPECT_EQ(engine::Prefs::GetInt(COINS, 0), -30);
    EXPECT_EQ(account.Record(COINS), "-30");
}

// A device whose own entry is gone or damaged has no value to push over the account's.
TEST_F(CloudSave, ADeviceValueThatIsGoneLetsTheAccountWin) {
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged ? "an entry of another kind" : "no entry");
        CloudAccount shared;
        shared.WriteRecord(COINS, "120");
        TempFolder install;
        CloudRun run(install.Path(), &shared);
        ConsumeFlags();
        // Stores text under a key that is read as a number. The flag is 0, so the device would
        // normally win, but with no number to push the account's 120 is restored, just as when the
        // entry is missing.
        if (damaged) engine::Prefs::SetString(COINS, "lots");
        run.Start();
        EXPECT_EQ(run.game->coinsFromCloud, std::vector<int>{120});
        EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 120);
        EXPECT_EQ(shared.Record(COINS), "120");
    }
}

TEST_F(CloudSave, SaveBeforeTheFirstReadOnlyWritesTheDevicePreference) {
    account.WriteRecord(COINS, "250");
    CloudRun run(phone.Path(), &account);
    run.Start(false);  // signed in a frame later, the read after that
    engine::Prefs::SetInt(COINS, 30);
    run.manager->SaveCoins();
    // Even without the cloud, SaveCoins copies the preference into CloudVariables, so the running
    // game sees the new balance.
    EXPECT_EQ(CloudVariables::coins, 30);
    EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 30);
    run.engine.RunFrames(2);  // signed in, the read of the record asked for
    ASSERT_FALSE(run.games->isCoinsLoaded);
    run.manager->SaveCoins();
    // The read is under way but not answered, so the save must not open the record a second time.
    // A write here would put 30 over the 250 the device has not seen yet.
    EXPECT_EQ(run.OpensOf(COINS), 1) << "only the read";
    run.Settle();
    // The coins flag is still 1 when the read completes, so the account's 250 wins over the 30
    // saved meanwhile and nothing is written back.
    EXPECT_EQ(account.Record(COINS), "250");
}

TEST_F(CloudSave, ReinstallRestoresValuesAndTheLevelFromTheLeaderboard) {
    {
        CloudRun run(phone.Path(), &account);
        run.Start();
        // A few levels later: level 11 won, coins earned, skins chosen, sound off.
        run.ui->PostToLeaderboard(12);
        engine::Prefs::SetInt(COINS, 300);
        engine::Prefs::SetInt(CAR, 4);
        engine::Prefs::SetInt(ENVIRONMENT, 13);
        engine::Prefs::SetFloat(VOLUME, 0.0f);
        run.manager->SaveCoins();
        run.manager->SaveSelectedCharacter();
        run.manager->SaveSelectedEnvironment();
        run.manager->SaveMusic();
        run.Settle();
        ASSERT_EQ(account.Level(), "12");
        ASSERT_EQ(account.Record(VOLUME), "0");
    }
    // A different data folder on the same account: no preferences, no flags and level 0, so
    // whatever arrives below can only come from the account.
    CloudRun run(otherPhone.Path(), &account);
    run.Start();
    EXPECT_EQ(run.game->levelsFromCloud, std::vector<int>{12});
    EXPECT_EQ(run.game->coinsFromCloud, std::vector<int>{300});
    EXPECT_EQ(run.game->skinsFromCloud,
              (std::vector<Skin>{{StoreProductType::CharacterSkin, 4}, {StoreProductType::EnvironmentSkin, 13}}));
    EXPECT_EQ(run.game->volumesFromCloud, std::vector<float>{0.0f});
    EXPECT_EQ(RecordFlags(), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(Flag("IsFirstTimeUC"), 0) << "consumed by this start's answer of the achievements";
    // All five flags are already 1 when the level arrives. In the other order, a kill in between
    // could leave the new level beside flags at 0, and the next start would push old device values
    // over the account.
    EXPECT_EQ(run.game->flagsAtLevelFromCloud, (std::vector<std::vector<int>>{{1, 1, 1, 1, 1}}))
        << "the flags are pending before the level is taken";
    EXPECT_EQ(account.Level(), "12");
}

// Phones kill games on the win screen: the level is posted at the win, the counter moves on at the
// tap, and the coins of the level are on the device before the cloud has them.
TEST_F(CloudSave, KilledOnTheWinScreenTheNextStartKeepsTheDeviceProgress) {
    {
        CloudRun run(phone.Path(), &account, 4);
        run.Start();
        engine::Prefs::SetInt(COINS, 80);
        run.manager->SaveCoins();
        run.ui->PostToLeaderboard(5);  // level counter 4 won
        run.Settle();
        ASSERT_EQ(account.Level(), "5");
        engine::Prefs::SetInt(COINS, 95);  // its coins credited; killed before the cloud has them
        // The save is asked for, but no frame runs before the scope ends, so the write never
        // reaches the account and the record stays at 80.
        run.manager->SaveCoins();
    }
    ASSERT_EQ(account.Record(COINS), "80");
    {
        CloudRun run(phone.Path(), &account, 4);
        run.Start();
        // Counter 4 against a board of 5 looks like an account that is ahead. Taking the level
        // would set the flags to 1 again, and the account's 80 coins would then replace the 95 on
        // the device.
        EXPECT_TRUE(run.game->levelsFromCloud.empty()) << "the leaderboard holds this install's own win";
        EXPECT_TRUE(run.game->coinsFromCloud.empty());
        EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 95);
        EXPECT_EQ(account.Record(COINS), "95");
        EXPECT_FALSE(run.games->isLoadingData);
    }
    // Another install that is one level behind the account still takes the account's progress.
    CloudRun second(otherPhone.Path(), &account, 4);
    ConsumeFlags();
    second.Start();
    // Level, board and flags are the same as in the restart above; only the data folder differs.
    // This install did not post the 5 itself, so it takes the level, and with the flags pending
    // again the 95 coins as well.
    EXPECT_EQ(second.game->levelsFromCloud, std::vector<int>{5});
    EXPECT_EQ(second.game->coinsFromCloud, std::vector<int>{95});
}

// A kill before the account's achievements have answered leaves the restore of the skins pending.
TEST_F(CloudSave, KilledBeforeTheAchievementsAnswerTheNextStartAsksAgain) {
    account.Write("achievements", CAR_ACHIEVEMENT, "100");
    {
        CloudRun run(phone.Path(), &account);
        // The answer is due long after the ten frames this run lasts, so the run ends with the
        // request open. The flag must then stay at 1, as it may only be consumed by an answer.
        run.services->SetDelay(Request::LoadAchievements, 1000);
        run.Start(false);
        run.engine.RunFrames(10);
        EXPECT_TRUE(run.game->unlockedFromCloud.empty());
        EXPECT_EQ(Flag("IsFirstTimeUC"), 1);
    }
    CloudRun run(phone.Path(), &account);
    run.Start();
    EXPECT_EQ(run.game->unlockedFromCloud, std::vector<int>{2});
    EXPECT_EQ(Flag("IsFirstTimeUC"), 0);
}

TEST_F(CloudSave, SecondPhoneBehindTheLeaderboardShowsLoadingUntilTheEnvironmentIsRestored) {
    account.WriteLevel(12);
    account.WriteRecord(COINS, "300");
    account.WriteRecord(ENVIRONMENT, "14");
    CloudRun run(otherPhone.Path(), &account, 5);
    ConsumeFlags();  // this phone has synchronised before
    engine::Prefs::SetInt(COINS, 5);
    // The leaderboard answers early while the reads take 30 frames. Frame 12 therefore falls in
    // between: the level is taken and the flags are pending, but no record has arrived yet.
    run.services->SetDelay(Request::Read, 30);
    run.Start(false);
    run.engine.RunFrames(12);
    EXPECT_EQ(run.game->levelsFromCloud, std::vector<int>{12});
    EXPECT_EQ(RecordFlags(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(Flag("IsFirstTimeUC"), 1);
    EXPECT_TRUE(run.games->isLoadingData);
    EXPECT_GT(run.blink->FillAmount(), 0.0f);
    EXPECT_LT(run.blink->FillAmount(), 0.1f);
    // Just short of full, so the next frame's step goes past 1 and has to wrap round to a value
    // near 0.
    run.blink->SetFillAmount(0.9999f);
    run.engine.RunFrame();
    EXPECT_LT(run.blink->FillAmount(), 0.01f) << "starts over once full";

    run.Settle();
    EXPECT_FALSE(run.games->isLoadingData);
    // When loading ends the indicator is left full, not at whatever point the animation had
    // reached.
    EXPECT_EQ(run.blink->FillAmount(), 1.0f);
    EXPECT_EQ(run.game->coinsFromCloud, std::vector<int>{300});
    EXPECT_EQ(CloudVariables::selectedSkinId, 14);
    EXPECT_EQ(account.Level(), "12") << "nothing posted back";
}

TEST_F(CloudSave, LeaderboardAtOrBelowTheDeviceGetsTheDeviceLevel) {
    // One value below the device's level of 7 and one equal to it. Neither counts as ahead, so in
    // both cases the device posts its own level.
    for (std::int64_t posted : {3, 7}) {
        SCOPED_TRACE(posted);
        CloudAccount fresh;
        fresh.WriteLevel(posted);
        TempFolder install;
        CloudRun run(install.Path(), &fresh, 7);
        // The two counters differ on purpose: the 7 expected on the board shows that the actual
        // level is posted and not the current one.
        run.game->currentLevel = 6;
        run.Start();
        EXPECT_TRUE(run.game->levelsFromCloud.empty());
        EXPECT_FALSE(run.games->isLoadingData);
        EXPECT_EQ(fresh.Level(), "7");
        EXPECT_TRUE(engine::Log::Contains("Posted new score to leaderboard"));
    }
}

TEST_F(CloudSave, CallbacksThatArriveLateAreReconciledByTheFlagAtTheirCompletion) {
    struct Case {
        const char* what;
        Request slow;
        std::vector<int> coinsFromCloud;
        std::string coinsRecord;
    };
    const Case cases[] = {
        // The reads finish before the leaderboard answers: the device still wins.
        {"slow leaderboard", Request::LoadScores, {}, "5"},
        // The leaderboard answers first and makes the flags pending: the cloud wins.
        {"slow reads", Request::Read, {300}, "300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloudAccount shared;
        shared.WriteLevel(12);
        shared.WriteRecord(COINS, "300");
        TempFolder install;
        CloudRun run(install.Path(), &shared, 5);
        ConsumeFlags();
        engine::Prefs::SetInt(COINS, 5);
        // Holds back one kind of request by 20 frames, which fixes the order of the answers. Both
        // cases start alike, with 5 coins and consumed flags against an account of 300, so the
        // order alone decides the result.
        run.services->SetDelay(c.slow, 20);
        run.Start();
        EXPECT_EQ(run.game->levelsFromCloud, std::vector<int>{12});
        EXPECT_EQ(run.game->coinsFromCloud, c.coinsFromCloud);
        EXPECT_EQ(shared.Record(COINS), c.coinsRecord);
        // Whichever side wins, the running game and the account must end up with the same balance.
        EXPECT_EQ(CloudVariables::coins, std::stoi(c.coinsRecord));
    }
}

TEST_F(CloudSave, FailedOpensAndReadsFallBackToTheDevice) {
    for (Request failing : {Request::Open, Request::Read}) {
        SCOPED_TRACE(failing == Request::Open ? "open" : "read");
        CloudAccount shared;
        shared.WriteRecord(COINS, "250");
        shared.WriteRecord(CAR, "3");
        TempFolder install;
        CloudRun run(install.Path(), &shared);
        engine::Prefs::SetInt(COINS, 40);
        // Limited to the coins record, so the car's read still succeeds and shows that one failure
        // does not stop the others.
        run.services->SetFailing(failing, true, COINS);
        run.Start();
        EXPECT_TRUE(run.game->coinsFromCloud.empty());
        EXPECT_EQ(CloudVariables::coins, 40);
        EXPECT_FALSE(run.games->isCoinsLoaded);
        EXPECT_EQ(Flag("IsFirstTimeC"), 1) << "still pending";
        EXPECT_TRUE(run.games->isSelectedCharacterLoaded) << "the other records go on";
        EXPECT_EQ(CloudVariables::selectedCarId, 3);

        // Unloaded: a save stays on the device even once the services work again.
        run.services->SetFailing(failing, false, COINS);
        engine::Prefs::SetInt(COINS, 45);
        run.manager->SaveCoins();
        run.Settle();
        // The single open is that of the failed read. As long as isCoinsLoaded is false a save
        // does not reach the account, because 45 would replace a balance of 250 this device has
        // never seen. The pending flag lets a later start take it.
        EXPECT_EQ(run.OpensOf(COINS), 1);
        EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 45);
        EXPECT_EQ(shared.Record(COINS), "250");
    }
}

TEST_F(CloudSave, FailedCommitIsOnlyLogged) {
    CloudRun run(phone.Path(), &account);
    run.Start();
    // Set only after the start, so the coins count as loaded and the save really tries to commit.
    run.services->SetFailing(Request::Commit, true);
    engine::Prefs::SetInt(COINS, 60);
    run.manager->SaveCoins();
    run.Settle();
    EXPECT_EQ(account.Record(COINS), std::nullopt);
    EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 60);
    // On a failed commit the place for the saved game's name stays empty, while the status and the
    // three current values are still logged.
    EXPECT_TRUE(engine::Log::Contains("InternalError ...  \n60\n1\n10"));

    // A failed open for writing keeps the value on the device.
    run.services->SetFailing(Request::Open, true);
    engine::Prefs::SetInt(COINS, 70);
    run.manager->SaveCoins();
    run.Settle();
    EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 70);
    EXPECT_EQ(account.Record(COINS), std::nullopt);
}

TEST_F(CloudSave, RecordTheGameCannotTakeKeepsTheDeviceValueWithOneWarning) {
    struct Case {
        std::string coins;
        const char* warning;
        bool repaired;  // the device value is written over the record
    };
    // Case::warning only points into this string, so it has to outlive the table.
    const std::string noNumber = "settings_CoinsCountID holds no decimal number";
    // The texts that are no number include one with trailing letters, one with a leading space,
    // one with a plus sign and one of digits only, 99999999999, which is too large for a 32-bit
    // integer. "-7" is a proper number but below the range, and the 65 digits are turned away for
    // their length, so each of those has a warning of its own.
    const Case cases[] = {
        {"12abc", noNumber.c_str(), true},
        {" 12", noNumber.c_str(), true},
        {"+5", noNumber.c_str(), true},
        {"0x10", noNumber.c_str(), true},
        {"99999999999", noNumber.c_str(), true},
        {"\xff", noNumber.c_str(), true},
        {"-7", "settings_CoinsCountID holds -7, which is out of range", true},
        {std::string(65, '1'), "settings_CoinsCountID is 65 bytes long", true},
        // Larger than any saved game of the platform: the account's file is not even read.
        {"", "[GameServices] Ignoring damaged account file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        CloudAccount shared;
        shared.WriteRecord(COINS, c.coins);
        // An empty text marks the oversized case: WriteRecord creates the file, and it is then
        // stretched to 200 MiB.
        if (c.coins.empty())
            std::filesystem::resize_file(shared.folder.Path() / "saved_games" / COINS, 200 * 1024 * 1024);
        shared.WriteRecord(VOLUME, "2");  // volumes live in 0..1
        TempFolder install;
        CloudRun run(install.Path(), &shared);
        engine::Prefs::SetInt(COINS, 40);
        engine::Prefs::SetFloat(VOLUME, 0.0f);
        // Cleared just before the start, because the warnings are counted below and lines from an
        // earlier case would be counted with them.
        engine::Log::Clear();
        run.Start();
        EXPECT_TRUE(run.game->coinsFromCloud.empty());
        EXPECT_TRUE(run.game->volumesFromCloud.empty());
        EXPECT_EQ(CloudVariables::coins, 40);
        EXPECT_EQ(engine::Prefs::GetInt(COINS, -1), 40);
        EXPECT_EQ(CloudVariables::music, 0.0f);
        // A record that was read but could not be used counts as loaded, and the device's 40
        // replaces it. The oversized file counts as a failed read, so the coins stay unloaded and
        // the record is not written.
        EXPECT_EQ(run.games->isCoinsLoaded, c.repaired);
        if (c.repaired) {
            EXPECT_EQ(shared.Record(COINS), "40") << "the device value repairs the record";
        }
        EXPECT_EQ(shared.Record(VOLUME), "0");
        // Exactly one warning, although the same bad record is both read and written over during
        // the start.
        EXPECT_EQ(engine::Log::Count(c.warning), 1);
        EXPECT_EQ(engine::Log::Count("settings_Volume holds 2, which is out of range"), 1);
    }
}

TEST_F(CloudSave, NoRestoreWithoutNetworkOrWithAFailedSignIn) {
    struct Case {
        const char* what;
        bool reachable;
        SignInStatus signIn;
        bool logged;
    };
    const Case cases[] = {
        {"no network", false, SignInStatus::Success, true},
        {"sign-in canceled", true, SignInStatus::Canceled, false},
        {"sign-in error", true, SignInStatus::InternalError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloudAccount shared;
        shared.WriteRecord(COINS, "250");
        TempFolder install;
        CloudRun run(install.Path(), &shared);
        // Reachability is shared by all runs, so each case sets its own value. It has to be set
        // before Start, which begins the sign-in.
        GameServices::SetInternetReachable(c.reachable);
        run.services->SetSignInStatus(c.signIn);
        engine::Prefs::SetInt(COINS, 40);
        engine::Log::Clear();
        run.Start();
        // Signing in succeeds even without a network, so "Success" is logged there, yet no record
        // may be opened. The two failed sign-ins do not log it.
        EXPECT_EQ(engine::Log::Count("Success"), c.logged ? 1 : 0);
        EXPECT_TRUE(run.services->Opens().empty());
        EXPECT_EQ(CloudVariables::coins, 40);
        // With no preference on the device the environment falls back to 10 and the volume to 1,
        // the same values an empty account gives.
        EXPECT_EQ(CloudVariables::selectedSkinId, 10);
        EXPECT_EQ(CloudVariables::music, 1.0f);
        // Still pending, so the skins can be restored on a later start that does get through.
        EXPECT_EQ(Flag("IsFirstTimeUC"), 1);
    }
}

TEST_F(CloudSave, CompletedAchievementsInTheTableRestoreOwnedSkinsOnce) {
    account.Write("achievements", CAR_ACHIEVEMENT, "100");
    // Completed, but FakeGame knows no product for it. The next one is only half done. Only the
    // car achievement meets both conditions, so a single product is unlocked.
    account.Write("achievements", "SomeoneElsesAchieved", "100");
    account.Write("achievements", "HalfWayThere", "50");
    {
        CloudRun run(phone.Path(), &account);
        run.Start();
        EXPECT_EQ(run.game->unlockedFromCloud, std::vector<int>{2});
        EXPECT_EQ(Flag("IsFirstTimeUC"), 0);
    }
    {
        CloudRun run(phone.Path(), &account);
        run.Start();
        EXPECT_TRUE(run.game->unlockedFromCloud.empty()) << "consumed on the first start";
    }
    CloudAccount empty;
    CloudRun run(otherPhone.Path(), &empty);
    run.Start();
    EXPECT_TRUE(engine::Log::Contains("No achievements returned"));
}

TEST_F(CloudSave, LeaderboardPostsAreBoundedAndNeedSignIn) {
    ExpectErrorLines("Unable to post new score to leaderboard");
    struct Case {
        bool signedIn;
        std::int64_t score;
        bool failing;
        std::optional<std::string> board;
        std::vector<std::string> logs;
    };
    // The limit includes 50122. A score of 50123 is announced in the log but never reaches the
    // board, and no failure is logged for it. Signed out, nothing is posted or logged at all.
    const Case cases[] = {
        {true, 50122, false, "50122", {"Posting score to leaderboard", "Posted new score to leaderboard"}},
        {true, 50123, false, std::nullopt, {"Posting score to leaderboard"}},
        {true, 40, true, std::nullopt, {"Posting score to leaderboard", "Unable to post new score to leaderboard"}},
        {false, 40, false, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        CloudAccount shared;
        TempFolder install;
        CloudRun run(install.Path(), c.signedIn ? &shared : nullptr);
        run.Start();
        run.services->SetFailing(Request::SubmitScore, c.failing);
        // The start logs lines of its own. They are cleared because the whole log is compared
        // below, where one extra line would fail the case.
        engine::Log::Clear();
        run.ui->PostToLeaderboard(c.score);
        run.Settle();
        EXPECT_EQ(shared.Level(), c.board);
        std::vector<std::string> logs;
        for (const engine::LogLine& line : engine::Log::Lines()) logs.push_back(line.text);
        EXPECT_EQ(logs, c.logs);
    }
}

TEST_F(CloudSave, ButtonsAndAchievementsNeedSignIn) {
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn);
        CloudAccount shared;
        TempFolder install;
        CloudRun run(install.Path(), signedIn ? &shared : nullptr);
        run.Start();
        engine::Log::Clear();
        run.ui->ButtonShowLeaderboards();
        run.ui->ButtonShowAchievements();
        run.ui->UnlockAchievement(CAR_ACHIEVEMENT);
        run.ui->IncrementAchievement("Stepped");
        run.Settle();
        EXPECT_EQ(run.services->LeaderboardShownCount(), signedIn ? 1 : 0);
        EXPECT_EQ(run.services->AchievementsShownCount(), signedIn ? 1 : 0);
        EXPECT_TRUE(engine::Log::Contains(signedIn ? "Showing leaderboard" : "Not Signed in leaderboard"));
        EXPECT_TRUE(engine::Log::Contains(signedIn ? "Showing Achievements" : "Not Signed in Achievements"));
        EXPECT_EQ(engine::Log::Contains("Achievement Not Authenticated EDITOR CarSkinTwoAchieved"), !signedIn);
        const fs::path achievements = shared.folder.Path() / "achievements";
        // Unlocking writes the full progress of 100, while one increment writes 5. Signed out,
        // neither file is created.
        EXPECT_EQ(engine::files::ReadAll(achievements / CAR_ACHIEVEMENT),
                  signedIn ? std::optional<std::string>("100") : std::nullopt);
        EXPECT_EQ(engine::files::ReadAll(achievements / "Stepped"),
                  signedIn ? std::optional<std::string>("5") : std::nullopt);
    }
}

TEST_F(CloudSave, BackKeyQuitsTheGame) {
    // Signed out on purpose: quitting must not depend on an account.
    CloudRun run(phone.Path(), nullptr);
    run.Start();
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    // Setting the key only changes a state. The quit is requested in the next frame, when a
    // component looks at it.
    engine::Application::SetBackKeyPressed(true);
    run.engine.RunFrame();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

}  // namespace
