/*
 * Implements the in-memory preferences store and forwards the game's static preference calls to
 * whichever store is active. The active store is one shared pointer, set through SetStore and
 * cleared by the registered static reset. Typed reads and writes go through the base class, which
 * ends in the store's Read and Write, so a store deals only with whole entries.
 */
#include "engine/platform/prefs.h"

#include <stdexcept>

#include "engine/base/statics.h"

namespace engine {

std::optional<PrefsStore::Value> MemoryPrefsStore::Read(std::string_view key) const {
    // The map's transparent comparator looks the key up as a string_view, without building a
    // string.
    auto it = entries.find(key);
    if (it == entries.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::Write(std::string_view key, Value value) {
    auto it = entries.find(key);
    // A key string is allocated only for a new entry. Assigning to an existing one replaces its
    // kind as well, so a float written over an int reads back as a float.
    if (it == entries.end()) entries.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
}

bool MemoryPrefsStore::HasKey(std::string_view key) const { return entries.find(key) != entries.end(); }

void MemoryPrefsStore::DeleteKey(std::string_view key) {
    auto it = entries.find(key);
    if (it != entries.end()) entries.erase(it);
}

void MemoryPrefsStore::DeleteAll() { entries.clear(); }

namespace {

// Not owned, so a store must stay alive for as long as it is installed here.
PrefsStore* activeStore = nullptr;
StaticReset resetActiveStore([] { activeStore = nullptr; });

// Each forwarding call passes through this check, so using preferences before SetStore or after a
// reset throws instead of following a null pointer.
PrefsStore& Active() {
    if (!activeStore) throw std::logic_error("Prefs: no preferences store is installed");
    return *activeStore;
}

}  // namespace

void Prefs::SetStore(PrefsStore* store) { activeStore = store; }
PrefsStore* Prefs::Store() { return activeStore; }

int Prefs::GetInt(std::string_view key, int fallback) { return Active().GetInt(key, fallback); }
void Prefs::SetInt(std::string_view key, int value) { Active().SetInt(key, value); }
float Prefs::GetFloat(std::string_view key, float fallback) { return Active().GetFloat(key, fallback); }
void Prefs::SetFloat(std::string_view key, float value) { Active().SetFloat(key, value); }
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    return Active().GetString(key, fallback);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Active().SetString(key, value); }
std::optional<PrefsStore::Value> Prefs::GetEntry(std::string_view key) { return Active().GetEntry(key); }
bool Prefs::HasKey(std::string_view key) { return Active().HasKey(key); }
void Prefs::DeleteKey(std::string_view key) { Active().DeleteKey(key); }
void Prefs::DeleteAll() { Active().DeleteAll(); }
void Prefs::Save() { Active().Save(); }

}  // namespace engine
