#pragma once
#include <cstdint>
#include <vector>

class AchievementTable;

// What the player owns and has selected in the store; kept in "StoreData.dat".
struct StoreSaveData {
    static constexpr const char* TYPE_NAME = "StoreSaveData";
    // Only this game writes the record: a field it does not know is a damaged name (a flipped byte),
    // and skipping it would drop the field's value, the purchases with it.
    static constexpr bool KNOWS_EVERY_FIELD = true;

    std::vector<std::int32_t> unlockedProductsIds;  // in the order they were acquired, no repeats
    std::int32_t selectedCharacterSkinId = 0;
    std::int32_t selectedEnvironmentSkinId = 0;
    std::int32_t selectedCoinsTabSkinId = 0;

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("unlockedProductsIds", unlockedProductsIds);
        v("selectedCharacterSkinId", selectedCharacterSkinId);
        v("selectedEnvironmentSkinId", selectedEnvironmentSkinId);
        v("selectedCoinsTabSkinId", selectedCoinsTabSkinId);
    }

    bool IsProductUnlocked(std::int32_t id) const;
    // A product the player has just acquired: owned from now on, and its achievement reported to
    // the game services. Nothing happens for a product already owned.
    void UnlockProduct(std::int32_t id, const AchievementTable& achievements);
    // Ownership restored from the account: no achievement is reported again.
    void UnlockProductFromCloud(std::int32_t id);
};
