#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored preferences: a per-device key-value store with 32-bit integer, 32-bit float and text
// entries. An entry has one kind, the kind of its last write; reading it as another kind gives the
// fallback, as does reading a key that has no entry.
class PrefsStore {
public:
    // One entry: its kind is the alternative it holds.
    using Value = std::variant<int, float, std::string>;

    virtual ~PrefsStore() = default;

    int GetInt(std::string_view key, int fallback) const { return Get<int>(key, fallback); }
    void SetInt(std::string_view key, int value) { Write(key, value); }
    float GetFloat(std::string_view key, float fallback) const { return Get<float>(key, fallback); }
    void SetFloat(std::string_view key, float value) { Write(key, value); }
    std::string GetString(std::string_view key, std::string_view fallback) const {
        return Get<std::string>(key, std::string(fallback));
    }
    void SetString(std::string_view key, std::string_view value) { Write(key, std::string(value)); }
    // The entry as it is stored, of whatever kind; nothing when there is none.
    std::optional<Value> GetEntry(std::string_view key) const { return Read(key); }

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    // Makes every write so far durable.
    virtual void Save() = 0;

protected:
    // The entry of `key`, or nothing when there is none.
    virtual std::optional<Value> Read(std::string_view key) const = 0;
    // Creates or replaces the entry of `key`, kind included.
    virtual void Write(std::string_view key, Value value) = 0;

private:
    template <class T>
    T Get(std::string_view key, T fallback) const {
        std::optional<Value> entry = Read(key);
        if (entry)
            if (T* value = std::get_if<T>(&*entry)) return std::move(*value);
        return fallback;
    }
};

// Preferences that live only as long as the object: for tests and tools.
class MemoryPrefsStore final : public PrefsStore {
public:
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}

protected:
    std::optional<Value> Read(std::string_view key) const override;
    void Write(std::string_view key, Value value) override;

private:
    std::map<std::string, Value, std::less<>> entries;
};

// The stored preferences as the game calls them: every call acts on the active store, which the
// Engine owns and installs. Calling with no store installed is a programming error (std::logic_error).
class Prefs {
public:
    // Installs the active store (nullptr removes it). The caller keeps ownership.
    static void SetStore(PrefsStore* store);
    static PrefsStore* Store();

    static int GetInt(std::string_view key, int fallback = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view fallback = "");
    static void SetString(std::string_view key, std::string_view value);
    static std::optional<PrefsStore::Value> GetEntry(std::string_view key);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
