/*
 * Keeps the list of owned product ids, with a linear search guarding both ways of adding one.
 */
#include "store/store_save_data.h"

#include <algorithm>

#include "engine/base/log.h"
#include "services/gpgs_ui_controller.h"
#include "store/achievement_table.h"

bool StoreSaveData::IsProductUnlocked(std::int32_t id) const {
    return std::find(unlockedProductsIds.begin(), unlockedProductsIds.end(), id) != unlockedProductsIds.end();
}

void StoreSaveData::UnlockProduct(std::int32_t id, const AchievementTable& achievements) {
    // Leaving here keeps the list free of repeats and the achievement from being reported twice.
    if (IsProductUnlocked(id)) return;
    unlockedProductsIds.push_back(id);
    if (const std::string* achievement = achievements.IdentifierOf(id)) {
        // Ownership is already recorded above, so it stands even when there is no services
        // instance.
        if (GPGSUIController* services = GPGSUIController::Instance()) services->UnlockAchievement(*achievement);
    } else {
        engine::Log::Info("no achievement id!");
    }
}

void StoreSaveData::UnlockProductFromCloud(std::int32_t id) {
    if (!IsProductUnlocked(id)) unlockedProductsIds.push_back(id);
}
