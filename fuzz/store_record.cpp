// The store record, StoreData.dat in the player's data folder, in the serializer's binary form
// (the form the store keeps) or, built with STORE_RECORD_XML, in its XML form. The input is the
// file: the store controller reads it with the shipped catalogue as it does in the game scene, the
// game uses what it read (the selected skins, a purchase, the save that follows), and the next
// start reads back exactly what was saved. The same bytes are also read as the serializer tests'
// record with a field of every kind (it skips the fields it does not know, as a record of a later
// version would), and what that reads back must survive being written again.
#include <cstdint>
#include <string>
#include <vector>

#include "core/serializer.h"
#include "core/serializer_records.h"
#include "engine/base/log.h"
#include "engine/platform/files.h"
#include "fuzz_harness.h"
#include "store/car_skin_product.h"
#include "store/environment_skin_product.h"
#include "store/store_save_data.h"

namespace fs = std::filesystem;
using Velnora::Serializer;

namespace {

#ifdef STORE_RECORD_XML
constexpr bool XML = true;
#else
constexpr bool XML = false;
#endif

template <class T>
void Write(const T& record, const std::string& path) {
    if (XML) Serializer::XmlSerializeToPath(record, path);
    else Serializer::BinarySerializeToPath(record, path);
}

template <class T>
T Read(const std::string& path) {
    return XML ? Serializer::XmlDeserializeFromPath<T>(path, true)
               : Serializer::BinaryDeserializeFromPath<T>(path, true);
}

// A record that reads back is written again and read once more: the second file must be the first.
void RoundTrip(const fs::path& folder, std::string_view input) {
    const std::string path = (folder / "every_kind").string();
    engine::files::WriteAtomic(path, input);
    Everything record;
    try {
        record = Read<Everything>(path);
    } catch (const Velnora::SerializationError&) {
        return;
    }
    Write(record, path);
    const std::string first = engine::files::ReadAll(path).value_or("");
    Write(Read<Everything>(path), path);
    fuzz::Check(engine::files::ReadAll(path).value_or("") == first, "a record written and read back changes");
}

bool IsSkin(const StoreProduct* product, StoreProductType type) {
    if (!product || product->Type() != type) return false;
    return type == StoreProductType::CharacterSkin ? dynamic_cast<const CarSkinProduct*>(product) != nullptr
                                                   : dynamic_cast<const EnvironmentSkinProduct*>(product) != nullptr;
}

// What the store promises once it has read its record: it owns only products of the catalogue, each
// once, and each selection is an owned skin of its kind.
void CheckSound(const StoreSaveData& record) {
    std::vector<std::int32_t> seen;
    for (std::int32_t id : record.unlockedProductsIds) {
        bool known = false;
        for (const auto& product : StoreController::Database().Products()) known = known || product->ID() == id;
        fuzz::Check(known, "the store owns product " + std::to_string(id) + ", which the catalogue does not have");
        fuzz::Check(std::find(seen.begin(), seen.end(), id) == seen.end(),
                    "the store owns product " + std::to_string(id) + " twice");
        seen.push_back(id);
    }
    for (auto [type, id] : {std::pair{StoreProductType::CharacterSkin, record.selectedCharacterSkinId},
                            std::pair{StoreProductType::EnvironmentSkin, record.selectedEnvironmentSkinId}}) {
        StoreProduct* product = nullptr;
        for (const auto& candidate : StoreController::Database().Products())
            if (candidate->ID() == id) product = candidate.get();
        fuzz::Check(IsSkin(product, type) && record.IsProductUnlocked(id),
                    "the store selects " + std::to_string(id) + ", which is not an owned skin of its kind");
    }
}

// The store file of `data` read as the game scene reads it, then used as the game uses it; the
// record as it was saved.
StoreSaveData PlayStore(const fs::path& data) {
    fuzz::StoreRun run(data);
    run.CreateStore();
    CheckSound(StoreController::SavedData());
    StoreController::GetSelectedProduct(StoreProductType::CharacterSkin);
    StoreController::GetSelectedProduct(StoreProductType::EnvironmentSkin);
    if (StoreProduct* locked = StoreController::GetRandomLockedProduct()) StoreController::TryToBuyProduct(*locked);
    CheckSound(StoreController::SavedData());
    return StoreController::SavedData();
}

void CheckNextStart(const fs::path& data, const StoreSaveData& saved) {
    engine::Log::Clear();
    fuzz::StoreRun run(data);
    run.CreateStore();
    const StoreSaveData& read = StoreController::SavedData();
    fuzz::Check(read.unlockedProductsIds == saved.unlockedProductsIds &&
                    read.selectedCharacterSkinId == saved.selectedCharacterSkinId &&
                    read.selectedEnvironmentSkinId == saved.selectedEnvironmentSkinId &&
                    read.selectedCoinsTabSkinId == saved.selectedCoinsTabSkinId,
                "the next start reads another store record than the one saved");
    for (const engine::LogLine& line : engine::Log::Lines())
        fuzz::Check(line.level == engine::LogLevel::Info, "the next start complains: " + line.text);
}

}  // namespace

namespace fuzz {

void WriteSeeds(const fs::path& folder) {
    // The records a player's store holds: a first start, then one purchase after another.
    const fs::path data = FreshFolder("seed-data");
    const fs::path file = data / StoreController::SAVE_FILE_NAME;
    fuzz::StoreRun run(data);
    run.CreateStore();
    for (int purchase = 0;; ++purchase) {
        StoreSaveData record = Serializer::BinaryDeserializeFromPath<StoreSaveData>(file.string(), true);
        const std::string copy = (data / "copy").string();
        Write(record, copy);
        WriteSeed(folder, "store_" + std::to_string(purchase), engine::files::ReadAll(copy).value_or(""));
        StoreProduct* locked = StoreController::GetRandomLockedProduct();
        if (!locked || purchase >= 4) break;
        StoreController::TryToBuyProduct(*locked);
    }
    const std::string path = (data / "every").string();
    Write(Filled(), path);
    WriteSeed(folder, "every_kind", engine::files::ReadAll(path).value_or(""));
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::InputScope scope;
    const std::string_view input = fuzz::Text(bytes, size);
    const fs::path data = fuzz::FreshFolder("data");
    RoundTrip(data, input);
    const fs::path file = data / StoreController::SAVE_FILE_NAME;
    if (XML) {
        // The XML form is applied as the store would apply it, once it is the store's file.
        engine::files::WriteAtomic(data / "record.xml", input);
        try {
            Serializer::BinarySerializeToPath(
                Serializer::XmlDeserializeFromPath<StoreSaveData>((data / "record.xml").string(), true), file.string());
        } catch (const Velnora::SerializationError&) {
            return 0;
        }
    } else {
        engine::files::WriteAtomic(file, input);
    }
    CheckNextStart(data, PlayStore(data));
    return 0;
}
