/*
 * Turns shader property names into small integers and stores the values set under them. The name
 * table is shared by all users, while each ShaderProperties has its own list, searched from the
 * front. The overloads that take text go through PropertyToID first.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {
// Every property name seen in this run, never reset: identifiers cached in statics stay valid
// across engines.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    // A deque leaves its elements in place as it grows at the end, so references handed out by
    // PropertyName stay valid.
    std::deque<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames names;
    return names;
}
}  // namespace

int ShaderProperties::PropertyToID(std::string_view name) {
    PropertyNames& table = Names();
    // The next identifier is the count of names so far, which makes it the index into names. An
    // unknown name is added even when a getter asks.
    auto [it, added] = table.ids.try_emplace(std::string(name), static_cast<int>(table.names.size()));
    if (added) table.names.emplace_back(name);
    return it->second;
}

const std::string& ShaderProperties::PropertyName(int id) {
    const PropertyNames& table = Names();
    if (id < 0 || id >= static_cast<int>(table.names.size()))
        throw std::out_of_range("engine: unknown shader property identifier");
    return table.names[static_cast<std::size_t>(id)];
}

Color ShaderProperties::GetColor(int id) const {
    glm::vec4 value = Value(id);
    return {value.x, value.y, value.z, value.w};
}

// Setting a property again replaces its kind and value in place, which keeps the first-set order.
void ShaderProperties::Set(int id, Kind kind, const glm::vec4& value) {
    for (Property& property : properties_)
        if (property.id == id) {
            property.kind = kind;
            property.value = value;
            return;
        }
    properties_.push_back({id, kind, value});
}

const ShaderProperties::Property* ShaderProperties::Find(int id) const {
    auto it = std::find_if(properties_.begin(), properties_.end(), [id](const Property& p) { return p.id == id; });
    return it == properties_.end() ? nullptr : &*it;
}

glm::vec4 ShaderProperties::Value(int id) const {
    const Property* property = Find(id);
    return property ? property->value : glm::vec4(0.0f);
}

}  // namespace engine
