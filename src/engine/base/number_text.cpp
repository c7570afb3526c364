#include "engine/base/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace number_text_detail {
namespace {

template <class T>
T ReadBack(const char* text) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// A positive decimal: digits d1 d2 ... dn (d1 not 0) and the exponent of d1, d1.d2...dn x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// `value` rounded to `precision` significant digits (printf rounds exactly).
Decimal Rounded(double value, int precision) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", precision - 1, value);
    Decimal decimal;
    const char* at = text;
    for (; *at != 'e'; ++at)
        if (*at != '.') decimal.digits += *at;
    decimal.exponent = std::atoi(at + 1);
    return decimal;
}

// The decimal one unit of its last digit up or down; no digits when that reaches zero.
Decimal Step(Decimal decimal, int delta) {
    std::string& digits = decimal.digits;
    std::size_t at = digits.size();
    while (at-- > 0) {
        char& digit = digits[at];
        if (delta > 0 ? digit != '9' : digit != '0') {
            digit = static_cast<char>(digit + delta);
            break;
        }
        digit = delta > 0 ? '0' : '9';
    }
    if (at == std::string::npos) {  // 99..9 up to 100..0
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++decimal.exponent;
    } else if (digits[0] == '0') {  // 100..0 down to 099..9
        digits.erase(digits.begin());
        --decimal.exponent;
        if (digits.find_first_not_of('0') == std::string::npos) digits.clear();
    }
    return decimal;
}

template <class T>
bool ReadsBackAs(const Decimal& decimal, T value) {
    if (decimal.digits.empty()) return false;
    std::string text =
        decimal.digits.substr(0, 1) + "." + decimal.digits.substr(1) + "e" + std::to_string(decimal.exponent);
    return ReadBack<T>(text.c_str()) == value;
}

// The fewest digits that read back as `value` (finite, above 0); among those, the closest to it. The
// value rounded to p digits is the closest p-digit decimal; where it falls just outside the values that
// read back (next to a power of two, where the gap below is half the gap above), a neighbour may not.
template <class T>
Decimal Shortest(T value) {
    constexpr int MAX_DIGITS = std::numeric_limits<T>::max_digits10;
    for (int precision = 1; precision < MAX_DIGITS; ++precision) {
        Decimal nearest = Rounded(value, precision);
        if (ReadsBackAs(nearest, value)) return nearest;
        for (int delta : {1, -1}) {
            Decimal neighbour = Step(nearest, delta);
            if (ReadsBackAs(neighbour, value)) return neighbour;
        }
    }
    return Rounded(value, MAX_DIGITS);  // always reads back
}

template <class T>
std::string Format(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    std::string text = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return text + "inf";
    if (value == 0) return text + "0";
    T magnitude = std::fabs(value);
    Decimal decimal = Shortest(magnitude);
    std::string& digits = decimal.digits;
    digits.erase(digits.find_last_not_of('0') + 1);
    const int count = static_cast<int>(digits.size());
    const int exponent = decimal.exponent;

    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    std::string scientific = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "") + exponentText;
    // Plain decimal when it is no longer than the scientific form, as std::to_chars chooses.
    int fixedLength = exponent >= count - 1 ? exponent + 1 : exponent >= 0 ? count + 1 : count + 1 - exponent;
    if (fixedLength > static_cast<int>(scientific.size())) return text + scientific;
    if (exponent >= count - 1) {
        // A whole number: all whole numbers of this length are as short, so the exact value it is.
        char whole[32];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        return text + whole;
    }
    if (exponent >= 0) return text + digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
    return text + "0." + std::string(-exponent - 1, '0') + digits;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Whether [at, last) starts with `word`, in any case.
bool StartsWithWord(const char* at, const char* last, std::string_view word) {
    if (last - at < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (char letter : word)
        if ((*at++ | 0x20) != letter) return false;
    return true;
}

template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
    const char* at = first;
    const bool negative = at != last && *at == '-';
    if (negative) ++at;
    if (StartsWithWord(at, last, "inf")) {
        at += StartsWithWord(at, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {at, std::errc()};
    }
    if (StartsWithWord(at, last, "nan")) {
        at += 3;
        if (at != last && *at == '(') {
            const char* close = at + 1;
            while (close != last && (IsDigit(*close) || IsLetter(*close) || *close == '_')) ++close;
            if (close != last && *close == ')') at = close + 1;
        }
        value = negative ? -std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::quiet_NaN();
        return {at, std::errc()};
    }
    bool anyDigit = false, nonZero = false;
    auto digits = [&] {
        for (; at != last && IsDigit(*at); ++at) {
            anyDigit = true;
            nonZero = nonZero || *at != '0';
        }
    };
    digits();
    if (at != last && *at == '.') {
        ++at;
        digits();
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    // An exponent counts only when it has digits: "1e" and "1e+" are 1 followed by other text.
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent != last && IsDigit(*exponent)) {
            at = exponent;
            while (at != last && IsDigit(*at)) ++at;
        }
    }
    const std::string text(first, at);
    T parsed = ReadBack<T>(text.c_str());
    // Past the largest value, or so small it becomes zero although a digit is not.
    if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {at, std::errc::result_out_of_range};
    value = parsed;
    return {at, std::errc()};
}

}  // namespace

std::string PrintfNumberToText(float value) { return Format(value); }
std::string PrintfNumberToText(double value) { return Format(value); }
std::from_chars_result StrtodTextToNumber(const char* first, const char* last, float& value) {
    return Parse(first, last, value);
}
std::from_chars_result StrtodTextToNumber(const char* first, const char* last, double& value) {
    return Parse(first, last, value);
}

}  // namespace number_text_detail

#if defined(__cpp_lib_to_chars)  // the library has floating-point to_chars and from_chars

namespace {
template <class T>
std::string LibraryText(T value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}
}  // namespace

std::string NumberToText(float value) { return LibraryText(value); }
std::string NumberToText(double value) { return LibraryText(value); }
std::from_chars_result TextToNumber(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result TextToNumber(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

#else

std::string NumberToText(float value) { return number_text_detail::PrintfNumberToText(value); }
std::string NumberToText(double value) { return number_text_detail::PrintfNumberToText(value); }
std::from_chars_result TextToNumber(const char* first, const char* last, float& value) {
    return number_text_detail::StrtodTextToNumber(first, last, value);
}
std::from_chars_result TextToNumber(const char* first, const char* last, double& value) {
    return number_text_detail::StrtodTextToNumber(first, last, value);
}

#endif

}  // namespace engine
