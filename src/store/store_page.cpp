/*
 * Fills a store page with pooled tiles and redraws them on request. Init binds one tile to each
 * product and records it in `storeItemsList`; UpdatePage then works on that list alone, without
 * touching the pool or the layout. Both read the selected id of the category on screen once and
 * compare it with each product's id.
 */
#include "store/store_page.h"

#include "core/pool_manager.h"
#include "core/tween.h"
#include "engine/scene/game_object.h"
#include "engine/ui/grid_layout_group.h"
#include "store/store_controller.h"
#include "store/store_item_ui.h"
#include "store/store_ui_controller.h"

void StorePage::Awake() {
    if (!gridLayourGroup) gridLayourGroup = GetComponent<engine::GridLayoutGroup>();
}

void StorePage::Init(const std::vector<StoreProduct*>& products) {
    storeItemPool = Velnora::PoolManager::GetPoolByName(StoreUIController::STORE_ITEM_POOL_NAME);
    storeItemsList.clear();
    // The delayed call below switches the grid off, so it has to be on again before new tiles can
    // be arranged.
    if (gridLayourGroup) gridLayourGroup->SetEnabled(true);
    const std::int32_t selected = StoreController::GetSelectedProductSkinID(StoreUIController::CurrentProductType());
    for (StoreProduct* product : products) {
        engine::GameObject* tile = storeItemPool ? storeItemPool->GetPooledObject(true) : nullptr;
        if (!tile) continue;
        tile->GetTransform().SetParent(&GetTransform(), false);
        auto* item = tile->GetComponent<StoreItemUI>();
        if (!item) continue;
        storeItemsList.push_back(item);
        tile->GetTransform().SetLocalScale(glm::vec3(1.0f));
        item->Init(*product, product->ID() == selected);
    }
    // The page may be gone when the delay ends, so the callback holds a checked reference instead
    // of the raw pointer.
    engine::Ref<engine::GridLayoutGroup> grid(gridLayourGroup);
    Velnora::Tween::DelayedCall(GRID_SETTLE_DELAY, [grid] {
        if (grid) grid->SetEnabled(false);
    });
}

void StorePage::UpdatePage() {
    const std::int32_t selected = StoreController::GetSelectedProductSkinID(StoreUIController::CurrentProductType());
    for (StoreItemUI* item : storeItemsList)
        item->UpdateItem(item->ProductRef() && item->ProductRef()->ID() == selected);
}
