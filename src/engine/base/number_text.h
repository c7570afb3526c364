#pragma once
// Numbers as text and bits as numbers, the same on every standard library the game is built with.
// Stored files, cloud records and dumps written by one build are read and compared by another, so a
// float or double must print to the same bytes and parse to the same value everywhere.
#include <charconv>
#include <string>
#include <type_traits>

namespace engine {

// Shortest text that reads back as the same value, as std::to_chars writes it: plain decimal or
// scientific, whichever is shorter ("0.1", "1e+08", "123456", "-0", "inf", "-nan").
std::string NumberToText(float value);
std::string NumberToText(double value);

template <class T>
requires std::is_integral_v<T> std::string NumberToText(T value) {
    char text[24];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Reads a number at the start of [first, last) as std::from_chars does (general format): an optional
// '-', digits with an optional point and exponent, or "inf", "infinity", "nan", "nan(...)" in any case;
// no leading space, '+' or hex. A number out of the type's range is result_out_of_range and leaves
// `value` as it was.
std::from_chars_result TextToNumber(const char* first, const char* last, float& value);
std::from_chars_result TextToNumber(const char* first, const char* last, double& value);

template <class T>
requires std::is_integral_v<T> std::from_chars_result TextToNumber(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

// The object representation of `value` as a To (std::bit_cast, which not every library has yet).
template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& value) noexcept {
    return __builtin_bit_cast(To, value);
}

// The forms built on printf and strtod, which the functions above use where the library has no
// floating-point to_chars / from_chars; callable everywhere so that both can be compared.
namespace number_text_detail {
std::string PrintfNumberToText(float value);
std::string PrintfNumberToText(double value);
std::from_chars_result StrtodTextToNumber(const char* first, const char* last, float& value);
std::from_chars_result StrtodTextToNumber(const char* first, const char* last, double& value);
}  // namespace number_text_detail

}  // namespace engine
