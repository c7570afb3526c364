/*
 * Keeps the game's typed settings in memory and mirrors each write into the engine's preference
 * store. FromContent checks the content and lays the defaults out in one array per type; Init then
 * publishes that asset through a file-wide pointer and loads the stored entries over the defaults.
 * From there a typed getter or setter goes from key to SettingInfo, checks the type and indexes
 * the matching array. Date-times are held as local-time text, and the conversion borrows a year
 * with the same calendar when the C library cannot name the real one.
 */
#include "core/prefs_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <optional>
#include <type_traits>

#include "engine/base/log.h"
#include "engine/base/number_text.h"
#include "engine/base/statics.h"
#include "engine/platform/content.h"
#include "engine/platform/prefs.h"

namespace Velnora {
namespace {

// The order must follow the numbers of Key: entry names and the order check in FromContent both
// index by position, so a swap would attach stored values to the wrong keys.
constexpr std::array<std::string_view, KEY_COUNT> KEY_NAMES = {
    "Vibration",         "Volume",       "CurrentLevelID", "ActualLevelID",        "CarSkinID",
    "EnvironmentSkinID", "CoinsCountID", "KeysCountID",    "LastKeyPickedLevelID",
};

// The position is the FieldType value: FromContent casts the offset of the found name, so "Long"
// at offset 3 becomes FieldType::Long.
constexpr std::array<std::string_view, FIELD_TYPE_COUNT> FIELD_TYPE_NAMES = {
    "Bool", "Float", "Int", "Long", "String", "DateTime", "Double",
};

// The type the game reads each key as; the two reserved keys take whatever the content says.
constexpr std::array<std::optional<FieldType>, KEY_COUNT> CALLER_TYPES = {
    FieldType::Bool, FieldType::Float, FieldType::Int, FieldType::Int, FieldType::Int,
    FieldType::Int,  FieldType::Int,   std::nullopt,   std::nullopt,
};

// The active asset, not owned here; null until Init runs.
PrefsSettings* prefsSettings = nullptr;
// Clearing the pointer makes a later use throw in Active() instead of reaching an asset that may
// be gone.
engine::StaticReset resetPrefsSettings([] { prefsSettings = nullptr; });

// Loading, saving and the typed getters and setters come through here. HasKey, RemoveKey and
// EntryName do not, so they work before Init.
PrefsSettings& Active() {
    if (!prefsSettings) throw std::logic_error("PrefsSettings: used before Init");
    return *prefsSettings;
}

std::size_t Position(Key key) {
    // A negative key turns into a huge unsigned number, so the single comparison below rejects
    // values on both sides of the range.
    auto position = static_cast<std::size_t>(key);
    if (position >= KEY_COUNT) throw std::out_of_range("PrefsSettings: no such key");
    return position;
}

// The branches must stay `if constexpr`: each instantiation then keeps one return, while plain ifs
// would give the deduced return type several conflicting candidates.
template <FieldType TYPE>
auto& ArrayOf(SettingsContainer& settings) {
    if constexpr (TYPE == FieldType::Bool) return settings.boolSettings;
    if constexpr (TYPE == FieldType::Float) return settings.floatSettings;
    if constexpr (TYPE == FieldType::Int) return settings.intSettings;
    if constexpr (TYPE == FieldType::Long) return settings.longSettings;
    if constexpr (TYPE == FieldType::String) return settings.stringSettings;
    if constexpr (TYPE == FieldType::DateTime) return settings.dateTimeSettings;
    if constexpr (TYPE == FieldType::Double) return settings.doubleSettings;
}

// The value record of `key` in the active asset: key value to SettingInfo, then the typed array.
// Throws SettingsTypeError when the key is not of TYPE.
template <FieldType TYPE>
auto& Setting(Key key) {
    SettingsContainer& settings = Active().settings;
    // In an asset from FromContent, CarSkinID is key 4 but the third Int after the two level IDs,
    // so its index is 2 in intSettings.
    const SettingInfo& info = settings.settingInfos[Position(key)];
    // Setters fetch their record before writing, so a wrong type throws while the store and the
    // memory are both unchanged.
    if (info.fieldType != TYPE) throw SettingsTypeError();
    return ArrayOf<TYPE>(settings).at(static_cast<std::size_t>(info.index));
}

// Text forms: "True"/"False" for booleans, shortest round-trip decimal ("C" locale) for numbers.
template <class T>
std::string TextOf(const T& value) {
    if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else {
        return engine::NumberToText(value);
    }
}

// Reads a text written by TextOf back; nothing when it does not parse as a T.
template <class T>
std::optional<T> Parse(std::string_view text) {
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(text);
    } else if constexpr (std::is_same_v<T, bool>) {
        // Compares without regard to case, lengths included. The casts to unsigned char are needed
        // because std::tolower is undefined for negative char values.
        auto equals = [text](std::string_view word) {
            return std::equal(text.begin(), text.end(), word.begin(), word.end(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            });
        };
        if (equals("true")) return true;
        if (equals("false")) return false;
        return std::nullopt;
    } else {
        T value{};
        auto result = engine::TextToNumber(text.data(), text.data() + text.size(), value);
        // The parse must also reach the end of the text, so a number followed by other characters
        // is refused rather than cut short.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
        return value;
    }
}

// Turns the parser's exception into an answer, so that a bad stored date leads to the default and
// not to a failed load.
bool IsDateTime(std::string_view text) {
    try {
        DateTimeFromText(text);
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

// The kinds of stored entry, as warnings name them.
constexpr std::array<std::string_view, 3> ENTRY_KINDS = {"integer", "float", "text"};

// What the callers can use: the volume is a share of full loudness.
template <class T>
bool InCallerRange(Key key, const T& value) {
    // `if constexpr` keeps the comparison out of the other instantiations; for a std::string it
    // would not compile.
    if constexpr (std::is_same_v<T, float>)
        if (key == Key::Volume) return value >= 0.0f && value <= 1.0f;  // false for a NaN too
    return true;
}

// Fills one key's value from its stored entry, or from its default when it has none. An entry of
// another kind, a text that does not parse or a value the callers cannot use gives the default and
// one warning.
template <class T>
void LoadSetting(GenericSetting<T>& setting, Key key, FieldType type) {
    const std::string& name = PrefsSettings::EntryName(key);
    std::optional<engine::PrefsStore::Value> entry = engine::Prefs::GetEntry(name);
    // Set first, so every early return below leaves a usable value. It also means that a Load
    // after RemoveKey brings the default back.
    setting.value = setting.defaultValue;
    // A missing entry is the normal state of a setting not saved yet, so it gives no warning.
    if (!entry) return;
    using Stored = std::conditional_t<std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>, T, std::string>;
    // Stored mirrors what the setters write: float and 32-bit integer in their own kind, the rest
    // as text. The pointer is null when the entry holds another kind.
    const Stored* stored = std::get_if<Stored>(&*entry);
    std::optional<T> loaded;
    std::string problem;
    if (!stored) {
        // ENTRY_KINDS is indexed by the variant's alternative, so its order must match that of the
        // store's Value type.
        problem = "a " + std::string(ENTRY_KINDS[entry->index()]) + " entry";
    } else if constexpr (std::is_same_v<Stored, T>) {
        loaded = *stored;
    } else {
        loaded = Parse<T>(*stored);
        if (!loaded) problem = "\"" + *stored + "\", which is not a " + std::string(ToString(type));
    }
    // A date-time is kept as its text, which must name a date-time as a number's text must parse.
    if constexpr (std::is_same_v<T, std::string>)
        if (loaded && type == FieldType::DateTime && !IsDateTime(*loaded)) {
            problem = "\"" + *loaded + "\", which is not a DateTime";
            loaded.reset();
        }
    // Runs on the converted value. A stored Volume of 1.5 is dropped here, and the warning names
    // 1.5 as out of range.
    if (loaded && !InCallerRange(key, *loaded)) {
        problem = TextOf(*loaded) + ", which is out of range";
        loaded.reset();
    }
    // Only memory falls back to the default; the refused entry stays in the store until a setter
    // or Save overwrites it.
    if (!loaded) {
        engine::Log::Warning("[PrefsSettings]: " + name + " holds " + problem + "; the default is used");
        return;
    }
    setting.value = std::move(*loaded);
    engine::Log::Info(name + "\t" + TextOf(setting.value));
}

// Fills the default and the current value alike, so the record is usable before Load. The returned
// position goes into SettingInfo and stays valid because records are only appended.
template <class T>
std::int32_t Add(std::vector<GenericSetting<T>>& array, T defaultValue) {
    array.push_back({defaultValue, defaultValue});
    return static_cast<std::int32_t>(array.size() - 1);
}

// The attribute tells the compiler that control stops here, so callers can go on without a return,
// as where the twin year is dereferenced right after its check.
[[noreturn]] void NotADateTime(std::string_view text) {
    throw std::invalid_argument("not a date-time (YYYY-MM-DD HH:MM:SS): \"" + std::string(text) + "\"");
}

}  // namespace

std::string_view ToString(Key key) { return KEY_NAMES[Position(key)]; }

// Unlike the Key overload this one does not throw for an unknown value, which suits its use inside
// error messages.
std::string_view ToString(FieldType type) {
    auto position = static_cast<std::size_t>(type);
    return position < FIELD_TYPE_NAMES.size() ? FIELD_TYPE_NAMES[position] : "unknown type";
}

SettingsTypeError::SettingsTypeError() : std::logic_error(std::string(PrefsSettings::INCORRECT_TYPE_ERROR_MESSAGE)) {}

const std::string& PrefsSettings::EntryName(Key key) {
    // Built on the first call and kept until the program ends, so callers may hold the returned
    // reference and later calls build no strings.
    static const std::array<std::string, KEY_COUNT> names = [] {
        std::array<std::string, KEY_COUNT> built;
        for (std::size_t i = 0; i < KEY_COUNT; ++i) built[i] = std::string(PREFS_PREFIX) + std::string(KEY_NAMES[i]);
        return built;
    }();
    return names[Position(key)];
}

// Entry i of the list must describe key i. The loop proves that order entry by entry, which lets
// every later lookup go by position.
std::unique_ptr<PrefsSettings> PrefsSettings::FromContent(const engine::ContentNode& content) {
    auto asset = std::make_unique<PrefsSettings>();
    SettingsContainer& settings = asset->settings;
    std::vector<engine::ContentNode> items = content.Items("settings");
    for (std::size_t i = 0; i < items.size(); ++i) {
        const engine::ContentNode& item = items[i];
        // Must come before KEY_NAMES[i] is read, as i would be past its end; the code relies on
        // Fail throwing.
        if (i >= KEY_COUNT) item.Fail("is one entry too many: every key is listed exactly once");
        // An unexpected member is refused, so a misspelt field name is reported under the name
        // that was written.
        for (const std::string& member : item.Keys())
            if (member != "key" && member != "type" && member != "default")
                item.Fail(member, "is not a field of a setting (key, type, default)");

        std::string name = item.Get<std::string>("key");
        // Catches duplicates as well: a second "Volume" at entry 2 is reported as out of order,
        // with "CurrentLevelID" expected there.
        if (name != KEY_NAMES[i]) {
            bool known = std::find(KEY_NAMES.begin(), KEY_NAMES.end(), name) != KEY_NAMES.end();
            item.Fail("key", known ? "\"" + name + "\" is out of order: entry " + std::to_string(i) + " must be \"" +
                                         std::string(KEY_NAMES[i]) + "\""
                                   : "unknown key \"" + name + "\"");
        }
        std::string typeName = item.Get<std::string>("type");
        auto typeIt = std::find(FIELD_TYPE_NAMES.begin(), FIELD_TYPE_NAMES.end(), typeName);
        if (typeIt == FIELD_TYPE_NAMES.end())
            item.Fail("type", "unknown type \"" + typeName + "\" (Bool, Float, Int, Long, String, DateTime, Double)");
        auto type = static_cast<FieldType>(typeIt - FIELD_TYPE_NAMES.begin());
        // With this check the getter the game uses for a fixed key cannot meet a different type.
        // The two keys without a caller type skip it.
        if (CALLER_TYPES[i] && *CALLER_TYPES[i] != type)
            item.Fail("type", "must be " + std::string(ToString(*CALLER_TYPES[i])) + ": the game reads " + name +
                                  " as that type");

        engine::ContentNode value = item.Child("default");
        SettingInfo& info = settings.settingInfos[i];
        info.key = static_cast<Key>(i);
        info.fieldType = type;
        switch (type) {
            case FieldType::Bool: info.index = Add(settings.boolSettings, value.As<bool>()); break;
            case FieldType::Float: {
                double number = value.As<double>();
                // The negated form also refuses a NaN, for which every comparison is false. A
                // number such as 1e39 must stop here because converting it to float would be
                // undefined.
                if (!(std::abs(number) <= std::numeric_limits<float>::max())) value.Fail("is out of the float range");
                info.index = Add(settings.floatSettings, static_cast<float>(number));
                break;
            }
            case FieldType::Int: info.index = Add(settings.intSettings, value.As<int>()); break;
            case FieldType::Long:
                info.index = Add(settings.longSettings, static_cast<std::int64_t>(value.As<long long>()));
                break;
            case FieldType::String: info.index = Add(settings.stringSettings, value.As<std::string>()); break;
            case FieldType::DateTime: {
                std::string text = value.As<std::string>();
                // The parse serves only as a check; the record keeps the text exactly as written.
                try {
                    DateTimeFromText(text);
                } catch (const std::invalid_argument&) {
                    value.Fail("must be a local date-time \"YYYY-MM-DD HH:MM:SS\"");
                }
                info.index = Add(settings.dateTimeSettings, text);
                break;
            }
            case FieldType::Double: info.index = Add(settings.doubleSettings, value.As<double>()); break;
        }
    }
    // The entries present are known to be in order, so their count is the position of the first
    // missing key: 8 entries mean that LastKeyPickedLevelID is absent.
    if (items.size() < KEY_COUNT)
        content.Fail("settings", "key \"" + std::string(KEY_NAMES[items.size()]) + "\" is missing");
    return asset;
}

void PrefsSettings::Init() {
    // The pointer must be set before Load, which finds its settings through Active().
    prefsSettings = this;
    Load();
}

void PrefsSettings::Load() {
    SettingsContainer& settings = Active().settings;
    // Each key is loaded on its own, so a refused entry costs only that key its stored value.
    for (std::size_t i = 0; i < KEY_COUNT; ++i) {
        const SettingInfo& info = settings.settingInfos[i];
        auto key = static_cast<Key>(i);
        auto index = static_cast<std::size_t>(info.index);
        switch (info.fieldType) {
            case FieldType::Bool: LoadSetting(settings.boolSettings.at(index), key, info.fieldType); break;
            case FieldType::Float: LoadSetting(settings.floatSettings.at(index), key, info.fieldType); break;
            case FieldType::Int: LoadSetting(settings.intSettings.at(index), key, info.fieldType); break;
            case FieldType::Long: LoadSetting(settings.longSettings.at(index), key, info.fieldType); break;
            case FieldType::String: LoadSetting(settings.stringSettings.at(index), key, info.fieldType); break;
            case FieldType::DateTime: LoadSetting(settings.dateTimeSettings.at(index), key, info.fieldType); break;
            case FieldType::Double: LoadSetting(settings.doubleSettings.at(index), key, info.fieldType); break;
            default: break;  // not a type we know: the key is left as it is
        }
    }
}

void PrefsSettings::Save() {
    SettingsContainer& settings = Active().settings;
    // Goes through the setters, so each value is written in the kind that Load expects. Keys that
    // had only a default are written too, and a refused entry is replaced by the value in use.
    for (std::size_t i = 0; i < KEY_COUNT; ++i) {
        const SettingInfo& info = settings.settingInfos[i];
        auto key = static_cast<Key>(i);
        auto index = static_cast<std::size_t>(info.index);
        switch (info.fieldType) {
            case FieldType::Bool: SetBool(key, settings.boolSettings.at(index).value); break;
            case FieldType::Float: SetFloat(key, settings.floatSettings.at(index).value); break;
            case FieldType::Int: SetInt(key, settings.intSettings.at(index).value); break;
            case FieldType::Long: SetLong(key, settings.longSettings.at(index).value); break;
            // The setter takes its string by value, so it works on a copy and can move it back
            // into this same record.
            case FieldType::String: SetString(key, settings.stringSettings.at(index).value); break;
            case FieldType::DateTime: SetDateTime(key, settings.dateTimeSettings.at(index).value); break;
            case FieldType::Double: SetDouble(key, settings.doubleSettings.at(index).value); break;
            default: break;
        }
    }
}

// Returns a copy, so a caller cannot change the active asset through it.
SettingInfo PrefsSettings::GetSettingInfo(Key key) { return Active().settings.settingInfos[Position(key)]; }

void PrefsSettings::SetBool(Key key, bool value) {
    auto& setting = Setting<FieldType::Bool>(key);
    // The store comes before memory here and in the other setters: if the store throws, the value
    // in memory is still the old one.
    engine::Prefs::SetString(EntryName(key), TextOf(value));
    setting.value = value;
}

void PrefsSettings::SetFloat(Key key, float value) {
    auto& setting = Setting<FieldType::Float>(key);
    engine::Prefs::SetFloat(EntryName(key), value);
    setting.value = value;
}

void PrefsSettings::SetInt(Key key, std::int32_t value) {
    auto& setting = Setting<FieldType::Int>(key);
    engine::Prefs::SetInt(EntryName(key), value);
    setting.value = value;
}

void PrefsSettings::SetLong(Key key, std::int64_t value) {
    auto& setting = Setting<FieldType::Long>(key);
    // Written as text because LoadSetting reads a 64-bit integer back from text.
    engine::Prefs::SetString(EntryName(key), TextOf(value));
    setting.value = value;
}

void PrefsSettings::SetString(Key key, std::string value) {
    auto& setting = Setting<FieldType::String>(key);
    engine::Prefs::SetString(EntryName(key), value);
    // The move has to come last, since the store call above still needs the string.
    setting.value = std::move(value);
}

void PrefsSettings::SetDateTime(Key key, DateTime value) {
    Setting<FieldType::DateTime>(key);  // the type check comes before anything else
    // The text form holds whole seconds, so any fraction of a second is lost here.
    SetDateTime(key, DateTimeToText(value));
}

void PrefsSettings::SetDateTime(Key key, std::string value) {
    auto& setting = Setting<FieldType::DateTime>(key);
    engine::Prefs::SetString(EntryName(key), value);
    setting.value = std::move(value);
}

void PrefsSettings::SetDouble(Key key, double value) {
    auto& setting = Setting<FieldType::Double>(key);
    // Text in shortest round-trip form keeps the full double, which a float entry would not.
    engine::Prefs::SetString(EntryName(key), TextOf(value));
    setting.value = value;
}

bool PrefsSettings::GetBool(Key key) { return Setting<FieldType::Bool>(key).value; }
float PrefsSettings::GetFloat(Key key) { return Setting<FieldType::Float>(key).value; }
std::int32_t PrefsSettings::GetInt(Key key) { return Setting<FieldType::Int>(key).value; }
std::int64_t PrefsSettings::GetLong(Key key) { return Setting<FieldType::Long>(key).value; }
std::string PrefsSettings::GetString(Key key) { return Setting<FieldType::String>(key).value; }
// The text carries no time zone and is parsed at each call, so the result follows the local zone
// in force at that moment.
DateTime PrefsSettings::GetDateTime(Key key) { return DateTimeFromText(Setting<FieldType::DateTime>(key).value); }
double PrefsSettings::GetDouble(Key key) { return Setting<FieldType::Double>(key).value; }

// Asks the store, not memory: a setting running on its default gives false until something writes
// it.
bool PrefsSettings::HasKey(Key key) { return engine::Prefs::HasKey(EntryName(key)); }
void PrefsSettings::RemoveKey(Key key) { engine::Prefs::DeleteKey(EntryName(key)); }

namespace {

// Days from 1970-01-01 to 1 January of `year` (proleptic Gregorian calendar).
std::int64_t DaysToNewYear(int year) {
    using namespace std::chrono;
    // Years before 1970 give negative counts: 1971 gives 365 and 1969 gives -365.
    return sys_days{std::chrono::year{year} / January / 1}.time_since_epoch().count();
}

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// `year` inside `years`; else the year nearest the side it lies beyond with the same calendar, so the
// same dates and weekdays (none when the window has no such year).
std::optional<int> CalendarTwin(int year, date_time_detail::LocalYears years) {
    // A year inside the window is its own twin, which makes the later shift zero.
    if (year >= years.first && year <= years.last) return year;
    auto isLeap = [](int y) { return std::chrono::year(y).is_leap(); };
    auto firstWeekday = [](int y) {
        return std::chrono::weekday(std::chrono::sys_days(std::chrono::days(DaysToNewYear(y))));
    };
    // Starts at the window's edge nearest to the year and walks inwards. With a window of 1902 to
    // 2037, the year 2040 (leap, starting on a Sunday) gets 2012.
    const int step = year > years.last ? -1 : 1;
    for (int twin = step < 0 ? years.last : years.first; twin >= years.first && twin <= years.last; twin += step) {
        if (isLeap(twin) == isLeap(year) && firstWeekday(twin) == firstWeekday(year)) return twin;
    }
    // A narrow window may lack the needed calendar; both callers then treat the date as out of
    // range.
    return std::nullopt;
}

// What a time_t holds: the whole of the clock's range at 64 bits.
constexpr date_time_detail::LocalYears TIME_T_YEARS =
    sizeof(std::time_t) >= 8
        ? date_time_detail::LocalYears{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}
        : date_time_detail::LocalYears{1902, 2037};

}  // namespace

std::string date_time_detail::DateTimeToText(DateTime value, LocalYears years) {
    // Floor rather than truncation, so half a second before 1970 counts as second -1, in line with
    // the floored day below.
    const std::int64_t seconds = std::chrono::floor<std::chrono::seconds>(value).time_since_epoch().count();
    // This is the year in UTC; the local year can differ by one around New Year.
    const int year = static_cast<int>(std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(value)).year());
    const std::optional<int> twin = CalendarTwin(year, years);
    if (!twin) throw std::invalid_argument("date-time out of range");
    // Whole days between the two New Years, in seconds. From 2040 to its twin 2012 that is 10227
    // days, or 883612800 seconds, and month, day and time of day stay the same.
    const std::int64_t shift = (DaysToNewYear(year) - DaysToNewYear(*twin)) * SECONDS_PER_DAY;
    const auto inTwin = static_cast<std::time_t>(seconds - shift);
    std::tm local{};
    if (!localtime_r(&inTwin, &local)) throw std::invalid_argument("date-time out of range");
    // Adds the difference instead of assigning the year, so a local date across New Year stays
    // right: 2040-12-31 late in UTC may be 2013-01-01 locally in the twin, and 28 more years give
    // 2041.
    local.tm_year += year - *twin;
    char text[64];
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, length);
}

DateTime date_time_detail::DateTimeFromText(std::string_view text, LocalYears years) {
    // A "d" stands for one digit and every other character must match itself. The fixed length
    // rules out extra spaces and one-digit months.
    constexpr std::string_view SHAPE = "dddd-dd-dd dd:dd:dd";
    if (text.size() != SHAPE.size()) NotADateTime(text);
    for (std::size_t i = 0; i < SHAPE.size(); ++i) {
        bool fits = SHAPE[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == SHAPE[i];
        if (!fits) NotADateTime(text);
    }
    // Needs no error handling, as the loop above has proved that these places hold digits. For
    // "2024-03-09 10:20:30", number(5, 2) gives 3.
    auto number = [text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    // Rejects what mktime would quietly carry over, such as month 13 or second 60. The length of
    // the particular month is checked after mktime.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) NotADateTime(text);
    // The twin is a leap year exactly when the year is, so 2040-02-29 is accepted through
    // 2012-02-29.
    const std::optional<int> twin = CalendarTwin(year, years);
    if (!twin) NotADateTime(text);
    std::tm local{};
    local.tm_year = *twin - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;  // let the time zone say whether summer time applies
    local.tm_wday = -1;   // mktime fills it in only when it succeeds
    const std::time_t inTwin = std::mktime(&local);
    // The result -1 is also the valid moment one second before 1970 began in UTC, so it counts as
    // failure only when the weekday was left untouched.
    if (inTwin == static_cast<std::time_t>(-1) && local.tm_wday == -1) NotADateTime(text);
    // mktime rolls a day past the month's end into the next month: such a text is no date.
    if (local.tm_mday != day || local.tm_mon != month - 1) NotADateTime(text);
    // Undoes the move to the twin year. The sum is taken in 64 bits because the real moment may
    // lie beyond what a 32-bit time_t holds.
    const std::int64_t seconds =
        static_cast<std::int64_t>(inTwin) + (DaysToNewYear(year) - DaysToNewYear(*twin)) * SECONDS_PER_DAY;
    // Nor is a date a clock of nanoseconds cannot hold (from 1678 to 2261), whatever the library's clock
    // counts, so that every build takes the same dates.
    constexpr auto CLOCK_SECONDS =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::nanoseconds::max()).count();
    // The bound is about 9.2 billion seconds on either side of 1970. Checking it first keeps the
    // conversion below from overflowing a clock that counts nanoseconds.
    if (seconds >= CLOCK_SECONDS || seconds <= -CLOCK_SECONDS) NotADateTime(text);
    return DateTime(std::chrono::duration_cast<DateTime::duration>(std::chrono::seconds(seconds)));
}

// With a 64-bit time_t the window covers every int year, so no twin is searched for and the shift
// is zero.
std::string DateTimeToText(DateTime value) { return date_time_detail::DateTimeToText(value, TIME_T_YEARS); }
DateTime DateTimeFromText(std::string_view text) { return date_time_detail::DateTimeFromText(text, TIME_T_YEARS); }

}  // namespace Velnora
