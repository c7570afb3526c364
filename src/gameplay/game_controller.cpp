/*
 * Runs the game's progress: the level being played, the coin balance, the applied skins and the
 * stage flags. Start mends the saved level and builds it, StartGame loads its cars, FinishLevel
 * marks it won, and NextLevel goes through an interstitial to CalculateNextLevel. A level is
 * described by two saved numbers: a counter, which the UI shows, and an index into the level list,
 * which can differ once the list is exhausted. Levels, coins and skin ids are kept in
 * PrefsSettings; the pointers and flags are file-level state shared by the static methods.
 */
#include "gameplay/game_controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include "ads/ads_manager.h"
#include "core/prefs_settings.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/statics.h"
#include "engine/platform/application.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_objects_spawner.h"
#include "gameplay/level_pool_handler.h"
#include "gameplay/ui_touch_handler.h"
#include "level/game_configurations.h"
#include "level/level_database.h"
#include "presentation/camera_controller.h"
#include "presentation/game_audio_controller.h"
#include "presentation/ui_controller.h"
#include "services/saved_game_manager.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_controller.h"

using Velnora::Key;
using Velnora::PrefsSettings;

namespace {

// After the list is exhausted levels are drawn from this index on: the first levels teach the game.
constexpr int FIRST_RANDOM_LEVEL = 2;

GameController* instance = nullptr;
// Borrowed pointers, null until Start finds a selected product or a skin is applied. The products
// must outlive their use here.
CarSkinProduct* characterSkinProduct = nullptr;
EnvironmentSkinProduct* environmentSkinProduct = nullptr;
// Start sets this once the first level is built and StartGame clears it. In between, level changes
// show the logo and skin changes spawn nothing.
bool startStage = false;
// Set by FinishLevel, cleared by Start and StartLevelWithTransition; a plain StartLevel leaves it
// alone.
bool winStage = false;
std::int32_t turnsAfterRewardVideo = 0;

engine::StaticReset resetGameController([] {
    instance = nullptr;
    characterSkinProduct = nullptr;
    environmentSkinProduct = nullptr;
    startStage = false;
    winStage = false;
    turnsAfterRewardVideo = 0;
});

// The level index after the list is exhausted: random in [2, count), never the previous one. A
// list of three levels or fewer has no such choice (the level loader refuses one); it stays on
// its last level.
int RandomLevelIndex(int count, int previous) {
    // With a count of 3 the range holds index 2 alone, so a previous index of 2 would keep the
    // loop below running forever. An empty list gives 0.
    if (count <= FIRST_RANDOM_LEVEL + 1) return std::max(count - 1, 0);
    int index = previous;
    while (index == previous) index = engine::Random::Range(FIRST_RANDOM_LEVEL, count);
    return index;
}

// A level is on the field: skin changes put its objects back in the new skin.
bool LevelInProgress() { return !startStage && !LevelObjectsSpawner::IsMovablesEmpty(); }

// The saved level counter and index as the level list can play them: the counter is never below
// zero, the index follows the counter while the list lasts and is a level of the list after it. A
// stored pair that does not fit (an update that ships fewer levels, a damaged or edited file, a
// kill between the two writes) is mended with one warning.
void KeepSavedLevelInTheList() {
    const Velnora::LevelDatabase* database = GameController::LevelDatabase();
    // Without a database the count is 0, and the index then comes out as 0.
    const int count = database ? database->LevelsCount() : 0;
    const std::int32_t counter = GameController::CurrentLevelId();
    const std::int32_t index = GameController::ActualLevelId();
    const std::int32_t soundCounter = std::max(counter, 0);
    std::int32_t soundIndex = index;
    // In a list of 20, counter 5 with index 9 is mended to index 5. Counter 25 keeps index 9, but
    // index 40 is replaced by a random one; the -1 passed as the previous level excludes nothing.
    if (soundCounter < count) soundIndex = soundCounter;
    else if (index < 0 || index >= count) soundIndex = RandomLevelIndex(count, -1);
    // A pair that fits is not written again.
    if (soundCounter == counter && soundIndex == index) return;
    engine::Log::Warning("[GameController]: the saved level (counter " + std::to_string(counter) + ", index " +
                         std::to_string(index) + ") does not fit the " + std::to_string(count) +
                         " levels of the game; going on with counter " + std::to_string(soundCounter) + ", index " +
                         std::to_string(soundIndex));
    GameController::SetCurrentLevelId(soundCounter);
    GameController::SetActualLevelId(soundIndex);
}

// Adds to the coin balance, which stays in the range of its stored entry.
void ChangeCoins(std::int64_t change) {
    // Added in 64 bits so that the sum cannot overflow before it is clamped: 2147483640 plus 10 is
    // kept as 2147483647, and the warning reports 3 coins not counted.
    const std::int64_t wanted = std::int64_t{GameController::CoinsCount()} + change;
    const std::int64_t kept = std::clamp<std::int64_t>(wanted, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    if (kept != wanted)
        engine::Log::Warning("[GameController]: the coin balance cannot go past " + std::to_string(kept) + "; " +
                             std::to_string(wanted - kept) + " coins are not counted");
    GameController::SetCoinsCount(static_cast<std::int32_t>(kept));
    // Comes after the balance is stored, so the cloud save finds the new value in the settings.
    if (SavedGameManager* cloud = SavedGameManager::Instance()) cloud->SaveCoins();
}

const Velnora::Level* LevelAt(int levelId) {
    const Velnora::LevelDatabase* database = GameController::LevelDatabase();
    // The level still belongs to the database. Callers get nullptr for a missing one, after the
    // error is logged, and give up without changing anything.
    const Velnora::Level* level = database ? database->GetLevel(levelId) : nullptr;
    if (!level) engine::Log::Error("[GameController]: no level " + std::to_string(levelId) + " in the level database");
    return level;
}

}  // namespace

// ---- state ---------------------------------------------------------------------------------

GameController* GameController::Instance() { return instance; }
// Null until Awake has run and again after the controller is destroyed; callers must check it and
// must not keep it beyond the controller's life.
Velnora::LevelDatabase* GameController::LevelDatabase() { return instance ? instance->levelDatabase.get() : nullptr; }
GameConfigurations* GameController::GameConfigurations() {
    return instance ? instance->gameConfigurations.get() : nullptr;
}
CarSkinProduct* GameController::CharacterSkinProduct() { return characterSkinProduct; }
EnvironmentSkinProduct* GameController::EnvironmentSkinProduct() { return environmentSkinProduct; }

bool GameController::StartStage() { return startStage; }
void GameController::SetStartStage(bool value) { startStage = value; }
bool GameController::WinStage() { return winStage; }
void GameController::SetWinStage(bool value) { winStage = value; }
std::int32_t GameController::TurnsAfterRewardVideo() { return turnsAfterRewardVideo; }
void GameController::SetTurnsAfterRewardVideo(std::int32_t value) { turnsAfterRewardVideo = value; }

std::int32_t GameController::CurrentLevelId() { return PrefsSettings::GetInt(Key::CurrentLevelID); }
void GameController::SetCurrentLevelId(std::int32_t value) { PrefsSettings::SetInt(Key::CurrentLevelID, value); }
std::int32_t GameController::ActualLevelId() { return PrefsSettings::GetInt(Key::ActualLevelID); }
void GameController::SetActualLevelId(std::int32_t value) { PrefsSettings::SetInt(Key::ActualLevelID, value); }
std::int32_t GameController::CarsSkinId() { return PrefsSettings::GetInt(Key::CarSkinID); }
void GameController::SetCarsSkinId(std::int32_t value) { PrefsSettings::SetInt(Key::CarSkinID, value); }
std::int32_t GameController::EnvironmentSkinId() { return PrefsSettings::GetInt(Key::EnvironmentSkinID); }
void GameController::SetEnvironmentSkinId(std::int32_t value) { PrefsSettings::SetInt(Key::EnvironmentSkinID, value); }
std::int32_t GameController::CoinsCount() { return PrefsSettings::GetInt(Key::CoinsCountID); }
// Every change of the balance comes through here, so the HUD's counter always shows it.
void GameController::SetCoinsCount(std::int32_t value) {
    PrefsSettings::SetInt(Key::CoinsCountID, value);
    // Reads the balance back from the settings, so the counter shows what was stored.
    UIController::SetCoinsAmount(CoinsCount());
}

// Registered with the ads manager while the controller is enabled; it answers no until enough
// turns have passed since the counter was last lowered.
bool GameController::ExtraInterstitialCondition() const {
    if (turnsAfterRewardVideo < TURNS_BEFORE_INTERSTITIAL) {
        engine::Log::Info("[AdsManager]: Custom condition - TurnsAfterRewardVideo <= 4");
        return false;
    }
    return true;
}

// ---- levels --------------------------------------------------------------------------------

void GameController::StartLevel(int levelId, bool withLogo) {
    const Velnora::Level* level = LevelAt(levelId);
    if (!level) return;
    if (withLogo) LevelController::InitLevelWithLogo(*level);
    else LevelController::InitLevel(*level);
    // A scene without a camera (a tool, the cloud save alone) still builds its levels.
    if (CameraController::Instance()) CameraController::Init(*level);
    // The UI gets the counter, not the index: with the list exhausted, level 57 on the counter may
    // be playing index 12.
    UIController::SetLevel(CurrentLevelId());
}

void GameController::StartLevelWithTransition(int levelId) {
    const Velnora::Level* level = LevelAt(levelId);
    // On a missing level the win flag stays set as well, since it is cleared only after the new
    // level has been started.
    if (!level) return;
    LevelController::InitLevelWithTransition(*level);
    UIController::SetLevel(CurrentLevelId());
    winStage = false;
}

void GameController::StartGame() {
    // Cleared before the cars are loaded; from then on LevelInProgress depends on whether there
    // are cars on the field.
    startStage = false;
    LevelController::LoadObstaclesAndCars();
    UIController::SetSkipButtonVisibility(true);
    // Needs a current level, because the pointer is dereferenced unchecked; StartLevel must have
    // succeeded before.
    if (CameraController::Instance()) CameraController::ChangeAngleToGamePosition(*LevelController::CurrentLevel());
}

void GameController::NextLevel(bool withTransition) {
    // The next level is prepared in the callback, whatever its result says. The callback captures
    // the flag alone, so it holds no pointer to a controller that may be gone by then.
    AdsManager::ShowInterstitial([withTransition](bool) { CalculateNextLevel(withTransition); });
}

void GameController::CalculateNextLevel(bool withTransition) {
    std::int32_t counter = CurrentLevelId();
    // Stops at the 32-bit maximum, as a further increment would overflow.
    if (counter < std::numeric_limits<std::int32_t>::max()) ++counter;
    else
        engine::Log::Warning("[GameController]: the level counter is at its top; it stays at " +
                             std::to_string(counter));
    // Counter and index are two separate writes; if the game ends between them, the next Start
    // brings the pair back in line.
    SetCurrentLevelId(counter);
    const Velnora::LevelDatabase* database = LevelDatabase();
    const int count = database ? database->LevelsCount() : 0;
    // With 50 levels, counter 49 plays index 49, while counter 50 draws from 2 to 49, leaving out
    // the index just played.
    if (counter < count) SetActualLevelId(counter);
    else SetActualLevelId(RandomLevelIndex(count, ActualLevelId()));
    // Replay is switched off before the new level starts, so it is already off while that level is
    // being built.
    UITouchHandler::SetCanReplay(false);
    if (withTransition) StartLevelWithTransition(ActualLevelId());
    else StartLevel(ActualLevelId(), startStage);
}

void GameController::PreviousLevel() {
    // At index 0 there is nothing to go back to, and the first level is simply started again.
    if (ActualLevelId() > 0) {
        SetActualLevelId(ActualLevelId() - 1);
        // The counter is pulled back to the index: from counter 57 and index 12 both become 11.
        SetCurrentLevelId(ActualLevelId());
    }
    StartLevel(ActualLevelId(), startStage);
}

void GameController::FirstLevel() {
    SetActualLevelId(0);
    SetCurrentLevelId(0);
    StartLevel(0, startStage);
}

void GameController::PrevLevelDev() {
    // The level on the field is removed first, since PreviousLevel goes straight on to building
    // another.
    LevelController::DestroyLevel();
    PreviousLevel();
}

void GameController::FirstLevelDev() {
    LevelController::DestroyLevel();
    FirstLevel();
}

void GameController::FinishLevel() {
    winStage = true;
    GameAudioController::VibrateLevelFinish();
}

void GameController::SkipLevel() {
    // The routine needs a controller to run on; without one the level is still finished, just
    // without hiding these cars.
    if (instance) instance->StartRoutine(LevelObjectsSpawner::HideBounceCars());
    // The level controller ends the level first, then the win flag is set and the phone vibrates
    // as after a normal win.
    LevelController::FinishLevel();
    FinishLevel();
}

void GameController::ReplayLevel() {
    // Ignores a second request while a replay is still running.
    if (LevelController::isReplaying) return;
    LevelController::ReplayLevel();
}

// ---- coins ---------------------------------------------------------------------------------

void GameController::CollectCoins(int amount) { ChangeCoins(amount); }

// Widened before negating, because the lowest int has no positive counterpart in 32 bits.
void GameController::SpendCoins(int amount) { ChangeCoins(-std::int64_t{amount}); }

// Goes around ChangeCoins, so a balance that came from the cloud is not sent straight back to it.
void GameController::SetCoinsFromCloud(int num) { SetCoinsCount(num); }

void GameController::SetLevelFromCloud(int num) {
    // Stores one less because CalculateNextLevel counts up again: 8 is stored as 7 and then
    // becomes 8. If the list has fewer levels than that, the same call picks a random index.
    // Calling it directly also means no interstitial is shown.
    SetActualLevelId(num - 1);
    SetCurrentLevelId(ActualLevelId());
    CalculateNextLevel(false);
}

// ---- skins ---------------------------------------------------------------------------------

void GameController::SetCarSkin(CarSkinProduct& product) {
    // The product and its id are set before the pools are rebuilt, so code asking for the current
    // skin meanwhile gets the new one. The address is kept, so the product must stay alive.
    characterSkinProduct = &product;
    SetCarsSkinId(product.ID());
    LevelPoolHandler::DeleteMovablesPools();
    LevelPoolHandler::InitMovablePools();
    // Before the game has started the pools alone are renewed; the cars come later with StartGame.
    if (LevelInProgress()) LevelObjectsSpawner::SpawnCars(true);
    if (SavedGameManager* cloud = SavedGameManager::Instance()) cloud->SaveSelectedCharacter();
}

void GameController::SetEnvironmentSkin(::EnvironmentSkinProduct& product) {
    environmentSkinProduct = &product;
    SetEnvironmentSkinId(product.ID());
    // The surroundings are reset after the new skin is set and before the obstacle pools are
    // replaced.
    LevelController::ResetEnvironment();
    LevelPoolHandler::DeleteObstaclePools();
    LevelPoolHandler::InitObstaclePools();
    // Obstacles follow the same rule as cars: they are put back only when a level is being played.
    if (LevelInProgress()) LevelObjectsSpawner::SpawnObstacles(true);
    if (SavedGameManager* cloud = SavedGameManager::Instance()) cloud->SaveSelectedEnvironment();
}

void GameController::OnProductSelected(StoreProduct& product) {
    if (product.Type() == StoreProductType::EnvironmentSkin) {
        // The cast checks that the object really is of the class its type claims; a mismatch, like
        // any other product type, is ignored.
        if (auto* environment = dynamic_cast<::EnvironmentSkinProduct*>(&product)) SetEnvironmentSkin(*environment);
    } else if (product.Type() == StoreProductType::CharacterSkin) {
        if (auto* car = dynamic_cast<CarSkinProduct*>(&product)) SetCarSkin(*car);
    }
}

// ---- lifecycle -----------------------------------------------------------------------------

// The instance is known from creation on, so the level database serves the cloud save early.
void GameController::Awake() { instance = this; }

void GameController::Start() {
    instance = this;
    turnsAfterRewardVideo = TURNS_BEFORE_INTERSTITIAL;  // the first level change may show an interstitial
    // With the store not ready the products keep their values, null after a reset, and the saved
    // skin ids are then left untouched.
    if (StoreController::IsInitialized()) {
        characterSkinProduct =
            dynamic_cast<CarSkinProduct*>(StoreController::GetSelectedProduct(StoreProductType::CharacterSkin));
        environmentSkinProduct = dynamic_cast<::EnvironmentSkinProduct*>(
            StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin));
    }
    // The settings mirror the skins applied (the cloud save sends them from there).
    if (characterSkinProduct && CarsSkinId() != characterSkinProduct->ID()) SetCarsSkinId(characterSkinProduct->ID());
    // Written only when different, which spares the settings a needless write at each start.
    if (environmentSkinProduct && EnvironmentSkinId() != environmentSkinProduct->ID())
        SetEnvironmentSkinId(environmentSkinProduct->ID());
    LevelController::Init();
    // Has to run before StartLevel, which would find no level for an index outside the list and
    // leave the field empty.
    KeepSavedLevelInTheList();
    StartLevel(ActualLevelId(), true);
    UIController::SetCoinsAmount(CoinsCount());
    // Set after the level is built, so skin changes from here on wait for StartGame.
    startStage = true;
    winStage = false;
    engine::Application::SetVSyncCount(1);
}

void GameController::OnEnable() {
    // The tokens are kept for OnDisable. Both handlers capture this controller, so they must be
    // removed before it goes away.
    interstitialConditionSubscription =
        AdsManager::ExtraInterstitialReadyConditions.Add([this] { return ExtraInterstitialCondition(); });
    productSelectedSubscription =
        StoreController::OnProductSelected.Add([this](StoreProduct& product) { OnProductSelected(product); });
}

void GameController::OnDisable() {
    AdsManager::ExtraInterstitialReadyConditions.Remove(interstitialConditionSubscription);
    StoreController::OnProductSelected.Remove(productSelectedSubscription);
}

void GameController::OnDestroy() {
    // A newer controller may have taken the pointer over already, and the old one must not clear
    // it.
    if (instance == this) instance = nullptr;
}
