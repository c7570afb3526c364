#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Which buyable skin unlocks which achievement of the game-services account. The identifiers are
// opaque strings issued by the game-services console; the table comes with the store catalogue.
class AchievementTable {
public:
    void Add(std::int32_t productId, std::string identifier);

    // The achievement of a product; nullptr when the product has none.
    const std::string* IdentifierOf(std::int32_t productId) const;
    // The product an achievement belongs to (restoring owned skins from the account).
    std::optional<std::int32_t> ProductOf(std::string_view identifier) const;
    std::size_t Size() const { return entries_.size(); }
    // Every pair of product id and identifier, in the catalogue's order.
    const std::vector<std::pair<std::int32_t, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<std::int32_t, std::string>> entries_;
};
