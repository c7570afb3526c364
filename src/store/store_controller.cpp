/*
 * Runs the store: which products are owned, which one is selected per category, and how both are
 * kept on disk. The state sits in file-level variables shared by the static methods, while the
 * catalogue belongs to the live component. Awake sets the instance, prepares the catalogue and
 * loads the record, in that order, since loading needs both. Purchases and unlocks change the
 * record, try to select the product, announce the selection to a hook and an event, then save. A
 * damaged file or an unowned selection is replaced by default skins.
 */
#include "store/store_controller.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>

#include "core/serializer.h"
#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/files.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"

using Velnora::Serializer;

namespace {

StoreController* instance = nullptr;
// True once a catalogue is in place and loading may begin; Save does nothing while it is false.
bool isInitialized = false;
StoreSaveData savedData;
bool canShowBannerAd = false;
std::function<void(StoreProduct&)> newSkinSelectedHook;
std::function<void()> showBannerHook;

engine::StaticReset resetStore([] {
    // These variables outlive a component, so a reset has to clear the hooks and the event's
    // listeners too, or they would still refer to objects of the previous run.
    instance = nullptr;
    isInitialized = false;
    savedData = {};
    canShowBannerAd = false;
    newSkinSelectedHook = nullptr;
    showBannerHook = nullptr;
    StoreController::OnProductSelected.Clear();
});

// The selected-id field of a category; anything but the two skin kinds is the coins tab.
std::int32_t& SelectedId(StoreProductType type) {
    // Returns a reference into savedData, so assigning to the result changes the record itself.
    switch (type) {
        case StoreProductType::CharacterSkin: return savedData.selectedCharacterSkinId;
        case StoreProductType::EnvironmentSkin: return savedData.selectedEnvironmentSkinId;
        default: return savedData.selectedCoinsTabSkinId;
    }
}

void AnnounceSelection(StoreProduct& product) {
    // The hook runs before the event's listeners, and both run after the new id is in the record.
    if (newSkinSelectedHook) newSkinSelectedHook(product);
    if (!StoreController::OnProductSelected.Empty()) StoreController::OnProductSelected(product);
}

// The product of that id, without a word when there is none.
StoreProduct* FindProduct(std::int32_t id) {
    // Database() throws when there is no catalogue, so this and its callers need a live
    // controller. GetProduct differs by logging and falling back on the first product.
    for (const auto& product : StoreController::Database().Products())
        if (product->ID() == id) return product.get();
    return nullptr;
}

// The two categories whose selection the game applies: the cars' models and the environment.
constexpr StoreProductType SKIN_TYPES[] = {StoreProductType::CharacterSkin, StoreProductType::EnvironmentSkin};

const char* SkinName(StoreProductType type) {
    return type == StoreProductType::CharacterSkin ? "car skin" : "environment skin";
}

// A skin the game can apply as that category: a car skin with car models, an environment skin with
// its scenery (not a placeholder, not the other category, not the coins tab).
bool IsSkinOfType(const StoreProduct* product, StoreProductType type) {
    // The type alone is not enough: a CommingSoonProduct is a CharacterSkin by default yet has no
    // models, which is why the class is tested as well.
    if (!product || product->Type() != type) return false;
    if (type == StoreProductType::CharacterSkin) return dynamic_cast<const CarSkinProduct*>(product) != nullptr;
    return dynamic_cast<const EnvironmentSkinProduct*>(product) != nullptr;
}

bool IsOwnedSkin(std::int32_t id, StoreProductType type) {
    // The catalogue is asked first, so an id that is owned but unknown or of the wrong category is
    // refused.
    return IsSkinOfType(FindProduct(id), type) && savedData.IsProductUnlocked(id);
}

// The skin a first start selects: the last default of that category in catalogue order.
std::optional<std::int32_t> DefaultSkinId(StoreProductType type) {
    // Overwritten at each match. With default car skins 1 and 3 in that order, the result is 3.
    std::optional<std::int32_t> lastDefault;
    for (const auto& product : StoreController::Database().Products())
        if (IsSkinOfType(product.get(), type) && product->IsDefault()) lastDefault = product->ID();
    return lastDefault;
}

// `id` when it names an owned skin of that category, else (with one warning saying where it came
// from) the default skin of the category, owned from now on.
std::int32_t SoundSelection(StoreProductType type, std::int32_t id, const std::string& source) {
    // Example: the record selects car skin 7, which is not owned, and the default is 1. The
    // warning is logged, 1 becomes owned and 1 is returned. The caller has to store the result and
    // save.
    if (IsOwnedSkin(id, type)) return id;
    std::optional<std::int32_t> fallback = DefaultSkinId(type);
    if (!fallback) return id;  // a catalogue without a default skin: nothing better to select
    engine::Log::Warning("[Store Module] " + source + " selects product " + std::to_string(id) + " as the " +
                         SkinName(type) + ", which is not an owned " + SkinName(type) + "; the default " +
                         SkinName(type) + " " + std::to_string(*fallback) + " is selected instead.");
    // The default must be owned as well, or the same check would turn down the replacement.
    savedData.UnlockProductFromCloud(*fallback);
    return *fallback;
}

// What makes the list of owned products damaged: an id the catalogue does not know, or one owned
// twice. Nothing when the list is sound. (A bad selection is mended on its own.)
std::optional<std::string> DamageIn(const StoreSaveData& record) {
    // Only the list of owned ids is examined, and the first problem found is returned as the text
    // for the log. With ids 1, 2, 1 the third entry fails to insert and is reported as owned
    // twice.
    std::set<std::int32_t> seen;
    for (std::int32_t id : record.unlockedProductsIds) {
        if (!FindProduct(id)) return "it owns product " + std::to_string(id) + ", which is not in the catalogue";
        if (!seen.insert(id).second) return "it owns product " + std::to_string(id) + " twice";
    }
    return std::nullopt;
}

}  // namespace

// ---- state ---------------------------------------------------------------------------------

StoreController* StoreController::Instance() { return instance; }

bool StoreController::IsInitialized() { return isInitialized; }

StoreDatabase& StoreController::Database() {
    // Throws rather than returning null, so code that may run before Awake should ask
    // IsInitialized() first.
    if (!instance || !instance->storeDatabase) throw std::logic_error("StoreController: no store catalogue yet");
    return *instance->storeDatabase;
}

std::int32_t StoreController::CharacterSkinPrice() { return Database().CharacterSkinPrice(); }
std::int32_t StoreController::EnvironmentSkinPrice() { return Database().EnvironmentSkinPrice(); }
std::int32_t StoreController::SelectedCharacterSkinId() { return savedData.selectedCharacterSkinId; }
std::int32_t StoreController::SelectedEnvironmentSkinId() { return savedData.selectedEnvironmentSkinId; }
std::int32_t StoreController::SelectedCoinTabSkinId() { return savedData.selectedCoinsTabSkinId; }
const StoreSaveData& StoreController::SavedData() { return savedData; }
bool StoreController::CanShowBannerAd() { return canShowBannerAd; }
const AchievementTable& StoreController::Achievements() { return Database().Achievements(); }

void StoreController::SetNewSkinSelectedHook(std::function<void(StoreProduct&)> hook) {
    newSkinSelectedHook = std::move(hook);
}
void StoreController::SetShowBannerHook(std::function<void()> hook) { showBannerHook = std::move(hook); }

// ---- selection -----------------------------------------------------------------------------

std::int32_t StoreController::GetSelectedProductSkinID(StoreProductType type) { return SelectedId(type); }

// A bare write: no ownership check, no announcement and no save. TryToSelectProduct adds the first
// two.
void StoreController::SetSelectedProductSkinID(StoreProductType type, std::int32_t id) { SelectedId(type) = id; }

void StoreController::SetSelectedProductSkinIDFromCloud(StoreProductType type, std::int32_t id) {
    // Only the two skin categories are checked and saved here; an id for the coins tab is stored
    // as it comes.
    const bool skin = std::find(std::begin(SKIN_TYPES), std::end(SKIN_TYPES), type) != std::end(SKIN_TYPES);
    if (skin) id = SoundSelection(type, id, "The account");
    SelectedId(type) = id;
    // On disk at once: the cloud save takes the account's value as kept once this returns.
    if (skin && instance) instance->Save();
    // Announced even when the id equals the earlier selection, unlike TryToSelectProduct, which
    // stays silent then.
    if (StoreProduct* product = GetProduct(id)) AnnounceSelection(*product);
}

StoreProduct* StoreController::GetProduct(std::int32_t id) {
    const auto& products = Database().Products();
    for (const auto& product : products)
        if (product->ID() == id) return product.get();
    engine::Log::Error("Product with id: " + std::to_string(id) + " is not found.");
    // An unknown id yields the first product, so null comes back only for an empty catalogue. A
    // result is therefore no proof that the id exists.
    return products.empty() ? nullptr : products.front().get();
}

StoreProduct* StoreController::GetSelectedProduct(StoreProductType type) {
    return GetProduct(GetSelectedProductSkinID(type));
}

bool StoreController::TryToSelectProduct(StoreProduct& product) {
    if (!IsProductUnlocked(product.ID())) return false;
    // False also means "already selected", which keeps a repeated choice from being announced
    // twice.
    if (GetSelectedProductSkinID(product.Type()) == product.ID()) return false;
    SetSelectedProductSkinID(product.Type(), product.ID());
    AnnounceSelection(product);
    return true;
}

bool StoreController::TryToSelectProduct(std::int32_t id) {
    StoreProduct* product = GetProduct(id);
    // The lookup may have fallen back on the first product, which is then the one tried.
    return product && TryToSelectProduct(*product);
}

// ---- ownership -----------------------------------------------------------------------------

bool StoreController::TryToBuyProduct(StoreProduct& product) {
    // No price is checked or charged in this method; it asks only whether the product can be
    // unlocked.
    if (!product.CanBeUnlocked()) return false;
    product.Unlock();
    // Ownership is recorded before the selection because TryToSelectProduct refuses a product that
    // is not owned.
    savedData.UnlockProduct(product.ID(), Achievements());
    TryToSelectProduct(product.ID());
    // Saving last puts the new ownership and the new selection into one write.
    if (instance) instance->Save();
    return true;
}

bool StoreController::TryToBuyProduct(std::int32_t productId) {
    StoreProduct* product = GetProduct(productId);
    return product && TryToBuyProduct(*product);
}

void StoreController::UnlockProduct(StoreProduct& product) { UnlockProduct(product.ID()); }

void StoreController::UnlockProduct(std::int32_t productId) {
    // Grants a product without calling its own Unlock(), unlike a purchase. The achievement table
    // goes along with the id, which the cloud variant below leaves out.
    savedData.UnlockProduct(productId, Achievements());
    TryToSelectProduct(productId);
    if (instance) instance->Save();
}

void StoreController::UnlockProductFromCloud(std::int32_t productId) {
    // Adds ownership and saves, but leaves the current selection alone and announces nothing.
    savedData.UnlockProductFromCloud(productId);
    if (instance) instance->Save();
}

bool StoreController::IsProductUnlocked(std::int32_t id) { return savedData.IsProductUnlocked(id); }

bool StoreController::IsProductUnlocked(const StoreProduct& product) { return IsProductUnlocked(product.ID()); }

// ---- catalogue -----------------------------------------------------------------------------

StoreProduct* StoreController::GetRandomLockedProduct() { return Database().GetRandomLockedProduct(); }

StoreProduct* StoreController::GetRandomLockedProduct(StoreProductType type) {
    return Database().GetRandomLockedProduct(type);
}

std::int32_t StoreController::ProductIdToTemplateIndex(std::int32_t productId, StoreProductType type) {
    // Counts only products of the given type. In a catalogue of car 1, environment 2, car 3,
    // product 3 has car index 1. An id not found gives 0, the same as the first product of that
    // type.
    std::int32_t index = 0;
    for (const auto& product : Database().Products()) {
        if (product->Type() != type) continue;
        if (product->ID() == productId) return index;
        ++index;
    }
    return 0;
}

std::int32_t StoreController::GetDefaultProductId(StoreProductType type) {
    // Takes the first product of the type in catalogue order without asking IsDefault(), so it can
    // differ from DefaultSkinId, which returns the last skin marked as default.
    for (const auto& product : Database().Products())
        if (product->Type() == type) return product->ID();
    return 0;
}

// ---- persistence ---------------------------------------------------------------------------

void StoreController::Save() {
    if (!isInitialized) return;  // nothing loaded: never write an empty record over the player's file
    try {
        // Errors are caught here because saving also happens on focus loss, on quit and during
        // destruction, where a failed write should not stop the rest.
        Serializer::SerializeToPDP(savedData, SAVE_FILE_NAME);
    } catch (const std::exception& error) {
        // The previous file stays as it was (writes are atomic); the next save tries again.
        engine::Log::Error(std::string("[Store Module] The store could not be saved: ") + error.what());
    }
}

void StoreController::LoadSave() {
    // A game killed while it saved leaves a temporary file beside the record.
    engine::files::RemoveInterruptedWrites(Serializer::PersistentDataPath());
    try {
        savedData =
            Serializer::DeserializeFromPDP<StoreSaveData>(SAVE_FILE_NAME, Serializer::SerializeType::Binary, "", false);
        // A file can be readable and still disagree with the catalogue; both cases end in an empty
        // record and the file set aside.
        if (std::optional<std::string> damage = DamageIn(savedData)) {
            // Cleared so that nothing from the damaged record is carried into the defaults granted
            // below.
            savedData = {};
            PutDamagedFileAside(*damage);
        }
    } catch (const Velnora::SerializationError& error) {
        savedData = {};
        PutDamagedFileAside(error.what());
    }
    // Covers a first start and a record just discarded: either way no product is owned.
    if (savedData.unlockedProductsIds.empty()) {
        engine::Log::Info("[Store Module] Default skins initialization.");
        // Each call also selects the product and saves, so among several defaults of one category
        // the last one stays selected.
        for (std::int32_t id : Database().GetDefaultSkinsIDs()) UnlockProduct(id);
    }
    bool mended = false;
    for (StoreProductType type : SKIN_TYPES) {
        // A reference, so the assignment at the end of the loop corrects the record directly.
        std::int32_t& selected = SelectedId(type);
        const std::int32_t sound = SoundSelection(type, selected, "The store file");
        // The earlier result is kept, so a repaired car skin is not forgotten when the environment
        // skin turns out fine.
        mended = mended || sound != selected;
        selected = sound;
    }
    // One write after both categories, and none when neither selection changed.
    if (mended) Save();
}

void StoreController::PutDamagedFileAside(const std::string& problem) {
    namespace fs = std::filesystem;
    const fs::path path = Serializer::PersistentDataPath() + SAVE_FILE_NAME;
    std::error_code error;
    fs::path aside;
    // Finds the first free number so that earlier damaged files are kept: if ".damaged-1" exists,
    // ".damaged-2" is used.
    for (int number = 1;; ++number) {
        aside = path;
        aside += ".damaged-" + std::to_string(number);
        // The error_code form does not throw; if the check itself fails it returns false and the
        // loop ends with the current name.
        if (!fs::exists(aside, error)) break;
    }
    fs::rename(path, aside, error);
    // A failed move is only logged, and start-up goes on with the empty record.
    if (error) {
        engine::Log::Error("[Store Module] The store file \"" + path.string() + "\" cannot be read (" + problem +
                           ") nor moved to \"" + aside.string() + "\" (" + error.message() +
                           "); the store starts afresh with the default skins.");
        return;
    }
    engine::Log::Error("[Store Module] The store file \"" + path.string() + "\" cannot be read (" + problem +
                       "); it was moved to \"" + aside.string() +
                       "\" and the store starts afresh with the default skins.");
}

// ---- lifecycle -----------------------------------------------------------------------------

void StoreController::Awake() {
    // Set before anything else because LoadSave reaches the catalogue through the static
    // Database(). The newest controller takes the slot, replacing an earlier one.
    instance = this;
    if (!storeDatabase) {
        engine::Log::Error("[Store Module] The store controller has no catalogue.");
        // Leaving here keeps isInitialized false, so later calls to Save cannot touch the player's
        // file.
        return;
    }
    storeDatabase->Init();
    // Must precede LoadSave: granting the defaults and mending a selection both call Save, which
    // would otherwise return without writing.
    isInitialized = true;
    LoadSave();
}

void StoreController::Start() { StartRoutine(BannerTimer()); }

// Does not set the flag at once; it starts the same wait as Start, and the flag turns true after
// BANNER_DELAY seconds.
void StoreController::MakeCanShowBannerAdTrue() { StartRoutine(BannerTimer()); }

engine::Routine StoreController::BannerTimer() {
    co_await engine::WaitSeconds{BANNER_DELAY};
    // Set before the hook runs, so a hook that asks CanShowBannerAd() already gets true.
    canShowBannerAd = true;
    if (showBannerHook) showBannerHook();
}

void StoreController::OnApplicationFocus(bool hasFocus) {
    // A mobile system may end an app in the background without further notice, so the record is
    // written when focus is lost.
    if (!hasFocus) Save();
}

void StoreController::OnApplicationQuit() { Save(); }

void StoreController::OnDestroy() {
    // Comes before the flag is cleared, since Save writes nothing once isInitialized is false.
    Save();
    // If a newer controller has taken the slot, destroying this one leaves the newer one and its
    // flag in place.
    if (instance == this) {
        instance = nullptr;
        isInitialized = false;
    }
}
