#pragma once
#include "store/store_product.h"

// Backs the store's third tab: always owned, never bought.
class CoinsTabProduct final : public StoreProduct {
public:
    CoinsTabProduct() : StoreProduct(StoreProductType::CoinsTab, BehaviourType::Default) {}
    bool IsUnlocked() const override { return true; }
};
