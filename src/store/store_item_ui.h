#pragma once
#include <string>

#include "engine/base/color.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
}
class StoreProduct;

// One tile of the store: the product's picture in a coloured outline. An owned product shows its
// own picture and is selected by a tap; a locked one shows its dimmed locked picture and is only
// won through the random unlock. The tile's button is wired here.
class StoreItemUI : public engine::Component {
public:
    // Tiles are named after their product ("StoreItem_7"), so a script can tap one.
    static std::string NameFor(const StoreProduct& product);

    engine::Color outlineColorNeutral = engine::Color::White();
    engine::Color outlineColorSelected = engine::Color::White();
    engine::Color lockedImageColor = engine::Color::White();
    engine::Image* productImage = nullptr;
    engine::Image* outlineImage = nullptr;

    StoreProduct* ProductRef() const { return product_; }
    void SetProductRef(StoreProduct* product) { product_ = product; }

    void Init(StoreProduct& product, bool isSelected);
    void UpdateItem(bool isSelected);
    void OnClick();
    // The random unlock's hopping highlight: the outline alone.
    void SetHighlightState(bool active);
    // Whether the outline shows the selected colour now.
    bool IsHighlighted() const;

protected:
    void Awake() override;

private:
    StoreProduct* product_ = nullptr;
};
