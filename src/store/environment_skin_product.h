#pragma once
#include <string>
#include <vector>

#include "engine/scene/template.h"
#include "store/skin_templates.h"
#include "store/store_product.h"

// An environment skin: the scenery around the lot and the models of its obstacles.
class EnvironmentSkinProduct final : public StoreProduct {
public:
    EnvironmentSkinProduct() : StoreProduct(StoreProductType::EnvironmentSkin, BehaviourType::Default) {}

    std::string skinTemplate;
    // Obstacle template names, indexed by the obstacle kind's shop index (alike in every skin).
    std::vector<std::string> obstacleTemplates;
    SkinTemplates templates;

    bool IsUnlocked() const override;
    bool CanBeUnlocked() const override { return true; }
    // Applies the skin on the next frame.
    void Unlock() override;

    engine::TemplateRef SkinTemplate() const { return templates.Find(skinTemplate); }
    // The obstacle template of that shop index; nothing outside the list.
    engine::TemplateRef GetObstacleObject(int index) const { return templates.At(obstacleTemplates, index); }
};
