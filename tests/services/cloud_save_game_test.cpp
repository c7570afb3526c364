#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/audio_controller.h"
#include "core/prefs_settings.h"
#include "engine/base/log.h"
#include "services/cloud_test_support.h"
#include "services/game_services.h"
#include "services/gpgs_ui_controller.h"
#include "services/local_game_services.h"
#include "services/play_games_controller.h"
#include "services/saved_game_manager.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_test_support.h"

namespace {

// A fresh install of the game on a phone signed in to `account`: the store, the game flow and the
// game services start, and the frames run until the account has answered every request (the log
// starts empty with them). False when it never answered.
bool InstallOnTheAccount(GameRun& run, CloudAccount& account) {
    run.CreateStore();
    run.CreateGame();
    LocalGameServices& services = GameServices::UseAccount(account.folder.Path());
    engine::GameObject* cloud = engine::GameObject::Create("GameServices");
    cloud->AddComponent<PlayGamesController>();
    cloud->AddComponent<SavedGameManager>();
    cloud->AddComponent<GPGSUIController>();
    engine::Log::Clear();
    run.engine->RunFrame();
    for (int i = 0; i < 20 && services.PendingCount() > 0; ++i) run.engine->RunFrame();
    return services.PendingCount() == 0;
}

// The cloud save with the real game flow, store model and sound: a reinstall on a signed-in
// account puts the account's values where the game keeps them.
TEST(CloudSaveWithTheGame, ReinstallRestoresIntoTheGameFlowStoreAndSound) {
    ExpectErrorLines("[LevelController]: the selected environment skin has no environment");
    CloudAccount account;
    account.WriteRecord("settings_CoinsCountID", "250");
    account.WriteRecord("settings_CarSkinID", "2");
    account.WriteRecord("settings_EnvironmentSkinID", "11");
    account.WriteRecord("settings_Volume", "0");
    account.WriteLevel(4);
    for (const char* achievement : {"TEST-ACHIEVEMENT-02", "TEST-ACHIEVEMENT-03", "TEST-ACHIEVEMENT-11"})
        account.Write("achievements", achievement, "100");

    TempFolder phone;
    GameRun run(phone.Path(), TEST_CATALOGUE, true);
    ASSERT_TRUE(InstallOnTheAccount(run, account));

    EXPECT_EQ(GameController::CoinsCount(), 250);
    EXPECT_EQ(GameController::CurrentLevelId(), 4);
    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 2);
    EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 11);
    EXPECT_EQ(GameController::CarsSkinId(), 2);
    EXPECT_EQ(GameController::EnvironmentSkinId(), 11);
    EXPECT_EQ(Velnora::AudioController::GetVolume(), 0.0f);
    EXPECT_EQ(Velnora::PrefsSettings::GetFloat(Velnora::Key::Volume), 0.0f);
    // The skins bought on the other install come back from their achievements, before their selection.
    EXPECT_THAT(StoreController::SavedData().unlockedProductsIds, ::testing::ElementsAre(0, 1, 10, 2, 3, 11));

    // Restoring reported nothing back: the account is as it was.
    EXPECT_EQ(account.Record("settings_CoinsCountID"), "250");
    EXPECT_EQ(account.Record("settings_CarSkinID"), "2");
    EXPECT_EQ(account.Level(), "4");
}

// The account names skins the game cannot apply (another category, a newer version's id): the
// store keeps the default skins and the level still has its cars.
TEST(CloudSaveWithTheGame, SelectionsTheGameCannotApplyLeaveTheDefaultSkins) {
    ExpectErrorLines("[LevelController]: the selected environment skin has no environment");
    CloudAccount account;
    account.WriteRecord("settings_CarSkinID", "11");
    account.WriteRecord("settings_EnvironmentSkinID", "99");
    TempFolder phone;
    GameRun run(phone.Path(), TEST_CATALOGUE, true);
    ASSERT_TRUE(InstallOnTheAccount(run, account));

    EXPECT_EQ(StoreController::SelectedCharacterSkinId(), 1);
    EXPECT_EQ(StoreController::SelectedEnvironmentSkinId(), 10);
    EXPECT_EQ(GameController::CharacterSkinProduct(), StoreController::GetProduct(1));
    EXPECT_EQ(GameController::EnvironmentSkinProduct(), StoreController::GetProduct(10));
    EXPECT_EQ(engine::Log::Count("[Store Module] The account selects product"), 2);
}

}  // namespace
