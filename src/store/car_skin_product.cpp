/*
 * Takes ownership from the store's record; Unlock only applies the skin, recording nothing.
 */
#include "store/car_skin_product.h"

#include "gameplay/game_controller.h"
#include "store/store_controller.h"

bool CarSkinProduct::IsUnlocked() const { return StoreController::IsProductUnlocked(id); }

void CarSkinProduct::Unlock() { GameController::SetCarSkin(*this); }
