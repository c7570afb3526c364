/*
 * Checks the typed settings that live in memory and are mirrored in the preferences store as
 * entries named settings_ plus the key. The fixture gives a test a store on a SQLite file in a
 * temporary folder, and its Restart reopens that file under a fresh asset, so a value read
 * afterwards came either from disk or from the asset's defaults. Values go in through the static
 * PrefsSettings calls or straight into engine::Prefs, and are then read back from both sides. The
 * log is evidence too: a load writes an Info line for an entry it takes and a warning for one it
 * rejects. The tests outside the fixture cover date-time text, use before Init and the validation
 * of the JSON content.
 */
#include "core/prefs_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <time.h>

#include "engine/base/log.h"
#include "engine/base/statics.h"
#include "engine/platform/content.h"
#include "engine/platform/files.h"
#include "engine/platform/prefs.h"
#include "engine/sqlite/sqlite_prefs_store.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Velnora::DateTime;
using Velnora::FieldType;
using Velnora::Key;
using Velnora::PrefsSettings;

namespace {

const fs::path SHIPPED_CONTENT = fs::path(LOTBREAK_TEST_CONTENT_DIR) / "settings.json";

// Parses the file anew and does not call Init, so the caller decides when the asset becomes the
// active one and loads.
std::unique_ptr<PrefsSettings> ShippedAsset() {
    return PrefsSettings::FromContent(engine::ContentNode::LoadFile(SHIPPED_CONTENT, "settings.json"));
}

// The game's content gives only the reserved keys a free type, so the other types are tried on an
// asset built here: one key of every type, in FieldType order, then two Int keys.
constexpr Key BOOL_KEY = Key::Vibration;
// These pairings hold only for EveryTypeAsset. In the shipped content the keys from here to
// DOUBLE_KEY are Int, so a test must call Restart(EveryTypeAsset()) before using them with their
// types here.
constexpr Key LONG_KEY = Key::ActualLevelID;
constexpr Key STRING_KEY = Key::CarSkinID;
constexpr Key DATE_TIME_KEY = Key::EnvironmentSkinID;
constexpr Key DOUBLE_KEY = Key::CoinsCountID;

std::unique_ptr<PrefsSettings> EveryTypeAsset() {
    auto asset = std::make_unique<PrefsSettings>();
    Velnora::SettingsContainer& settings = asset->settings;
    // Keys 0 to 6 take the type of the same number and index 0, being the first of that type. Keys
    // 7 and 8 take type 2, Int, with indices 1 and 2, because key 2 already holds Int index 0.
    for (int i = 0; i < Velnora::KEY_COUNT; ++i)
        settings.settingInfos[i] = {static_cast<Key>(i), static_cast<FieldType>(i < 7 ? i : 2), i < 7 ? 0 : i - 6};
    // The list lengths must match the indices given out above: three Ints, one entry for each
    // other type. An entry holds the same value twice, so it starts out at its default.
    settings.boolSettings = {{true, true}};
    settings.floatSettings = {{1.0f, 1.0f}};
    settings.intSettings = {{3, 3}, {0, 0}, {0, 0}};
    settings.longSettings = {{-5, -5}};
    settings.stringSettings = {{"none", "none"}};
    settings.dateTimeSettings = {{"2000-01-01 00:00:00", "2000-01-01 00:00:00"}};
    settings.doubleSettings = {{0.5, 0.5}};
    return asset;
}

// The load lines in the log: those that start with the entry prefix.
std::vector<std::string> LoadLines() {
    std::vector<std::string> lines;
    // The prefix test leaves out the warnings, whose text starts with "[PrefsSettings]:". With
    // position 0, rfind looks for a match at the very start only and does not search the rest of
    // the line.
    for (const engine::LogLine& line : engine::Log::Lines())
        if (line.level == engine::LogLevel::Info && line.text.rfind("settings_", 0) == 0) lines.push_back(line.text);
    return lines;
}

class PrefsSettingsTest : public ::testing::Test {
protected:
    PrefsSettingsTest() {
        engine::Log::Clear();
        // The default argument is evaluated anew at each call, so this start and later plain
        // Restart calls each get their own asset from the shipped content.
        Restart();
    }
    // Runs before the members are destroyed, so the store and the asset still exist while the
    // statics are reset.
    ~PrefsSettingsTest() override { engine::Statics::ResetAll(); }

    // A new run of the game: the preferences file is closed and opened again and a fresh asset loads.
    void Restart(std::unique_ptr<PrefsSettings> next = ShippedAsset()) {
        // The order matters. engine::Prefs lets go of the store before it is destroyed, so no
        // dangling pointer remains, and the old connection is closed before the same file is
        // opened again.
        engine::Prefs::SetStore(nullptr);
        store.reset();
        store = std::make_unique<engine::SqlitePrefsStore>(folder.Path() / "prefs.sqlite");
        engine::Prefs::SetStore(store.get());
        // Replacing the asset drops the values held in memory. Init must come after SetStore,
        // because it loads the entries from the store that is current at that moment.
        asset = std::move(next);
        asset->Init();
    }

    // Members are destroyed in reverse order: the asset, then the store, then the folder. The
    // database is therefore closed before the folder that contains it goes away.
    TempFolder folder;
    std::unique_ptr<engine::SqlitePrefsStore> store;
    std::unique_ptr<PrefsSettings> asset;
};

TEST_F(PrefsSettingsTest, FirstStartGivesTheContentDefaults) {
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);
    // Car skin 1 and environment skin 10 are the defaults that differ from zero, so they show that
    // the values come from the content and not from zeroed memory.
    const std::pair<Key, int> ints[] = {{Key::CurrentLevelID, 0},      {Key::ActualLevelID, 0}, {Key::CarSkinID, 1},
                                        {Key::EnvironmentSkinID, 10},  {Key::CoinsCountID, 0},  {Key::KeysCountID, 0},
                                        {Key::LastKeyPickedLevelID, 0}};
    for (auto [key, value] : ints) EXPECT_EQ(PrefsSettings::GetInt(key), value) << Velnora::ToString(key);
    // Loading defaults must not write them. An entry appears only after a Set or a Save, so a key
    // without one keeps following the content's default.
    for (int i = 0; i < Velnora::KEY_COUNT; ++i) EXPECT_FALSE(PrefsSettings::HasKey(static_cast<Key>(i)));
    EXPECT_TRUE(LoadLines().empty());
}

TEST_F(PrefsSettingsTest, SettingsSurviveARestartInTheirEntryKinds) {
    PrefsSettings::SetBool(Key::Vibration, false);
    PrefsSettings::SetFloat(Key::Volume, 0.25f);
    PrefsSettings::SetInt(Key::CoinsCountID, 120);

    // The cloud save reads these entries directly, by name and kind.
    EXPECT_EQ(engine::Prefs::GetString("settings_Vibration", "absent"), "False");
    EXPECT_EQ(engine::Prefs::GetFloat("settings_Volume", -1.0f), 0.25f);
    // Reading the float entry as text gives the fallback, which shows that the volume is stored as
    // a number and not as text like the Bool.
    EXPECT_EQ(engine::Prefs::GetString("settings_Volume", "not text"), "not text");
    EXPECT_EQ(engine::Prefs::GetInt("settings_CoinsCountID", -1), 120);
    EXPECT_FALSE(engine::Prefs::HasKey("settings_CarSkinID"));

    // Clears what came before, so that LoadLines below sees the lines of this one load.
    engine::Log::Clear();
    Restart();
    EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.25f);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 120);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CarSkinID), 1);
    // Name and value are separated by a tab. CarSkinID has no line: without an entry it took its
    // default of 1, and a default is not logged.
    EXPECT_EQ(LoadLines(), (std::vector<std::string>{"settings_Vibration\tFalse", "settings_Volume\t0.25",
                                                     "settings_CoinsCountID\t120"}));
}

TEST_F(PrefsSettingsTest, WrongTypeThrowsAndChangesNothing) {
    // Each call names a type other than the one the shipped content gives the key. Setting
    // Vibration to the text "False" is refused even though its entry is stored as just that text:
    // the declared type counts, not the stored form. Both overloads of SetDateTime are covered.
    const std::function<void()> misuses[] = {
        [] { PrefsSettings::GetInt(Key::Volume); },
        [] { PrefsSettings::GetFloat(Key::Vibration); },
        [] { PrefsSettings::GetBool(Key::CoinsCountID); },
        [] { PrefsSettings::GetString(Key::CoinsCountID); },
        [] { PrefsSettings::GetDateTime(Key::CoinsCountID); },
        [] { PrefsSettings::SetInt(Key::Volume, 3); },
        [] { PrefsSettings::SetFloat(Key::CoinsCountID, 3.0f); },
        [] { PrefsSettings::SetBool(Key::CoinsCountID, false); },
        [] { PrefsSettings::SetLong(Key::CoinsCountID, 3); },
        [] { PrefsSettings::SetString(Key::Vibration, "False"); },
        [] { PrefsSettings::SetDateTime(Key::Volume, std::chrono::system_clock::now()); },
        [] { PrefsSettings::SetDateTime(Key::Volume, "2024-01-01 00:00:00"); },
        [] { PrefsSettings::SetDouble(Key::Volume, 0.5); },
    };
    for (std::size_t i = 0; i < std::size(misuses); ++i) {
        // A try block instead of EXPECT_THROW, because the message is checked too. An exception of
        // another type is not caught here and fails the test.
        try {
            misuses[i]();
            ADD_FAILURE() << "misuse " << i << " did not throw";
        } catch (const Velnora::SettingsTypeError& error) {
            EXPECT_STREQ(error.what(), "Incorrect settings type");
        }
    }
    // The type must be checked before anything is written: the defaults are still in memory and no
    // entry has reached the store.
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 0);
    for (Key key : {Key::Vibration, Key::Volume, Key::CoinsCountID}) EXPECT_FALSE(PrefsSettings::HasKey(key));
}

TEST_F(PrefsSettingsTest, StoredEntriesReachMemoryOnlyAtTheNextLoad) {
    PrefsSettings::SetInt(Key::CoinsCountID, 120);
    // Removes the stored entry only. The value in memory stays at 120 until something loads again.
    PrefsSettings::RemoveKey(Key::CoinsCountID);
    EXPECT_FALSE(PrefsSettings::HasKey(Key::CoinsCountID));
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 120);

    engine::Prefs::SetInt("settings_CarSkinID", 4);  // as the cloud save writes it
    EXPECT_EQ(PrefsSettings::GetInt(Key::CarSkinID), 1);

    // Load does more than lay the entries over the current values: a key without an entry goes
    // back to its default. Coins drop from 120 to 0, while the car skin changes from 1 to the
    // stored 4.
    PrefsSettings::Load();
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 0);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CarSkinID), 4);
}

TEST_F(PrefsSettingsTest, SaveWritesEveryKeyInItsEntryForm) {
    // Unlike a first start, Save also writes the keys that still hold their defaults, so
    // afterwards no key is without an entry.
    PrefsSettings::Save();
    for (int i = 0; i < Velnora::KEY_COUNT; ++i) EXPECT_TRUE(PrefsSettings::HasKey(static_cast<Key>(i)));
    EXPECT_EQ(engine::Prefs::GetString("settings_Vibration", "absent"), "True");
    EXPECT_EQ(engine::Prefs::GetFloat("settings_Volume", -1.0f), 1.0f);
    EXPECT_EQ(engine::Prefs::GetInt("settings_EnvironmentSkinID", -1), 10);
}

TEST_F(PrefsSettingsTest, EveryTypeRoundTripsThroughARestart) {
    Restart(EveryTypeAsset());
    // Whole seconds on purpose: the stored text has no fraction, so a finer instant would not come
    // back equal.
    const DateTime when = std::chrono::sys_days{std::chrono::year{2023} / 7 / 14} + 13h + 5min + 9s;
    PrefsSettings::SetBool(BOOL_KEY, false);
    PrefsSettings::SetLong(LONG_KEY, 9007199254740993);  // not representable as a double
    // The tab is also the separator of the load lines, and the last word has characters outside
    // ASCII. Both must pass through the store and the log unchanged.
    PrefsSettings::SetString(STRING_KEY, "tab\tand Grüße");
    PrefsSettings::SetDateTime(DATE_TIME_KEY, when);
    PrefsSettings::SetDouble(DOUBLE_KEY, 0.1);

    // Long and Double are stored as text, which keeps the digits exact. Going through a double
    // would turn this number into 9007199254740992.
    EXPECT_EQ(engine::Prefs::GetString("settings_ActualLevelID", ""), "9007199254740993");
    EXPECT_EQ(engine::Prefs::GetString("settings_CoinsCountID", ""), "0.1");
    // Only the shape is checked, because the text is local time and its digits depend on the time
    // zone of the machine that runs the test.
    std::string dateText = engine::Prefs::GetString("settings_EnvironmentSkinID", "");
    EXPECT_TRUE(std::regex_match(dateText, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << dateText;

    engine::Log::Clear();
    Restart(EveryTypeAsset());
    EXPECT_FALSE(PrefsSettings::GetBool(BOOL_KEY));
    EXPECT_EQ(PrefsSettings::GetLong(LONG_KEY), 9007199254740993);
    EXPECT_EQ(PrefsSettings::GetString(STRING_KEY), "tab\tand Grüße");
    EXPECT_EQ(PrefsSettings::GetDateTime(DATE_TIME_KEY), when);
    // Compared exactly, not within a tolerance: the stored text "0.1" must parse back to the very
    // same double.
    EXPECT_EQ(PrefsSettings::GetDouble(DOUBLE_KEY), 0.1);
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);  // no entry: the default, and no line
    EXPECT_EQ(LoadLines(),
              (std::vector<std::string>{"settings_Vibration\tFalse", "settings_ActualLevelID\t9007199254740993",
                                        "settings_CarSkinID\ttab\tand Grüße", "settings_EnvironmentSkinID\t" + dateText,
                                        "settings_CoinsCountID\t0.1"}));
}

// Runs the test body in another local time zone and puts the process's zone back afterwards.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone) {
        // Copied into a string, since the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        if (const char* current = std::getenv("TZ")) previous = current;
        setenv("TZ", zone, 1);
        // Makes the C library take up the new TZ. Without it a conversion to local time could
        // still use the old zone.
        tzset();
    }
    ~LocalTimeZone() {
        if (previous) setenv("TZ", previous->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all. The destructor then removes the variable, as setting it to
    // an empty string would not be the same thing.
    std::optional<std::string> previous;
};

TEST_F(PrefsSettingsTest, DateTimeRoundTripsToTheSecond) {
    Restart(EveryTypeAsset());
    // Zones written out in full (no time zone database needed), two of them with summer time.
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        // The sign in such a zone counts westwards: CET-1 is one hour ahead of UTC, EST5 five
        // hours behind. M3.5.0 is the last Sunday of March and M11.1.0 the first Sunday of
        // November.
        LocalTimeZone local(zone);
        // Now, and one winter and one summer instant.
        const DateTime instants[] = {std::chrono::system_clock::now(), DateTime(1700000000s), DateTime(1690000000s)};
        // The fixed instants are 2023-11-14 22:13:20 and 2023-07-22 04:26:40 in UTC, one on each
        // side of the summer-time change in both zones that have one.
        for (DateTime instant : instants) {
            PrefsSettings::SetDateTime(DATE_TIME_KEY, instant);
            // The text ends at the second, so the current time loses its fraction. The expected
            // value is rounded down in the same way.
            EXPECT_EQ(PrefsSettings::GetDateTime(DATE_TIME_KEY), std::chrono::floor<std::chrono::seconds>(instant))
                << zone << " " << engine::Prefs::GetString("settings_EnvironmentSkinID", "");
        }
    }
    // Texts that name no date-time; the last two name days past what the clock can hold.
    for (const char* text :
         {"soon", "2023-02-30 10:00:00", "2023-13-01 10:00:00", "2023-07-14 24:00:00", "2023-07-14T13:05:09",
          "2023-07-14 13:05:09 ", "4040-02-29 12:30:00", "0001-01-01 00:00:00"}) {
        PrefsSettings::SetDateTime(DATE_TIME_KEY, text);  // any text is kept as it is given
        EXPECT_EQ(engine::Prefs::GetString("settings_EnvironmentSkinID", ""), text);
        // Setting accepts the text and only reading parses it, strictly: month 13, hour 24, a T
        // between date and time and a trailing space are each refused.
        EXPECT_THROW(PrefsSettings::GetDateTime(DATE_TIME_KEY), std::invalid_argument) << text;
    }
}

// A 32-bit time_t ends in January 2038: dates past it (and before 1902) are read and written through a
// year of the same calendar, and must give what the full range gives.
TEST(DateTimeText, DatesOutsideA32BitTimeReadAndWriteAsInTheFullRange) {
    // Whole years only. A 32-bit time_t starts in December 1901 and ends in January 2038, so
    // neither of those years is complete and both are left out.
    constexpr Velnora::date_time_detail::LocalYears NARROW{1902, 2037};
    for (const char* zone : {"UTC0", "CET-1CEST,M3.5.0,M10.5.0/3", "EST5EDT,M3.2.0,M11.1.0"}) {
        LocalTimeZone local(zone);
        // The last second of a 32-bit time_t and the next, a summer-time gap, summer, leap days and
        // the end of February in a year of no leap day, and the far ends of the clock.
        for (const char* text :
             {"2038-01-19 03:14:07", "2038-01-19 03:14:08", "2040-03-25 02:30:00", "2050-07-01 12:00:00",
              "2096-02-29 00:00:00", "2100-02-28 23:59:59", "2100-03-01 00:00:00", "2261-12-31 23:59:59",
              "1901-12-13 20:45:51", "1700-06-15 12:00:00", "1678-01-01 12:00:00"}) {
            // The full-range result serves as the reference, so no instants need writing down per
            // zone. That also suits 2040-03-25 02:30:00, which the clocks skip in the CET zone:
            // the two ways need only agree on it.
            const DateTime full = Velnora::DateTimeFromText(text);
            EXPECT_EQ(Velnora::date_time_detail::DateTimeFromText(text, NARROW), full) << zone << " " << text;
            // Compared with the full range's text and not with the input, because a time inside
            // the summer-time gap is never written back as it was read.
            EXPECT_EQ(Velnora::date_time_detail::DateTimeToText(full, NARROW), Velnora::DateTimeToText(full))
                << zone << " " << text;
        }
        // 2100 is divisible by 4 but is no leap year. The other two lie at noon on the day beyond
        // either end of the clock, far enough out that none of the three zones' offsets brings
        // them back into range.
        for (const char* text : {"2100-02-29 12:00:00", "2262-04-12 12:00:00", "1677-09-20 12:00:00"}) {
            EXPECT_THROW(Velnora::DateTimeFromText(text), std::invalid_argument) << zone << " " << text;
            EXPECT_THROW(Velnora::date_time_detail::DateTimeFromText(text, NARROW), std::invalid_argument)
                << zone << " " << text;
        }
    }
    // In UTC the instants themselves, up to the last whole second the clock holds either way.
    LocalTimeZone utc("UTC0");
    // 2147483648 is 2 to the power of 31, the first second a signed 32-bit count cannot hold. The
    // last two rows are the same distance from 1970, 9223372035 seconds forwards and backwards.
    const std::pair<const char*, DateTime> instants[] = {
        {"2038-01-19 03:14:08", DateTime(2147483648s)},
        {"2100-03-01 00:00:00", std::chrono::sys_days{std::chrono::year{2100} / 3 / 1}},
        {"2262-04-11 23:47:15", DateTime(9223372035s)},
        {"1677-09-21 00:12:45", DateTime(-9223372035s)},
    };
    for (auto [text, instant] : instants) {
        EXPECT_EQ(Velnora::DateTimeFromText(text), instant) << text;
        EXPECT_EQ(Velnora::date_time_detail::DateTimeFromText(text, NARROW), instant) << text;
        EXPECT_EQ(Velnora::date_time_detail::DateTimeToText(instant, NARROW), text);
    }
    // One second further out than the last two rows above, at either end, is already refused.
    for (const char* text : {"2262-04-11 23:47:16", "1677-09-21 00:12:44"}) {
        EXPECT_THROW(Velnora::date_time_detail::DateTimeFromText(text, NARROW), std::invalid_argument) << text;
    }
}

TEST_F(PrefsSettingsTest, UnreadableStoredTextGivesTheDefaultWithAWarning) {
    // Written straight to the store, since the setters for these types would not produce such
    // texts. The entries have the right kind, text, so it is the parsing that fails: "12abc" has
    // trailing letters and "1,5" a decimal comma.
    engine::Prefs::SetString("settings_Vibration", "yes");
    engine::Prefs::SetString("settings_ActualLevelID", "12abc");
    engine::Prefs::SetString("settings_CoinsCountID", "1,5");
    engine::Prefs::SetString("settings_CarSkinID", "any text is a string");
    engine::Prefs::SetString("settings_EnvironmentSkinID", "2021-02-29 12:30:00");  // no such day
    engine::Log::Clear();
    Restart(EveryTypeAsset());

    EXPECT_TRUE(PrefsSettings::GetBool(BOOL_KEY));
    EXPECT_EQ(PrefsSettings::GetLong(LONG_KEY), -5);
    EXPECT_EQ(PrefsSettings::GetDouble(DOUBLE_KEY), 0.5);
    EXPECT_EQ(PrefsSettings::GetString(STRING_KEY), "any text is a string");
    EXPECT_EQ(PrefsSettings::GetDateTime(DATE_TIME_KEY), Velnora::DateTimeFromText("2000-01-01 00:00:00"));
    EXPECT_TRUE(
        engine::Log::Contains("[PrefsSettings]: settings_EnvironmentSkinID holds \"2021-02-29 12:30:00\", "
                              "which is not a DateTime; the default is used"));
    // Four of the five entries are unreadable. The String entry cannot be, so it alone gives a
    // load line.
    EXPECT_EQ(engine::Log::Count("[PrefsSettings]: settings_"), 4);
    EXPECT_EQ(LoadLines(), (std::vector<std::string>{"settings_CarSkinID\tany text is a string"}));
}

// An older build, a hand edit or another program may leave an entry of another kind, or a volume the
// sound cannot use.
TEST_F(PrefsSettingsTest, EntriesOfAnotherKindOrOutOfRangeGiveTheDefaultWithOneWarningEach) {
    // The first four entries are of a kind their key does not use: text and a float for Int keys,
    // an int for the Bool and for the Float. Nothing is converted, not even "120" or 1. The fifth
    // is a proper Int entry and must still load beside the bad ones.
    engine::Prefs::SetString("settings_CoinsCountID", "120");
    engine::Prefs::SetFloat("settings_CurrentLevelID", 4.0f);
    engine::Prefs::SetInt("settings_Vibration", 0);
    engine::Prefs::SetInt("settings_Volume", 1);
    engine::Prefs::SetInt("settings_ActualLevelID", 4);
    engine::Log::Clear();
    Restart();
    EXPECT_EQ(PrefsSettings::GetInt(Key::CoinsCountID), 0);
    EXPECT_EQ(PrefsSettings::GetInt(Key::CurrentLevelID), 0);
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 1.0f);
    EXPECT_EQ(PrefsSettings::GetInt(Key::ActualLevelID), 4);
    EXPECT_EQ(engine::Log::Count("[PrefsSettings]: settings_"), 4);
    EXPECT_TRUE(
        engine::Log::Contains("[PrefsSettings]: settings_CoinsCountID holds a text entry; the default is used"));
    EXPECT_EQ(LoadLines(), (std::vector<std::string>{"settings_ActualLevelID\t4"}));

    // SetFloat stores any volume, and the range is checked when the entry is loaded. The last
    // value, 0.5, is the usable one and shows that the warning is not given for good entries.
    for (float volume : {-0.5f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f}) {
        PrefsSettings::SetFloat(Key::Volume, volume);
        engine::Log::Clear();
        Restart();
        const bool usable = volume == 0.5f;
        EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), usable ? 0.5f : 1.0f) << volume;
        EXPECT_EQ(engine::Log::Count("[PrefsSettings]: settings_Volume holds"), usable ? 0 : 1) << volume;
    }
}

TEST(PrefsSettings, OperationsBeforeInitAreMisuse) {
    // Drops an asset that an earlier test in the same process may have made active. Without this
    // the calls below might find one and not throw.
    engine::Statics::ResetAll();
    EXPECT_THROW(PrefsSettings::GetInt(Key::CoinsCountID), std::logic_error);
    EXPECT_THROW(PrefsSettings::Load(), std::logic_error);
}

TEST(PrefsSettings, BadContentIsRejectedNamingTheField) {
    const nlohmann::json shipped = nlohmann::json::parse(*engine::files::ReadAll(SHIPPED_CONTENT));
    // Pairs a change to the content with the field the error must name. Some paths need care: a
    // missing ninth entry is reported on the list itself, a tenth as settings[9], and two swapped
    // entries at the first one out of place. The misspelt "defualt" is added beside a valid
    // default, so it is the unknown name that is rejected. 1e300 is a valid JSON number but too
    // large for a float.
    const struct {
        std::function<void(nlohmann::json&)> spoil;
        const char* field;
    } cases[] = {
        {[](auto& j) { j["settings"][0]["key"] = "Vibrato"; }, "settings[0].key"},
        {[](auto& j) { std::swap(j["settings"][2], j["settings"][3]); }, "settings[2].key"},
        {[](auto& j) { j["settings"].erase(8); }, "settings"},
        {[](auto& j) { j["settings"].push_back(j["settings"][8]); }, "settings[9]"},
        {[](auto& j) { j["settings"][7]["type"] = "Integer"; }, "settings[7].type"},
        {[](auto& j) { j["settings"][1]["type"] = "Int"; }, "settings[1].type"},  // the game reads Volume as Float
        {[](auto& j) { j["settings"][0]["default"] = 1; }, "settings[0].default"},
        {[](auto& j) { j["settings"][4]["default"] = 1.5; }, "settings[4].default"},
        {[](auto& j) { j["settings"][4]["default"] = "1"; }, "settings[4].default"},
        {[](auto& j) { j["settings"][1]["default"] = 1e300; }, "settings[1].default"},
        {[](auto& j) { j["settings"][6].erase("default"); }, "settings[6].default"},
        {[](auto& j) { j["settings"][6]["defualt"] = 0; }, "settings[6].defualt"},
        {[](auto& j) {
             // The last key may be a DateTime, so the type passes and the error must come from the
             // default text, which is no date.
             j["settings"][8] = {{"key", "LastKeyPickedLevelID"}, {"type", "DateTime"}, {"default", "never"}};
         },
         "settings[8].default"},
        {[](auto& j) { j.erase("settings"); }, "settings"},
    };
    for (const auto& bad : cases) {
        // A fresh copy for each case, so that one case's damage does not carry over into the next.
        nlohmann::json spoilt = shipped;
        bad.spoil(spoilt);
        try {
            PrefsSettings::FromContent(engine::ContentNode::Parse(spoilt.dump(), "settings.json"));
            ADD_FAILURE() << "accepted a spoilt " << bad.field;
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(error.File(), "settings.json");
            EXPECT_EQ(error.Field(), bad.field) << error.what();
        }
    }
}

TEST(PrefsSettings, ContentMayGiveTheReservedKeysAnyType) {
    nlohmann::json content = nlohmann::json::parse(*engine::files::ReadAll(SHIPPED_CONTENT));
    // 5000000000 does not fit in 32 bits, so the default survives only if it is read and kept as a
    // Long.
    content["settings"][7] = {{"key", "KeysCountID"}, {"type", "Long"}, {"default", 5000000000LL}};
    content["settings"][8] = {
        {"key", "LastKeyPickedLevelID"}, {"type", "DateTime"}, {"default", "2024-05-01 08:00:00"}};
    auto asset = PrefsSettings::FromContent(engine::ContentNode::Parse(content.dump(), "settings.json"));
    const Velnora::SettingsContainer& settings = asset->settings;
    EXPECT_EQ(settings.settingInfos[7].fieldType, FieldType::Long);
    EXPECT_EQ(settings.longSettings.at(settings.settingInfos[7].index).defaultValue, 5000000000LL);
    EXPECT_EQ(settings.dateTimeSettings.at(settings.settingInfos[8].index).defaultValue, "2024-05-01 08:00:00");
    // Keys 2 to 6 remain Int, five in all. An index counts within the list of its own type, so key
    // 6, the last of them, has index 4.
    EXPECT_EQ(settings.intSettings.size(), 5u);
    EXPECT_EQ(settings.settingInfos[6].index, 4);
}

}  // namespace
