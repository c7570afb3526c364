/*
 * Looks up and updates a product's named fields by linear search, where the first match wins.
 */
#include "store/store_product.h"

#include <algorithm>

void StoreProduct::SetSpecialFieldValue(const std::string& name, const std::string& value) {
    auto it = std::find_if(specialFields.begin(), specialFields.end(),
                           [&](const SpecialField& field) { return field.name == name; });
    // Overwriting in place keeps the field's position and avoids a second entry of that name.
    if (it != specialFields.end()) *it = SpecialField(name, value);
    else specialFields.emplace_back(name, value);
}

std::string StoreProduct::GetSpecialFieldValue(std::string_view name, const std::string& defaultValue) const {
    auto it = std::find_if(specialFields.begin(), specialFields.end(),
                           [&](const SpecialField& field) { return field.name == name; });
    // A field stored with an empty value reads the same as a missing one.
    if (it == specialFields.end() || it->value.empty()) return defaultValue;
    return it->value;
}
