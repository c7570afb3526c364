#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "store/store_product.h"

// What the cloud save needs of the rest of the game: the level counters, and where the values
// restored from the player's account go. The game's own link calls the game flow, the store model
// and the audio controller; tests install one of their own.
class CloudGameLink {
public:
    virtual ~CloudGameLink() = default;

    virtual std::int32_t ActualLevelId() = 0;
    virtual std::int32_t CurrentLevelId() = 0;
    virtual void SetLevelFromCloud(int level) = 0;
    virtual void SetCoinsFromCloud(int coins) = 0;
    virtual void SetSelectedProductSkinIDFromCloud(StoreProductType type, int id) = 0;
    virtual void UnlockProductFromCloud(int productId) = 0;
    // The product whose purchase reports this achievement; none outside the achievement table.
    virtual std::optional<std::int32_t> ProductOfAchievement(const std::string& achievementId) = 0;
    virtual void SetVolume(float volume) = 0;

    // The game's own link until another is installed.
    static CloudGameLink& Current();
    static void Install(std::unique_ptr<CloudGameLink> link);
};
