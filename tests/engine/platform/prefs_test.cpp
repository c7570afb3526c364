/*
 * Tests preferences at three levels: the behaviour shared by the SQLite and memory stores, the
 * SQLite store's answer to files it cannot use, and the static Prefs calls that act on an
 * installed store. The shared tests are typed over a kind whose Open builds the store, and they
 * call Reopen between writing and reading, so that SQLite values must survive in the file. The
 * damage tests prepare a file with raw bytes or SQL, open a store on it, then check values, log
 * lines and the files in the folder. The log is shared, so it is cleared before the step under
 * examination.
 */
#include "engine/platform/prefs.h"
#include "engine/sqlite/sqlite_prefs_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/files.h"
#include "test_support.h"

namespace fs = std::filesystem;
using engine::PrefsStore;

namespace {

// The temporary stream closes at the end of the statement, so the bytes are in the file on return.
// Earlier contents are replaced.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct SqliteStore {
    static std::unique_ptr<PrefsStore> Open(const fs::path& folder) {
        return std::make_unique<engine::SqlitePrefsStore>(folder / "prefs.sqlite");
    }
};

struct MemoryStore {
    // The folder is ignored; the parameter gives both kinds the same Open signature for the
    // fixture.
    static std::unique_ptr<PrefsStore> Open(const fs::path&) { return std::make_unique<engine::MemoryPrefsStore>(); }
};

// The typed tests derive from this template through a dependent base, so they must reach its
// members through this->; a bare name would not be found.
template <class Kind>
class PrefsStoreTest : public ::testing::Test {
protected:
    // A SQLite store is closed and opened again, as at the next start of the game; the memory
    // store has nothing to reopen and keeps its entries.
    void Reopen() {
        if constexpr (std::is_same_v<Kind, SqliteStore>) {
            // Closed first, because assigning directly would open the new store while the old one
            // still held the database.
            store.reset();
            store = Kind::Open(folder.Path());
        }
    }

    // Must stay above store, which is initialised from its path. Destruction runs in reverse, so
    // the store closes its file before the folder object goes.
    TempFolder folder;
    std::unique_ptr<PrefsStore> store = Kind::Open(folder.Path());
};

struct StoreNames {
    // GoogleTest puts this name into the suite name, so a failure reads PrefsStoreTest/Sqlite and
    // not PrefsStoreTest/0.
    template <class Kind>
    static std::string GetName(int) {
        return std::is_same_v<Kind, SqliteStore> ? "Sqlite" : "Memory";
    }
};

using StoreKinds = ::testing::Types<SqliteStore, MemoryStore>;
TYPED_TEST_SUITE(PrefsStoreTest, StoreKinds, StoreNames);

TYPED_TEST(PrefsStoreTest, AnEntryHasTheKindOfItsLastWrite) {
    EXPECT_EQ(this->store->GetInt("absent", 7), 7);
    EXPECT_EQ(this->store->GetFloat("absent", 0.5f), 0.5f);
    EXPECT_EQ(this->store->GetString("absent", "none"), "none");

    this->store->SetInt("coins", 120);
    this->store->SetFloat("volume", 0.25f);
    this->store->SetString("name", "12");
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("coins", -1), 120);
    // Nothing is converted between kinds: the int 120 read as a float gives the fallback, not
    // 120.0.
    EXPECT_EQ(this->store->GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(this->store->GetString("coins", "none"), "none");
    EXPECT_EQ(this->store->GetFloat("volume", -1.0f), 0.25f);
    EXPECT_EQ(this->store->GetInt("volume", -1), -1);
    EXPECT_EQ(this->store->GetInt("name", -1), -1);  // text is never read as a number

    // Writing under an existing key replaces the kind along with the value, so the int is gone
    // afterwards.
    this->store->SetString("coins", "many");
    this->Reopen();
    EXPECT_EQ(this->store->GetInt("coins", -1), -1);
    EXPECT_EQ(this->store->GetString("coins", "none"), "many");
}

TYPED_TEST(PrefsStoreTest, ValuesAndKeysKeepEveryBit) {
    // Empty text, multi-byte characters, a zero byte, and quotes with SQL. The length 10 keeps the
    // bytes after the zero (3 + 1 + 6). Each text also becomes part of a key, so neither keys nor
    // values may be cut at the zero or run as SQL.
    const std::string awkward[] = {"", "Grüße, 駐車場", std::string("nul\0inside", 10), "'); DROP TABLE prefs; --"};
    const int ints[] = {std::numeric_limits<int>::min(), -1, 0, std::numeric_limits<int>::max()};
    // 0.1f has no exact binary form, the second is the lowest finite float and the third rounds to
    // the smallest positive one, so a detour through short decimal text could change them.
    const float floats[] = {0.1f, -3.4028235e38f, 1.0e-45f, std::numeric_limits<float>::infinity()};
    for (std::size_t i = 0; i < 4; ++i) {
        this->store->SetString("text " + awkward[i], awkward[i]);
        this->store->SetInt("int" + std::to_string(i), ints[i]);
        this->store->SetFloat("float" + std::to_string(i), floats[i]);
    }
    // Kept out of the table because NaN is unequal to itself and EXPECT_EQ could not pass. SQLite
    // turns a NaN bound as a double into NULL, so this value needs care in the store.
    this->store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    this->Reopen();
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(this->store->GetString("text " + awkward[i], "lost"), awkward[i]) << i;
        EXPECT_EQ(this->store->GetInt("int" + std::to_string(i), 5), ints[i]) << i;
        EXPECT_EQ(this->store->GetFloat("float" + std::to_string(i), 5.0f), floats[i]) << i;
    }
    EXPECT_TRUE(std::isnan(this->store->GetFloat("nan", 5.0f)));
}

TYPED_TEST(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    this->store->SetInt("a", 1);
    this->store->SetString("b", "two");
    this->store->SetFloat("c", 3.0f);
    EXPECT_TRUE(this->store->HasKey("a"));
    // Keys are case-sensitive.
    EXPECT_FALSE(this->store->HasKey("A"));

    this->store->DeleteKey("a");
    // Deleting a key that does not exist is accepted.
    this->store->DeleteKey("never written");
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("a"));
    EXPECT_EQ(this->store->GetInt("a", 9), 9);
    EXPECT_TRUE(this->store->HasKey("b"));

    this->store->DeleteAll();
    this->Reopen();
    EXPECT_FALSE(this->store->HasKey("b"));
    EXPECT_FALSE(this->store->HasKey("c"));
}

// Runs SQL on a database file of its own, as another program or a hand edit would.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

void ScramblePage(const fs::path& file) {
    {
        // The entries fill the table, and the end of the scope closes the store before its file is
        // edited underneath it.
        engine::SqlitePrefsStore store(file);
        for (int i = 0; i < 50; ++i) store.SetInt("key" + std::to_string(i), i);
    }
    // Opening for both reading and writing keeps the contents; out alone would empty the file.
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    // With pages of 4096 bytes the first covers bytes 0 to 4095, so the database header stays
    // intact and the damage shows only once the table is read.
    bytes.seekp(4096);  // the second page: the table of the entries
    bytes << std::string(64, '\xff');
}

// The first two files are unreadable as they stand. The other four are sound databases in which
// the name prefs belongs to a table of the wrong shape, a view or an index. SQLite ignores case in
// names, and an index cannot share a table's name, so PREFS also blocks creating the table.
const struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
} DAMAGE_CASES[] = {
    {"a text file", [](const fs::path& file) { WriteFile(file, "coins=120\nvolume=0.5\n"); }},
    {"a database with a scrambled page", ScramblePage},
    {"a prefs table of other columns", [](const fs::path& file) { RunSql(file, "CREATE TABLE prefs (a, b)"); }},
    {"a prefs table of our columns without its key",
     [](const fs::path& file) { RunSql(file, "CREATE TABLE prefs (key TEXT, kind INTEGER, value)"); }},
    {"a prefs view",
     [](const fs::path& file) {
         RunSql(file, "CREATE TABLE t (key, kind, value); CREATE VIEW prefs AS SELECT * FROM t");
     }},
    {"a prefs index", [](const fs::path& file) { RunSql(file, "CREATE TABLE t (x); CREATE INDEX PREFS ON t (x)"); }},
};

TEST(PrefsSqliteStore, DamagedOrForeignFileIsMovedAsideAndAFreshFileStarts) {
    ExpectErrorLines("is not a usable preferences database");
    ExpectErrorLines("[Prefs]: the damaged preferences were kept as");
    for (const DamageCase& damage : DAMAGE_CASES) {
        SCOPED_TRACE(damage.name);
        TempFolder folder;
        fs::path file = folder.Path() / "prefs.sqlite";
        damage.make(file);
        // Read before the store touches the file, to compare with the copy moved aside.
        std::string damagedBytes = *engine::files::ReadAll(file);
        // With number 1 taken, the damaged file must go to number 2 and leave the earlier one as
        // it was.
        WriteFile(folder.Path() / "prefs.sqlite.damaged-1", "an earlier damaged file");
        engine::Log::Clear();

        {
            engine::SqlitePrefsStore store(file);
            // The scrambled database did contain key1, so its absence shows that a fresh file was
            // started.
            EXPECT_FALSE(store.HasKey("key1"));
            store.SetInt("coins", 120);
        }
        EXPECT_TRUE(engine::Log::Contains("[Prefs]: "));
        EXPECT_EQ(engine::files::ReadAll(folder.Path() / "prefs.sqlite.damaged-1"), "an earlier damaged file");
        EXPECT_EQ(engine::files::ReadAll(folder.Path() / "prefs.sqlite.damaged-2"), damagedBytes);

        engine::Log::Clear();
        // The replacement must open as a healthy database: the value is there and nothing is
        // logged.
        engine::SqlitePrefsStore reopened(file);
        EXPECT_EQ(reopened.GetInt("coins", 0), 120);
        EXPECT_EQ(engine::Log::Count("[Prefs]: "), 0);
    }
}

TEST(PrefsSqliteStore, EntriesWhoseValueIsNotOfTheirKindReadAsAbsentWithOneWarningEach) {
    TempFolder folder;
    fs::path file = folder.Path() / "prefs.sqlite";
    { engine::SqlitePrefsStore store(file); }
    // The store above has created the table and is closed again. Kind 0 holds an int, 1 a float
    // and 2 text. 3000000000 exceeds the int maximum of 2147483647, 7 is none of these kinds, and
    // x'00' is a blob, not text. Only 'kept' is sound.
    RunSql(file,
           "INSERT INTO prefs VALUES ('coins', 0, 'many'), ('level', 0, 3000000000), ('volume', 1, 'loud'),"
           " ('name', 2, 5), ('odd', 7, 1), ('blob', 2, x'00'), ('kept', 0, 12)");
    engine::Log::Clear();
    engine::SqlitePrefsStore store(file);
    for (const char* key : {"coins", "level", "volume", "name", "odd", "blob"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_FALSE(store.GetEntry(key).has_value());
        // The entry was looked up twice, by HasKey and GetEntry, yet it is reported once.
        EXPECT_EQ(engine::Log::Count(std::string("[Prefs]: the entry \"") + key + "\""), 1);
    }
    EXPECT_EQ(store.GetInt("kept", 0), 12);
    // One line for each of the six bad entries and none for "kept".
    EXPECT_EQ(engine::Log::Count("[Prefs]: "), 6);
    // A bad entry is reported below error level, as the rest of the file stays in use.
    for (const engine::LogLine& line : engine::Log::Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // A new write replaces the unusable value, and the key reads normally again.
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins", 0), 5);
}

TEST(PrefsSqliteStore, UnusablePathKeepsPreferencesInMemory) {
    ExpectErrorLines("[Prefs]: could not open");
    ExpectErrorLines("[Prefs]: preferences are kept in memory");
    TempFolder folder;
    fs::path file = folder.Path() / "prefs.sqlite";
    fs::create_directory(file);  // a folder where the file should be cannot be opened as a database
    engine::Log::Clear();

    engine::SqlitePrefsStore store(file);
    // Values can still be written and read back through this store, though the file could not be
    // opened.
    store.SetInt("coins", 120);
    EXPECT_EQ(store.GetInt("coins", 0), 120);
    EXPECT_TRUE(engine::Log::Contains("preferences are kept in memory"));
    EXPECT_TRUE(fs::is_directory(file));  // nothing was moved aside: it is not a damaged database
    EXPECT_FALSE(fs::exists(folder.Path() / "prefs.sqlite.damaged-1"));
}

TEST(Prefs, CallsWithoutAStoreAreMisuse) {
    engine::MemoryPrefsStore store;
    // Installed first, so that the null pointer below shows the reset has removed it.
    engine::Prefs::SetStore(&store);
    engine::Statics::ResetAll();  // a new Engine starts with no store
    EXPECT_EQ(engine::Prefs::Store(), nullptr);
    EXPECT_THROW(engine::Prefs::GetInt("coins"), std::logic_error);
    EXPECT_THROW(engine::Prefs::SetString("name", "x"), std::logic_error);
    EXPECT_THROW(engine::Prefs::Save(), std::logic_error);
}

TEST(Prefs, ActsOnTheInstalledStore) {
    engine::MemoryPrefsStore store;
    engine::Prefs::SetStore(&store);
    engine::Prefs::SetInt("coins", 120);
    engine::Prefs::SetFloat("volume", 0.5f);
    engine::Prefs::SetString("name", "lot");
    // Read from the store itself, which proves that Prefs passed the write on.
    EXPECT_EQ(store.GetInt("coins", 0), 120);
    EXPECT_EQ(engine::Prefs::GetFloat("volume"), 0.5f);
    EXPECT_EQ(engine::Prefs::GetString("name"), "lot");
    // Without a fallback argument a missing int reads as 0.
    EXPECT_EQ(engine::Prefs::GetInt("missing"), 0);
    engine::Prefs::DeleteKey("coins");
    EXPECT_FALSE(engine::Prefs::HasKey("coins"));
    engine::Prefs::DeleteAll();
    EXPECT_FALSE(store.HasKey("name"));
    // The store is a local, so Prefs must let go of the pointer before the test returns.
    engine::Prefs::SetStore(nullptr);
}

}  // namespace
