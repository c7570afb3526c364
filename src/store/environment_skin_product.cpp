#include "store/environment_skin_product.h"

#include "core/tween.h"
#include "gameplay/game_controller.h"
#include "store/store_controller.h"

bool EnvironmentSkinProduct::IsUnlocked() const { return StoreController::IsProductUnlocked(id); }

// The catalogue, and so this product, lives for the whole game.
void EnvironmentSkinProduct::Unlock() {
    Velnora::Tween::NextFrame([this] { GameController::SetEnvironmentSkin(*this); });
}
