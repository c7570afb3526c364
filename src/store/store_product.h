#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"

// Category of a store product. Stored as a 32-bit integer (the store file, the cloud save).
enum class StoreProductType : std::int32_t { CharacterSkin = 0, EnvironmentSkin = 1, CoinsTab = 2 };
inline constexpr int STORE_PRODUCT_TYPE_COUNT = 3;

// The store page a product is shown on.
enum class StorePageName : std::int32_t { Page1 = 0, Page2 = 1 };
inline constexpr int STORE_PAGE_COUNT = 2;

// Dummy marks a placeholder tile that can never be owned.
enum class BehaviourType : std::int32_t { Default = 0, Dummy = 1 };

// A free name/value pair a product can carry for the screens.
struct SpecialField {
    SpecialField(std::string fieldName, std::string fieldValue)
        : name(std::move(fieldName)), value(std::move(fieldValue)) {}
    std::string name;
    std::string value;
};

// One entry of the store catalogue. The subclasses decide what owning it means and how it is
// applied; the catalogue (StoreDatabase) owns every product for the whole game.
class StoreProduct {
public:
    virtual ~StoreProduct() = default;

    std::int32_t id = 0;
    std::string productName;
    // Sprites are drawn by our own code and named here.
    std::string unlockedIcon;
    std::string lockedIcon;
    std::string previewSprite;
    engine::Color storeBackgroundColor = engine::Color::White();
    StorePageName page = StorePageName::Page1;
    StoreProductType type = StoreProductType::CharacterSkin;
    BehaviourType behaviourType = BehaviourType::Default;
    bool isDefault = false;
    std::vector<SpecialField> specialFields;

    std::int32_t ID() const { return id; }
    const std::string& ProductName() const { return productName; }
    const std::string& UnlockedIcon() const { return unlockedIcon; }
    const std::string& LockedIcon() const { return lockedIcon; }
    const std::string& PreviewSprite() const { return previewSprite; }
    engine::Color StoreBackgroundColor() const { return storeBackgroundColor; }
    StorePageName Page() const { return page; }
    bool IsDefault() const { return isDefault; }
    StoreProductType Type() const { return type; }
    void SetType(StoreProductType value) { type = value; }
    BehaviourType GetBehaviourType() const { return behaviourType; }
    void SetBehaviourType(BehaviourType value) { behaviourType = value; }

    virtual void Init() {}
    virtual bool IsAvailable() const { return true; }
    virtual bool IsUnlocked() const { return false; }
    virtual bool CanBeUnlocked() const { return false; }
    virtual void Unlock() {}

    // Replaces the first field of that name, or adds one.
    void SetSpecialFieldValue(const std::string& name, const std::string& value);
    // The value of the first field of that name; `defaultValue` when there is none or it is empty.
    std::string GetSpecialFieldValue(std::string_view name, const std::string& defaultValue) const;

protected:
    StoreProduct(StoreProductType productType, BehaviourType behaviour) : type(productType), behaviourType(behaviour) {}
};
