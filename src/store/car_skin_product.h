#pragma once
#include <string>
#include <vector>

#include "engine/scene/template.h"
#include "store/skin_templates.h"
#include "store/store_product.h"

// A car skin: the models of every car on the field, one template per car kind.
class CarSkinProduct final : public StoreProduct {
public:
    CarSkinProduct() : StoreProduct(StoreProductType::CharacterSkin, BehaviourType::Default) {}

    // Car template names, indexed by the car kind's shop index (alike in every car skin).
    std::vector<std::string> movableTemplates;
    SkinTemplates templates;

    bool IsUnlocked() const override;
    bool CanBeUnlocked() const override { return true; }
    // Applies the skin to the game.
    void Unlock() override;

    // The car template of that shop index; nothing outside the list.
    engine::TemplateRef GetMovableObject(int index) const { return templates.At(movableTemplates, index); }
};
