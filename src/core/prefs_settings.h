#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include "core/data_asset.h"

namespace engine {
class ContentNode;
}

namespace Velnora {

// Every persistent value of the game. The member name is part of the stored entry's name
// ("settings_" + name), which the cloud save reads directly: never rename a member.
enum class Key : std::int32_t {
    Vibration = 0,
    Volume = 1,
    CurrentLevelID = 2,
    ActualLevelID = 3,
    CarSkinID = 4,
    EnvironmentSkinID = 5,
    CoinsCountID = 6,
    KeysCountID = 7,
    LastKeyPickedLevelID = 8,
};
inline constexpr int KEY_COUNT = 9;

enum class FieldType : std::int32_t { Bool = 0, Float = 1, Int = 2, Long = 3, String = 4, DateTime = 5, Double = 6 };
inline constexpr int FIELD_TYPE_COUNT = 7;

// The member names, as they appear in stored entries, content and logs.
std::string_view ToString(Key key);
std::string_view ToString(FieldType type);

struct SettingInfo {
    Key key = Key::Vibration;  // informational: lookups go by position
    FieldType fieldType = FieldType::Bool;
    std::int32_t index = 0;  // position of the key's value in the array of its type
};

template <class T>
struct GenericSetting {
    T defaultValue{};
    T value{};
};
using BoolSetting = GenericSetting<bool>;
using FloatSetting = GenericSetting<float>;
using IntSetting = GenericSetting<std::int32_t>;
using LongSetting = GenericSetting<std::int64_t>;
using StringSetting = GenericSetting<std::string>;
using DateTimeSetting = GenericSetting<std::string>;  // a date-time is held as its text form
using DoubleSetting = GenericSetting<double>;

struct SettingsContainer {
    std::array<SettingInfo, KEY_COUNT> settingInfos{};  // element i describes the key of value i
    std::vector<BoolSetting> boolSettings;
    std::vector<FloatSetting> floatSettings;
    std::vector<IntSetting> intSettings;
    std::vector<LongSetting> longSettings;
    std::vector<StringSetting> stringSettings;
    std::vector<DateTimeSetting> dateTimeSettings;
    std::vector<DoubleSetting> doubleSettings;
};

// A setting read or written as a type other than its own.
class SettingsTypeError : public std::logic_error {
public:
    SettingsTypeError();
};

using DateTime = std::chrono::system_clock::time_point;

// The typed persistent values. The asset comes from content/settings.json; Init makes it the
// active instance and loads every value from the stored preferences. From then on reads come from
// memory and every write goes to memory and to the stored preferences at once.
class PrefsSettings : public DataAsset {
public:
    static constexpr std::string_view PREFS_PREFIX = "settings_";
    static constexpr std::string_view INCORRECT_TYPE_ERROR_MESSAGE = "Incorrect settings type";

    SettingsContainer settings;

    // Builds the asset from its content: {"settings": [{"key", "type", "default"}, ...]} with one
    // entry per key in key order. Throws engine::ContentError naming the file and the field.
    static std::unique_ptr<PrefsSettings> FromContent(const engine::ContentNode& content);

    // Makes this asset the active instance (it must outlive its use) and loads it.
    void Init();

    static void Load();
    static void Save();

    static SettingInfo GetSettingInfo(Key key);

    static void SetBool(Key key, bool value);
    static void SetFloat(Key key, float value);
    static void SetInt(Key key, std::int32_t value);
    static void SetLong(Key key, std::int64_t value);
    static void SetString(Key key, std::string value);
    static void SetDateTime(Key key, DateTime value);
    static void SetDateTime(Key key, std::string value);
    static void SetDouble(Key key, double value);

    static bool GetBool(Key key);
    static float GetFloat(Key key);
    static std::int32_t GetInt(Key key);
    static std::int64_t GetLong(Key key);
    static std::string GetString(Key key);
    static DateTime GetDateTime(Key key);  // throws std::invalid_argument when the text is no date-time
    static double GetDouble(Key key);

    // Whether the stored preferences hold the key's entry.
    static bool HasKey(Key key);
    // Deletes the stored entry; the value in memory stays until the next Load.
    static void RemoveKey(Key key);

    // The stored entry's name: "settings_" + the member name.
    static const std::string& EntryName(Key key);
};

// The text form of a date-time, "YYYY-MM-DD HH:MM:SS" in local time, and back (to the second).
std::string DateTimeToText(DateTime value);
DateTime DateTimeFromText(std::string_view text);  // throws std::invalid_argument

namespace date_time_detail {
// The years the C library's local time can name (a 32-bit time_t ends in January 2038). A date outside
// them takes its zone's offset from a year inside with the same calendar (leap year, weekday of 1
// January): the zone's rules of the nearest such years.
struct LocalYears {
    int first;
    int last;
};
std::string DateTimeToText(DateTime value, LocalYears years);
DateTime DateTimeFromText(std::string_view text, LocalYears years);
}  // namespace date_time_detail

}  // namespace Velnora
