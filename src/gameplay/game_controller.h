#pragma once
#include <cstdint>
#include <memory>

#include "engine/base/event.h"
#include "engine/scene/component.h"

namespace Velnora {
class LevelDatabase;
}
class GameConfigurations;
class CarSkinProduct;
class EnvironmentSkinProduct;
class StoreProduct;

// The game's top-level flow: which level comes next, the coin balance, the applied skins and the
// two stage flags. One component in the game scene; apart from its two assets its state and
// operations are static. The level counters, the balance and the skin ids live in PrefsSettings.
class GameController : public engine::Component {
public:
    // Interstitials wait until this many levels have been finished since the last rewarded video.
    static constexpr int TURNS_BEFORE_INTERSTITIAL = 5;

    std::shared_ptr<Velnora::LevelDatabase> levelDatabase;
    std::shared_ptr<::GameConfigurations> gameConfigurations;

    static GameController* Instance();
    // The scene's assets; nullptr before a controller exists.
    static Velnora::LevelDatabase* LevelDatabase();
    static ::GameConfigurations* GameConfigurations();
    static CarSkinProduct* CharacterSkinProduct();
    static ::EnvironmentSkinProduct* EnvironmentSkinProduct();

    // The start screen is showing: the lot waits for the first tap.
    static bool StartStage();
    static void SetStartStage(bool value);
    // The level is won and the win screen is showing.
    static bool WinStage();
    static void SetWinStage(bool value);
    // Levels finished since the player last watched a rewarded video.
    static std::int32_t TurnsAfterRewardVideo();
    static void SetTurnsAfterRewardVideo(std::int32_t value);

    // The running level counter; the screen shows it + 1.
    static std::int32_t CurrentLevelId();
    static void SetCurrentLevelId(std::int32_t value);
    // Index of the level being played in the level database.
    static std::int32_t ActualLevelId();
    static void SetActualLevelId(std::int32_t value);
    static std::int32_t CarsSkinId();
    static void SetCarsSkinId(std::int32_t value);
    static std::int32_t EnvironmentSkinId();
    static void SetEnvironmentSkinId(std::int32_t value);
    static std::int32_t CoinsCount();
    // Also shown on the HUD's coin counter.
    static void SetCoinsCount(std::int32_t value);

    // The ads manager's extra condition for interstitials.
    bool ExtraInterstitialCondition() const;

    static void StartLevel(int levelId, bool withLogo);
    static void StartLevelWithTransition(int levelId);
    // Advances the counter and picks the level that follows: in list order, then at random among
    // the levels after the first two, never the one just played.
    static void CalculateNextLevel(bool withTransition);
    static void PreviousLevel();
    static void FirstLevel();
    // Developer panel: the field is emptied before the level changes.
    static void PrevLevelDev();
    static void FirstLevelDev();
    // The first tap on the start screen.
    static void StartGame();
    // After an interstitial, if the ads manager shows one, the next level.
    static void NextLevel(bool withTransition);
    // The last car has left (or the level was skipped): the win screen is on.
    static void FinishLevel();
    // Skipping the level after a rewarded video.
    static void SkipLevel();
    // Does nothing while a replay runs.
    static void ReplayLevel();

    static void CollectCoins(int amount);
    // No lower bound here: the store only spends what the balance covers.
    static void SpendCoins(int amount);
    // The balance kept in the player's account; not saved back to it.
    static void SetCoinsFromCloud(int num);
    // The level counter reached on another install: the game goes on from counter `num`.
    static void SetLevelFromCloud(int num);

    static void SetCarSkin(CarSkinProduct& product);
    static void SetEnvironmentSkin(::EnvironmentSkinProduct& product);
    // A skin selected in the store is applied; other products are ignored.
    void OnProductSelected(StoreProduct& product);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Event<StoreProduct&>::Id productSelectedSubscription = 0;
    engine::Event<bool&>::Id interstitialConditionSubscription = 0;
};
