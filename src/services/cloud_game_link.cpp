/*
 * Connects the cloud save to the running game by forwarding each call to the game flow, the store
 * or the audio controller. Store calls first check that the store is initialized and are dropped
 * with a warning if it is not; level, coin and volume calls go straight through. One link is held
 * at a time, created on first use.
 */
#include "services/cloud_game_link.h"

#include "core/audio_controller.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "gameplay/game_controller.h"
#include "store/store_controller.h"

namespace {

class GameLink final : public CloudGameLink {
public:
    std::int32_t ActualLevelId() override { return GameController::ActualLevelId(); }
    std::int32_t CurrentLevelId() override { return GameController::CurrentLevelId(); }
    void SetLevelFromCloud(int level) override { GameController::SetLevelFromCloud(level); }
    void SetCoinsFromCloud(int coins) override { GameController::SetCoinsFromCloud(coins); }

    void SetSelectedProductSkinIDFromCloud(StoreProductType type, int id) override {
        if (StoreReady()) StoreController::SetSelectedProductSkinIDFromCloud(type, id);
    }
    void UnlockProductFromCloud(int productId) override {
        if (StoreReady()) StoreController::UnlockProductFromCloud(productId);
    }
    std::optional<std::int32_t> ProductOfAchievement(const std::string& achievementId) override {
        // An empty result can therefore also mean that there is no store yet, not just an
        // achievement without a product.
        if (!StoreReady()) return std::nullopt;
        return StoreController::Achievements().ProductOf(achievementId);
    }

    void SetVolume(float volume) override { Velnora::AudioController::SetVolume(volume); }

private:
    // The answers of the account arrive whenever they do; a scene without the store skips them.
    static bool StoreReady() {
        if (StoreController::IsInitialized()) return true;
        engine::Log::Warning("[PlayGamesController]: No store to restore skins into");
        return false;
    }
};

std::unique_ptr<CloudGameLink> current;
engine::StaticReset resetLink([] { current.reset(); });

}  // namespace

CloudGameLink& CloudGameLink::Current() {
    if (!current) current = std::make_unique<GameLink>();
    return *current;
}

// Destroys the previous link, so references obtained from Current before this must not be used
// afterwards. Installing null makes the next Current build the game's own link again.
void CloudGameLink::Install(std::unique_ptr<CloudGameLink> link) { current = std::move(link); }
