/*
 * Fetches an obstacle's template from the selected skin; the cast gives null without a matching
 * product.
 */
#include "level/obstacle.h"

#include "store/environment_skin_product.h"
#include "store/store_controller.h"

engine::TemplateRef Obstacle::Template() const {
    auto* skin =
        dynamic_cast<EnvironmentSkinProduct*>(StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin));
    return skin ? skin->GetObstacleObject(shopIndex) : nullptr;
}
