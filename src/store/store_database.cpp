/*
 * Answers queries over the product catalogue by walking `products` from front to back, so lists
 * come out in catalogue order. The page queries and the random pick share one filter, Select,
 * which takes a predicate and returns raw pointers. The unique_ptrs in `products` keep ownership,
 * so a returned pointer is valid only while the catalogue holds that product.
 */
#include "store/store_database.h"

#include "engine/base/log.h"
#include "engine/base/random.h"

template <class Match>
std::vector<StoreProduct*> StoreDatabase::Select(Match match) const {
    std::vector<StoreProduct*> selected;
    for (const auto& product : products)
        if (match(*product)) selected.push_back(product.get());
    return selected;
}

// Narrows the caller's match to products that can still be won: a Dummy is never owned, and
// ownership is asked of the product afresh on each call.
template <class Match>
StoreProduct* StoreDatabase::RandomLocked(Match match) const {
    auto candidates = Select([&](const StoreProduct& product) {
        return product.GetBehaviourType() != BehaviourType::Dummy && !product.IsUnlocked() && match(product);
    });
    // Leaves before an index is drawn, as an empty list has no element to return.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

void StoreDatabase::Init() {
    for (const auto& product : products) product->Init();
    engine::Log::Info("[Store Database]: Initialized!");
}

std::vector<std::int32_t> StoreDatabase::GetDefaultSkinsIDs() const {
    std::vector<std::int32_t> ids;
    for (const auto& product : products)
        if (product->IsDefault()) ids.push_back(product->ID());
    // The empty list is logged but still returned, so callers must cope with it.
    if (ids.empty())
        engine::Log::Error(
            "[Store Module]: No default skins was found. You probably need to add at least one. "
            "Default skins will be unlocked and selected on the first launch.");
    return ids;
}

// Both types other than CharacterSkin get the environment price, CoinsTab included.
std::int32_t StoreDatabase::GetProductPrice(StoreProductType type) const {
    return type == StoreProductType::CharacterSkin ? characterSkinPrice : environmentSkinPrice;
}

std::vector<StoreProduct*> StoreDatabase::GetProductsByPage(StorePageName page, StoreProductType type) const {
    return Select([&](const StoreProduct& product) { return product.Page() == page && product.Type() == type; });
}

std::vector<StoreProduct*> StoreDatabase::GetAllProductsByPage(StorePageName page) const {
    return Select([&](const StoreProduct& product) { return product.Page() == page; });
}

std::map<StorePageName, std::vector<StoreProduct*>> StoreDatabase::GetProductsByPageDictionary(
    StoreProductType type) const {
    std::map<StorePageName, std::vector<StoreProduct*>> pages;
    // Page values must run from 0 without gaps for this cast to reach each page.
    for (int page = 0; page < STORE_PAGE_COUNT; ++page)
        pages[static_cast<StorePageName>(page)] = GetProductsByPage(static_cast<StorePageName>(page), type);
    return pages;
}

std::vector<std::int32_t> StoreDatabase::GetPagesAmountPerProducts() const {
    std::vector<std::int32_t> amounts(STORE_PRODUCT_TYPE_COUNT, 0);
    // Four products on Page1 and none on Page2 count as 1; one on each page counts as 2.
    for (int type = 0; type < STORE_PRODUCT_TYPE_COUNT; ++type)
        for (const auto& [page, pageProducts] : GetProductsByPageDictionary(static_cast<StoreProductType>(type)))
            if (!pageProducts.empty()) ++amounts[static_cast<std::size_t>(type)];
    return amounts;
}

StoreProduct* StoreDatabase::GetRandomLockedProduct() const {
    return RandomLocked([](const StoreProduct&) { return true; });
}

StoreProduct* StoreDatabase::GetRandomLockedProduct(StoreProductType type) const {
    return RandomLocked([type](const StoreProduct& product) { return product.Type() == type; });
}
