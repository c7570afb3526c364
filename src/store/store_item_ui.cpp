/*
 * Draws one store tile from its product's state and turns a tap into a selection request. Init
 * binds the product and must come before UpdateItem, which reads ownership anew on each call, so a
 * tile shows a change only after the next update.
 */
#include "store/store_item_ui.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "store/store_controller.h"

std::string StoreItemUI::NameFor(const StoreProduct& product) { return "StoreItem_" + std::to_string(product.ID()); }

void StoreItemUI::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The handler checks this reference on each click, so a tile that is gone is not called.
        engine::Ref<StoreItemUI> self(this);
        button->OnClick().Add([self] {
            if (self) self->OnClick();
        });
    }
}

void StoreItemUI::Init(StoreProduct& product, bool isSelected) {
    product_ = &product;
    GetGameObject().SetName(NameFor(product));
    UpdateItem(isSelected);
}

void StoreItemUI::UpdateItem(bool isSelected) {
    if (!product_) {
        engine::Log::Error("Store Items is not initialized.");
        return;
    }
    // Set before the picture check, so a tile without a picture still gets its outline.
    SetHighlightState(isSelected);
    if (!productImage) return;
    if (product_->IsUnlocked()) {
        productImage->SetSpriteName(product_->UnlockedIcon());
        productImage->SetColor(engine::Color::White());
    } else {
        productImage->SetSpriteName(product_->LockedIcon());
        productImage->SetColor(lockedImageColor);
    }
}

void StoreItemUI::SetHighlightState(bool active) {
    if (outlineImage) outlineImage->SetColor(active ? outlineColorSelected : outlineColorNeutral);
}

// Compares colours rather than a stored flag, so the two outline colours must differ for the
// answer to mean anything; both start as white.
bool StoreItemUI::IsHighlighted() const { return outlineImage && outlineImage->GetColor() == outlineColorSelected; }

void StoreItemUI::OnClick() {
    if (product_ && product_->IsUnlocked()) StoreController::TryToSelectProduct(product_->ID());
}
