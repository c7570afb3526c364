#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/data_asset.h"
#include "store/achievement_table.h"
#include "store/store_product.h"

// The store catalogue (content/store_database.json): every product in display order, the prices
// and the achievement of every buyable skin.
class StoreDatabase : public Velnora::DataAsset, public Velnora::IInitialized {
public:
    std::vector<std::unique_ptr<StoreProduct>> products;  // display order within a page, search order
    std::int32_t characterSkinPrice = 0;
    std::int32_t environmentSkinPrice = 0;
    std::int32_t coinsForAdsAmount = 0;
    AchievementTable achievements;

    const std::vector<std::unique_ptr<StoreProduct>>& Products() const { return products; }
    std::int32_t CharacterSkinPrice() const { return characterSkinPrice; }
    std::int32_t EnvironmentSkinPrice() const { return environmentSkinPrice; }
    std::int32_t CoinsForAdsAmount() const { return coinsForAdsAmount; }
    const AchievementTable& Achievements() const { return achievements; }

    // Hands Init to every product, in order.
    void Init() override;

    // Products owned and selected from the first start, in catalogue order.
    std::vector<std::int32_t> GetDefaultSkinsIDs() const;
    std::int32_t GetProductPrice(StoreProductType type) const;
    std::vector<StoreProduct*> GetProductsByPage(StorePageName page, StoreProductType type) const;
    std::vector<StoreProduct*> GetAllProductsByPage(StorePageName page) const;
    // One entry per page, empty ones included.
    std::map<StorePageName, std::vector<StoreProduct*>> GetProductsByPageDictionary(StoreProductType type) const;
    // Per product type (indexed by its value): how many pages show at least one product of it.
    std::vector<std::int32_t> GetPagesAmountPerProducts() const;
    // A random product the player could still get (not owned, not a placeholder); nullptr if none.
    StoreProduct* GetRandomLockedProduct() const;
    StoreProduct* GetRandomLockedProduct(StoreProductType type) const;

private:
    template <class Match>
    std::vector<StoreProduct*> Select(Match match) const;
    template <class Match>
    StoreProduct* RandomLocked(Match match) const;
};
