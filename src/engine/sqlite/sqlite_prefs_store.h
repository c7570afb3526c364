#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/platform/prefs.h"

namespace engine {

// The player's preferences in a SQLite file (the Engine keeps it at <data folder>/prefs.sqlite).
// Every write is on disk when it returns. A file that is not a database, a damaged one, or one whose
// "prefs" is not our table, is moved aside (prefs.sqlite.damaged-1, -2, ...) and a fresh file is
// started; when no file can be used at all the preferences live in memory for this run. Both cases
// are logged as errors. An entry whose value does not fit its kind is reported once, as a warning,
// when the file is opened, and reads as absent.
class SqlitePrefsStore final : public PrefsStore {
public:
    explicit SqlitePrefsStore(std::filesystem::path path);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override;

    const std::filesystem::path& Path() const { return path; }

protected:
    std::optional<Value> Read(std::string_view key) const override;
    void Write(std::string_view key, Value value) override;

private:
    class Connection;

    std::filesystem::path path;
    std::unique_ptr<Connection> connection;
};

}  // namespace engine
