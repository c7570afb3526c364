#pragma once
#include "engine/base/color.h"
#include "engine/scene/component.h"
#include "store/store_product.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// One category tab of the store. The tab's button is wired here.
class StoreTab : public engine::Component {
public:
    StoreProductType type = StoreProductType::CharacterSkin;
    engine::Color frontSelectedColor = engine::Color::White();
    engine::Color frontNeutralColor = engine::Color::White();
    engine::Color backSelectedColor = engine::Color::White();
    engine::Color backNeutralColor = engine::Color::White();
    engine::Image* backPanelImage = nullptr;
    engine::Text* frontPanelText = nullptr;

    StoreProductType Type() const { return type; }

    void SetActiveState(bool active);
    // The coins tab shows its own content instead of the action buttons; any tab then shows
    // its category.
    void OnClick();

protected:
    void Awake() override;
};
