// The player's stored preferences (prefs.sqlite in the data folder) as the settings asset reads
// them back. The input is text, one line each:
//   asset TYPE TYPE            the types the settings asset gives the two keys the game leaves open
//                              (KeysCountID, LastKeyPickedLevelID): Bool, Float, Int, Long, String,
//                              DateTime or Double; without it the shipped settings.json
//   KEY integer|float|text VALUE   an entry as the game writes it (VALUE: the rest of the line)
//   KEY row KIND integer|real|text|null VALUE   a row of the table as another program might leave
//                              it: KIND is the row's kind column, VALUE is stored with that type
//   play                       the store and the game flow start on these preferences, as in the
//                              game scene (they mend a level, coins or a skin they cannot use)
// The settings asset loads every key (PrefsSettings::Load), the game reads each with the getter of
// its type, saves them all, and the next start reads back the same values without a word.
#include <sqlite3.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "fuzz_harness.h"

namespace fs = std::filesystem;
using Velnora::FieldType;
using Velnora::Key;
using Velnora::PrefsSettings;

namespace {

constexpr const char* TYPE_NAMES[] = {"Bool", "Float", "Int", "Long", "String", "DateTime", "Double"};
// A sound default of each type, in that order.
constexpr const char* TYPE_DEFAULTS[] = {"false", "0.5", "3", "9000000000", "\"text\"", "\"2020-02-29 12:30:00\"",
                                         "2.5"};

struct Row {
    std::string key;
    int kind = 0;
    std::string type;  // integer, real, text or null
    std::string value;
};

struct Input {
    std::string keysType = "Int", lastKeyType = "Int";
    std::vector<Row> rows;
    bool play = false;
};

int TypeIndex(const std::string& name) {
    for (int i = 0; i < 7; ++i)
        if (name == TYPE_NAMES[i]) return i;
    return -1;
}

// Lines that say nothing this format knows are passed over.
Input ReadInput(std::string_view text) {
    Input input;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, second;
        words >> first >> second;
        if (first == "play") {
            input.play = true;
        } else if (first == "asset") {
            std::string third;
            words >> third;
            if (TypeIndex(second) >= 0 && TypeIndex(third) >= 0) {
                input.keysType = second;
                input.lastKeyType = third;
            }
        } else if (second == "integer" || second == "float" || second == "text") {
            Row row{first,
                    second == "integer" ? 0
                    : second == "float" ? 1
                                        : 2,
                    second == "integer" ? "integer"
                    : second == "float" ? "real"
                                        : "text",
                    ""};
            std::getline(words >> std::ws, row.value);
            input.rows.push_back(row);
        } else if (second == "row") {
            Row row{first, 0, "", ""};
            if (!(words >> row.kind >> row.type)) continue;
            std::getline(words >> std::ws, row.value);
            input.rows.push_back(row);
        }
    }
    return input;
}

// The table as the game's store makes it, with the input's rows.
void WriteDatabase(const fs::path& file, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA synchronous = OFF; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                 "NULL, value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
    for (const Row& row : rows) {
        sqlite3_bind_text(insert, 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, row.kind);
        if (row.type == "integer") sqlite3_bind_int64(insert, 3, std::strtoll(row.value.c_str(), nullptr, 10));
        else if (row.type == "real") sqlite3_bind_double(insert, 3, std::strtod(row.value.c_str(), nullptr));
        else if (row.type == "text")
            sqlite3_bind_text(insert, 3, row.value.data(), static_cast<int>(row.value.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(insert, 3);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

std::string AssetText(const Input& input) {
    const std::string shipped = engine::files::ReadAll(fuzz::ShippedContent() / "settings.json").value_or("");
    if (input.keysType == "Int" && input.lastKeyType == "Int") return shipped;
    auto entry = [](const char* key, const std::string& type) {
        return std::string(R"({"key": ")") + key + R"(", "type": ")" + type + R"(", "default": )" +
               TYPE_DEFAULTS[TypeIndex(type)] + "}";
    };
    std::string text = shipped;
    auto replace = [&text](const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
    };
    replace(R"({"key": "KeysCountID", "type": "Int", "default": 0})", entry("KeysCountID", input.keysType));
    replace(R"({"key": "LastKeyPickedLevelID", "type": "Int", "default": 0})",
            entry("LastKeyPickedLevelID", input.lastKeyType));
    return text;
}

// Every key read as the game reads it: with the getter of its type. Values in their text form.
std::vector<std::string> ReadEveryKey() {
    std::vector<std::string> values;
    for (int i = 0; i < Velnora::KEY_COUNT; ++i) {
        const auto key = static_cast<Key>(i);
        std::ostringstream text;
        switch (PrefsSettings::GetSettingInfo(key).fieldType) {
            case FieldType::Bool: text << PrefsSettings::GetBool(key); break;
            case FieldType::Float: {
                const float value = PrefsSettings::GetFloat(key);
                text << (std::isnan(value) ? std::string("nan") : std::to_string(value));
                break;
            }
            case FieldType::Int: text << PrefsSettings::GetInt(key); break;
            case FieldType::Long: text << PrefsSettings::GetLong(key); break;
            case FieldType::String: text << PrefsSettings::GetString(key); break;
            case FieldType::DateTime: text << PrefsSettings::GetDateTime(key).time_since_epoch().count(); break;
            case FieldType::Double: {
                const double value = PrefsSettings::GetDouble(key);
                text << (std::isnan(value) ? std::string("nan") : std::to_string(value));
                break;
            }
        }
        values.push_back(text.str());
    }
    const float volume = PrefsSettings::GetFloat(Key::Volume);
    fuzz::Check(volume >= 0.0f && volume <= 1.0f, "the volume read is " + std::to_string(volume));
    return values;
}

std::unique_ptr<engine::Engine> Start(const fs::path& data) {
    engine::EngineConfig config;
    config.seed = 1;
    config.dataFolder = data;
    config.contentFolder = fuzz::ShippedContent();
    config.persistentPrefs = true;
    return std::make_unique<engine::Engine>(config);
}

}  // namespace

namespace fuzz {

void WriteSeeds(const fs::path& folder) {
    // What the game writes: each setting with the setter of its type, read back from the file.
    const fs::path data = FreshFolder("seed-data");
    const fs::path file = data / "prefs.sqlite";
    int count = 0;
    for (const char* types : {"Int Int", "Long DateTime", "String Double", "Bool Float"}) {
        std::error_code ignored;
        fs::remove(file, ignored);
        Input input;
        std::istringstream(types) >> input.keysType >> input.lastKeyType;
        {
            auto engine = Start(data);
            auto asset = PrefsSettings::FromContent(engine::ContentNode::Parse(AssetText(input), "settings.json"));
            asset->Init();
            PrefsSettings::SetFloat(Key::Volume, 0.25f);
            PrefsSettings::SetInt(Key::CurrentLevelID, 7);
            PrefsSettings::SetInt(Key::ActualLevelID, 7);
            PrefsSettings::SetInt(Key::CoinsCountID, 1234);
            PrefsSettings::SetBool(Key::Vibration, false);
            PrefsSettings::Save();
        }
        std::string text = std::string("asset ") + types + "\n";
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_stmt* rows = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            const int kind = sqlite3_column_int(rows, 1);
            text += reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
            text += kind == 0 ? " integer " : kind == 1 ? " float " : " text ";
            text += reinterpret_cast<const char*>(sqlite3_column_text(rows, 2));
            text += "\n";
        }
        sqlite3_finalize(rows);
        sqlite3_close(db);
        if (count == 0) text += "play\n";
        WriteSeed(folder, "prefs_" + std::to_string(count++), text);
    }
    WriteSeed(folder, "rows", "settings_Volume row 1 real 0.5\nsettings_CoinsCountID row 0 text 12\n");
}

}  // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    fuzz::InputScope scope;
    const Input input = ReadInput(fuzz::Text(bytes, size));
    const fs::path data = fuzz::FreshFolder("data");
    WriteDatabase(data / "prefs.sqlite", input.rows);
    const std::string assetText = AssetText(input);
    std::vector<std::string> saved;
    {
        auto engine = Start(data);
        auto asset = PrefsSettings::FromContent(engine::ContentNode::Parse(assetText, "settings.json"));
        asset->Init();
        std::unique_ptr<fuzz::StoreRun> game;
        if (input.play) {
            game = std::make_unique<fuzz::StoreRun>(std::move(engine));
            game->CreateStore();
            game->CreateGame(fuzz::EmptyLevels());
            game->Engine().RunFrames(2);
        }
        saved = ReadEveryKey();
        PrefsSettings::Save();
    }
    {
        engine::Log::Clear();
        auto engine = Start(data);
        auto asset = PrefsSettings::FromContent(engine::ContentNode::Parse(assetText, "settings.json"));
        asset->Init();
        fuzz::Check(ReadEveryKey() == saved, "the next start reads other preferences than the ones saved");
        // (The store itself still warns of rows it passes by that are no setting's.)
        for (const engine::LogLine& line : engine::Log::Lines())
            fuzz::Check(line.text.rfind("[PrefsSettings]:", 0) != 0, "the next start complains: " + line.text);
    }
    return 0;
}
