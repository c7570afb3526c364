#include "engine/sqlite/sqlite_prefs_store.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>

#include "engine/base/log.h"

namespace engine {
namespace {

// A SQLite call that failed: its result code and what the library said.
struct SqliteFailure {
    int code;
    std::string message;
};

bool IsDamage(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// One run of a prepared statement; on leaving it the statement is reset and its bindings dropped,
// ready for the next call.
class StatementRun {
public:
    explicit StatementRun(const Statement& prepared) : statement(prepared.get()) {}
    ~StatementRun() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;

    void BindText(int slot, std::string_view text) {
        // An empty view may carry no pointer; SQLite would bind that as NULL, not as "".
        sqlite3_bind_text64(statement, slot, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    void BindInt(int slot, int value) { sqlite3_bind_int(statement, slot, value); }
    void BindDouble(int slot, double value) { sqlite3_bind_double(statement, slot, value); }
    int Step() { return sqlite3_step(statement); }
    sqlite3_stmt* Get() const { return statement; }

private:
    sqlite3_stmt* statement;
};

// The kind column of an entry: the index of its alternative in PrefsStore::Value.
enum EntryKind { INT_ENTRY = 0, FLOAT_ENTRY = 1, TEXT_ENTRY = 2 };

// A row whose value fits its kind: a 32-bit integer, a float (SQLite keeps a NaN as NULL) or text.
// Other rows (an edited or damaged file) are reported once when the file is opened and read as absent.
constexpr const char* WELL_FORMED_ENTRY =
    "((kind = 0 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647) OR "
    "(kind = 1 AND typeof(value) IN ('real', 'null')) OR (kind = 2 AND typeof(value) = 'text'))";

// Our table, column by column: name, declared type, position in the primary key.
struct Column {
    const char* name;
    const char* type;
    int primaryKey;
};
constexpr Column PREFS_COLUMNS[] = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "", 0}};

bool SameWord(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string ColumnText(sqlite3_stmt* row, int column) {
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    return text ? text : "";
}

}  // namespace

// The open database and its prepared statements; statements are finalised before the handle closes.
class SqlitePrefsStore::Connection {
public:
    // Opens (or creates) the database file and checks it; throws SqliteFailure.
    explicit Connection(const std::string& file) {
        sqlite3* raw = nullptr;
        int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        db.reset(raw);  // the handle must be closed even when opening failed
        if (code != SQLITE_OK) Fail(code);
        sqlite3_extended_result_codes(db.get(), 1);
        // Another copy of the game may hold the file for a moment.
        sqlite3_busy_timeout(db.get(), 2000);
        // Autocommit with a full sync: a write is on disk when its call returns.
        Exec("PRAGMA synchronous = FULL");
        CheckIntegrity();
        CheckSchema();
        Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
        ReportMalformedEntries();
        select = Prepare(std::string("SELECT kind, value FROM prefs WHERE key = ?1 AND ") + WELL_FORMED_ENTRY);
        exists = Prepare(std::string("SELECT 1 FROM prefs WHERE key = ?1 AND ") + WELL_FORMED_ENTRY);
        upsert = Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)");
        remove = Prepare("DELETE FROM prefs WHERE key = ?1");
        removeAll = Prepare("DELETE FROM prefs");
    }

    // Reports a failed statement run; the store goes on (reads give their fallback).
    void Report(const char* operation) const {
        Log::Error(std::string("[Prefs]: ") + operation + " failed: " + sqlite3_errmsg(db.get()));
    }

    std::unique_ptr<sqlite3, CloseDatabase> db;
    Statement select;
    Statement exists;
    Statement upsert;
    Statement remove;
    Statement removeAll;

private:
    [[noreturn]] void Fail(int code) const {
        throw SqliteFailure{code, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(code)};
    }

    void Exec(const char* sql) {
        int code = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
        if (code != SQLITE_OK) Fail(code);
    }

    Statement Prepare(const std::string& sql) {
        sqlite3_stmt* raw = nullptr;
        int code = sqlite3_prepare_v3(db.get(), sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        Statement statement(raw);
        if (code != SQLITE_OK) Fail(code);
        return statement;
    }

    // A file that is not a database fails here with SQLITE_NOTADB; a damaged one reports problems.
    void CheckIntegrity() {
        Statement check = Prepare("PRAGMA quick_check");
        StatementRun run(check);
        int code = run.Step();
        if (code != SQLITE_ROW) Fail(code);
        auto text = reinterpret_cast<const char*>(sqlite3_column_text(run.Get(), 0));
        std::string result = text ? text : "";
        if (result == "ok") return;
        std::replace(result.begin(), result.end(), '\n', ' ');
        throw SqliteFailure{SQLITE_CORRUPT, "integrity check: " + result};
    }

    // A database of another program, or one edited by hand, may hold something else under the
    // table's name (a view, an index, a table of other columns): such a file is no use to us.
    void CheckSchema() {
        std::string type;
        {
            Statement object = Prepare("SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE");
            StatementRun run(object);
            int code = run.Step();
            if (code == SQLITE_DONE) return;  // a new file: the table is made next
            if (code != SQLITE_ROW) Fail(code);
            type = ColumnText(run.Get(), 0);
        }
        if (type != "table") throw SqliteFailure{SQLITE_CORRUPT, "\"prefs\" is not a table (" + type + ")"};
        Statement info = Prepare("PRAGMA table_info(prefs)");
        StatementRun run(info);
        std::string found;
        bool ours = true;
        std::size_t count = 0;
        for (int code = run.Step(); code == SQLITE_ROW; code = run.Step(), ++count) {
            std::string name = ColumnText(run.Get(), 1);
            std::string declared = ColumnText(run.Get(), 2);
            int primaryKey = sqlite3_column_int(run.Get(), 5);
            found += (found.empty() ? "" : ", ") + name + (declared.empty() ? "" : " " + declared);
            ours = ours && count < std::size(PREFS_COLUMNS) && SameWord(name, PREFS_COLUMNS[count].name) &&
                   SameWord(declared, PREFS_COLUMNS[count].type) && primaryKey == PREFS_COLUMNS[count].primaryKey;
        }
        if (!ours || count != std::size(PREFS_COLUMNS))
            throw SqliteFailure{SQLITE_CORRUPT, "the prefs table has the columns (" + found + ")"};
    }

    // One warning per entry whose value does not fit its kind; reads pass such entries by.
    void ReportMalformedEntries() {
        Statement malformed = Prepare(std::string("SELECT key FROM prefs WHERE NOT ") + WELL_FORMED_ENTRY);
        StatementRun run(malformed);
        for (int code = run.Step(); code == SQLITE_ROW; code = run.Step())
            Log::Warning("[Prefs]: the entry \"" + ColumnText(run.Get(), 0) +
                         "\" holds a value that is not of its kind; it is ignored");
    }
};

namespace {

// Moves a damaged file (and its rollback journal) to the first free name <file>.damaged-N.
void MoveAside(const std::filesystem::path& file) {
    std::error_code error;
    for (int n = 1;; ++n) {
        std::filesystem::path aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(file, aside, error);
        if (error) {
            Log::Error("[Prefs]: could not move " + file.string() + " aside: " + error.message());
            return;
        }
        Log::Error("[Prefs]: the damaged preferences were kept as " + aside.string());
        std::filesystem::path journal = file;
        journal += "-journal";
        if (std::filesystem::exists(journal, error)) {
            aside += "-journal";
            std::filesystem::rename(journal, aside, error);
        }
        return;
    }
}

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file) : path(std::move(file)) {
    try {
        connection = std::make_unique<Connection>(this->path.string());
        return;
    } catch (const SqliteFailure& failure) {
        if (IsDamage(failure.code)) {
            Log::Error("[Prefs]: " + this->path.string() + " is not a usable preferences database (" + failure.message +
                       "); starting with fresh preferences");
            MoveAside(this->path);
            try {
                connection = std::make_unique<Connection>(this->path.string());
                return;
            } catch (const SqliteFailure& again) {
                Log::Error("[Prefs]: could not create " + this->path.string() + " (" + again.message + ")");
            }
        } else {
            Log::Error("[Prefs]: could not open " + this->path.string() + " (" + failure.message + ")");
        }
    }
    // No file can be used: keep the preferences for this run at least.
    Log::Error("[Prefs]: preferences are kept in memory and will be lost when the game closes");
    connection = std::make_unique<Connection>(":memory:");
}

SqlitePrefsStore::~SqlitePrefsStore() = default;

std::optional<PrefsStore::Value> SqlitePrefsStore::Read(std::string_view key) const {
    StatementRun run(connection->select);
    run.BindText(1, key);
    int code = run.Step();
    if (code == SQLITE_DONE) return std::nullopt;
    if (code != SQLITE_ROW) {
        connection->Report("reading a preference");
        return std::nullopt;
    }
    sqlite3_stmt* row = run.Get();
    switch (sqlite3_column_int(row, 0)) {
        case INT_ENTRY: return Value(sqlite3_column_int(row, 1));
        case FLOAT_ENTRY:
            // SQLite keeps a NaN as NULL.
            if (sqlite3_column_type(row, 1) == SQLITE_NULL) return Value(std::numeric_limits<float>::quiet_NaN());
            return Value(static_cast<float>(sqlite3_column_double(row, 1)));
        case TEXT_ENTRY: {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
            return Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 1))));
        }
        default: return std::nullopt;
    }
}

void SqlitePrefsStore::Write(std::string_view key, Value value) {
    StatementRun run(connection->upsert);
    run.BindText(1, key);
    run.BindInt(2, static_cast<int>(value.index()));
    if (const int* number = std::get_if<int>(&value)) run.BindInt(3, *number);
    if (const float* number = std::get_if<float>(&value)) run.BindDouble(3, *number);
    if (const std::string* text = std::get_if<std::string>(&value)) run.BindText(3, *text);
    int code = run.Step();
    if (code != SQLITE_DONE) connection->Report("writing a preference");
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    StatementRun run(connection->exists);
    run.BindText(1, key);
    int code = run.Step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) connection->Report("looking up a preference");
    return code == SQLITE_ROW;
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    StatementRun run(connection->remove);
    run.BindText(1, key);
    int code = run.Step();
    if (code != SQLITE_DONE) connection->Report("deleting a preference");
}

void SqlitePrefsStore::DeleteAll() {
    StatementRun run(connection->removeAll);
    int code = run.Step();
    if (code != SQLITE_DONE) connection->Report("deleting all preferences");
}

// Every write is already durable when it returns.
void SqlitePrefsStore::Save() {}

}  // namespace engine
