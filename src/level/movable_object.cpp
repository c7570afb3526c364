/*
 * Fetches a car's template from the selected skin; the cast gives null without a matching product.
 */
#include "level/movable_object.h"

#include "store/car_skin_product.h"
#include "store/store_controller.h"

engine::TemplateRef MovableObject::Template() const {
    auto* skin = dynamic_cast<CarSkinProduct*>(StoreController::GetSelectedProduct(StoreProductType::CharacterSkin));
    return skin ? skin->GetMovableObject(shopIndex) : nullptr;
}
