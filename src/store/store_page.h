#pragma once
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class GridLayoutGroup;
}
namespace Velnora {
class Pool;
}
class StoreItemUI;
class StoreProduct;

// One page of the store: a grid of tiles, taken from the "StoreItem" pool.
class StorePage : public engine::Component {
public:
    // The grid arranges the tiles once, this long after they are placed, and then stays still.
    static constexpr float GRID_SETTLE_DELAY = 0.1f;

    engine::GridLayoutGroup* gridLayourGroup = nullptr;
    std::vector<StoreItemUI*> storeItemsList;
    Velnora::Pool* storeItemPool = nullptr;

    const std::vector<StoreItemUI*>& StoreItemsList() const { return storeItemsList; }

    // A tile for each product, in order; the selected product of the category on screen is outlined.
    void Init(const std::vector<StoreProduct*>& products);
    // Redraws every tile with the ownership and selection of now.
    void UpdatePage();

protected:
    void Awake() override;
};
