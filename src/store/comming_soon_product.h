#pragma once
#include "store/store_product.h"

// A "coming soon" tile of any category: never owned, never bought.
class CommingSoonProduct final : public StoreProduct {
public:
    explicit CommingSoonProduct(StoreProductType category = StoreProductType::CharacterSkin)
        : StoreProduct(category, BehaviourType::Dummy) {}
};
