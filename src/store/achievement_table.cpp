/*
 * Looks up one list of pairs in either direction by a scan from the front. Add checks nothing, so
 * with duplicates the earliest pair wins.
 */
#include "store/achievement_table.h"

void AchievementTable::Add(std::int32_t productId, std::string identifier) {
    entries_.emplace_back(productId, std::move(identifier));
}

const std::string* AchievementTable::IdentifierOf(std::int32_t productId) const {
    // The returned pointer aims into entries_; a later Add may invalidate it.
    for (const auto& [product, identifier] : entries_)
        if (product == productId) return &identifier;
    return nullptr;
}

std::optional<std::int32_t> AchievementTable::ProductOf(std::string_view identifier) const {
    for (const auto& [product, entry] : entries_)
        if (entry == identifier) return product;
    return std::nullopt;
}
