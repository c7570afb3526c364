#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "store/store_database.h"
#include "store/store_product.h"
#include "store/store_save_data.h"

using StoreCallBack = std::function<void(StoreProduct&)>;

// The store model: the catalogue, what the player owns and which skin is selected per category.
// One component in the game scene; its state and operations are static so any code reaches them.
// The record is written to SAVE_FILE_NAME after every ownership change, when the game loses the
// focus and when the controller goes away; a change of selection alone waits for the next of these.
class StoreController : public engine::Component {
public:
    static constexpr const char* SAVE_FILE_NAME = "StoreData.dat";
    // The banner waits this long after the store starts.
    static constexpr float BANNER_DELAY = 30.0f;

    // The catalogue, set before the controller is created.
    std::shared_ptr<StoreDatabase> storeDatabase;

    // Raised whenever another product becomes the selected one of its category.
    inline static engine::Event<StoreProduct&> OnProductSelected;

    static bool IsInitialized();
    // Misuse (std::logic_error) before a controller with a catalogue exists.
    static StoreDatabase& Database();
    static std::int32_t CharacterSkinPrice();
    static std::int32_t EnvironmentSkinPrice();
    static std::int32_t SelectedCharacterSkinId();
    static std::int32_t SelectedEnvironmentSkinId();
    static std::int32_t SelectedCoinTabSkinId();
    static const StoreSaveData& SavedData();
    // False until the banner timer has run out once.
    static bool CanShowBannerAd();
    // Which skin unlocks which achievement, both ways.
    static const AchievementTable& Achievements();

    // The layers built on top of the store model plug in here: the store screen redraws its pages
    // when a skin is selected, the ads manager shows the banner once it is allowed.
    static void SetNewSkinSelectedHook(std::function<void(StoreProduct&)> hook);
    static void SetShowBannerHook(std::function<void()> hook);

    static std::int32_t GetSelectedProductSkinID(StoreProductType type);
    static void SetSelectedProductSkinID(StoreProductType type, std::int32_t id);
    // The selection kept in the player's account. A car or environment selection that is not an
    // owned skin of its category (an id of a newer version, of the other category, of the coins
    // tab) gives the default skin of the category, with a warning; a skin selection is saved at once.
    static void SetSelectedProductSkinIDFromCloud(StoreProductType type, std::int32_t id);

    // The product of that id; an unknown id is logged and gives the first product of the catalogue.
    static StoreProduct* GetProduct(std::int32_t id);
    static StoreProduct* GetSelectedProduct(StoreProductType type);

    // Applies, owns and selects the product, then saves. Coins are the caller's business.
    static bool TryToBuyProduct(StoreProduct& product);
    static bool TryToBuyProduct(std::int32_t productId);
    // Owns and selects the product, then saves (without applying it through the product).
    static void UnlockProduct(StoreProduct& product);
    static void UnlockProduct(std::int32_t productId);
    // Ownership restored from the player's account: no achievement, no selection; saves.
    static void UnlockProductFromCloud(std::int32_t productId);
    static bool IsProductUnlocked(std::int32_t id);
    static bool IsProductUnlocked(const StoreProduct& product);
    // Selects an owned product that is not selected yet; raises OnProductSelected. Does not save.
    static bool TryToSelectProduct(StoreProduct& product);
    static bool TryToSelectProduct(std::int32_t id);

    static StoreProduct* GetRandomLockedProduct();
    static StoreProduct* GetRandomLockedProduct(StoreProductType type);
    // Position among the products of that type in catalogue order; 0 when not found.
    static std::int32_t ProductIdToTemplateIndex(std::int32_t productId, StoreProductType type);
    // The first product of that type in catalogue order; 0 when there is none.
    static std::int32_t GetDefaultProductId(StoreProductType type);

    void Save();
    // Reads the record; a first start (no file, or a file that had to be put aside) owns and
    // selects the default skins. A record that cannot be decoded, has a field the record does not
    // know, or owns products the catalogue does not know is damaged and put aside; a selection
    // that is not an owned skin of its category falls back to the default one with a warning.
    void LoadSave();
    // Starts the banner timer again.
    void MakeCanShowBannerAdTrue();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    static StoreController* Instance();
    // A store file we cannot read is kept beside the new one, so the purchases in it are not lost.
    void PutDamagedFileAside(const std::string& problem);
    engine::Routine BannerTimer();
};
