/*
 * Holds the number conversions built on printf and strtod to the results of std::to_chars and
 * std::from_chars. ExpectSameText writes a value both ways and passes the text on to
 * ExpectSameReading, which reads it both ways and compares error, length and value. Fixed tables
 * pin down known texts, and a sweep over bit patterns and powers of two covers the rest of the
 * range. The public NumberToText and TextToNumber are checked against literal results as well.
 */
#include "engine/base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "test_support.h"

namespace {

using engine::BitCast;
using engine::number_text_detail::PrintfNumberToText;
using engine::number_text_detail::StrtodTextToNumber;

// Evaluated while compiling, so BitCast has to stay usable in constant expressions.
static_assert(BitCast<std::uint32_t>(1.0f) == 0x3f800000u);
static_assert(BitCast<double>(std::uint64_t{0x8000000000000000}) == 0.0);  // -0 equals 0

// The unsigned integer as wide as T, for float and double.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// The same value, every NaN with the same sign counting as one.
template <class T>
bool SameValue(T a, T b) {
    // The sign has to match because it is written: "nan" and "-nan" are different texts. The other
    // bits of a NaN may differ.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    // Compares bits, since == would take -0 and 0 for the same value.
    return BitCast<Bits<T>>(a) == BitCast<Bits<T>>(b);
}

template <class T>
std::string LibraryText(T value) {
    char text[64];
    // to_chars writes no terminating zero, so the string is cut at the pointer it returns. The
    // longest shortest form of a double has 24 characters, well within the buffer.
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Both readers on one text: the same error, length and value (a value left as it was included).
template <class T>
void ExpectSameReading(std::string_view text) {
    // Both start from 42, so a reader that changes the value on a failed read is noticed.
    T library = T(42), portable = T(42);
    auto expected = std::from_chars(text.data(), text.data() + text.size(), library);
    auto actual = StrtodTextToNumber(text.data(), text.data() + text.size(), portable);
    EXPECT_EQ(actual.ec, expected.ec) << '"' << text << '"' << " as " << sizeof(T) * 8 << "-bit";
    // How far each reader got, as a count of characters from the start.
    EXPECT_EQ(actual.ptr - text.data(), expected.ptr - text.data()) << '"' << text << '"';
    EXPECT_TRUE(SameValue(portable, library)) << '"' << text << "\": " << portable << " vs " << library;
}

// A value's text from both writers, and both readers on that text.
template <class T>
void ExpectSameText(T value) {
    std::string expected = LibraryText(value);
    // A mismatch leaves this helper before the reading check, but the caller goes on with its next
    // value. The bits are printed because two values can look alike in decimal.
    ASSERT_EQ(PrintfNumberToText(value), expected) << "bits " << std::hex << BitCast<Bits<T>>(value);
    ExpectSameReading<T>(expected);
}

TEST(NumberText, WritesTheShortestFormThatReadsBack) {
    struct Case {
        double value;
        const char* text;
    };
    // The shorter form wins and plain wins a tie: 100000 has six characters against five in 1e+05,
    // while 0.001 and 1e-03 both have five.
    const Case doubles[] = {
        {0.1, "0.1"},
        {1e-7, "1e-07"},
        {100000000.0, "1e+08"},
        {100000.0, "1e+05"},
        {120000.0, "120000"},  // as short as 1.2e+05 plus one: plain wins a tie or less
        {123456.0, "123456"},
        {0.0001, "1e-04"},
        {0.001, "0.001"},
        {-0.0, "-0"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {1.2345678901234567e+20, "123456789012345667584"},  // a whole number is written exactly
        {1e+23, "1e+23"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "-nan"},
    };
    for (const Case& c : doubles) {
        EXPECT_EQ(engine::NumberToText(c.value), c.text);
        ExpectSameText(c.value);
    }
    // Shortest is judged for float, so 0.1f is "0.1" and not the longer decimal its value has as a
    // double. 1234567823360 ties with 1.2345678e+12 at 13 characters and stays plain.
    const std::pair<float, const char*> floats[] = {
        {0.1f, "0.1"},
        {1e-7f, "1e-07"},
        {100000000.0f, "1e+08"},
        {16777216.0f, "16777216"},
        {1.2345678e12f, "1234567823360"},
        {-0.0f, "-0"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-std::numeric_limits<float>::quiet_NaN(), "-nan"},
    };
    for (auto [value, text] : floats) {
        EXPECT_EQ(engine::NumberToText(value), text);
        ExpectSameText(value);
    }
    // One beyond 2^53 in size, which a double can't hold, so integers must not be converted by way
    // of one.
    EXPECT_EQ(engine::NumberToText(std::int64_t{-9007199254740993}), "-9007199254740993");
}

// Random bit patterns, and the values next to each power of two, where the gap below a value is half
// the gap above it and the nearest shorter decimal may not read back while a farther one does.
template <class T>
void ExpectSameTextAcrossTheRange() {
    using U = Bits<T>;
    // A fixed seed, so a value that fails comes up again in the next run.
    std::mt19937_64 random(20240601);
    for (int i = 0; i < 20000; ++i) {
        // Random bits reach every exponent alike, tiny and huge. For float the cast keeps the low
        // 32 bits.
        T value = BitCast<T>(static_cast<U>(random()));
        if (!std::isnan(value)) ExpectSameText(value);
    }
    // Doubles from the smallest denormal until the value overflows to infinity, which ends the
    // loop.
    for (T power = std::numeric_limits<T>::denorm_min(); std::isfinite(power); power *= 2) {
        ExpectSameText(power);
        // Below the smallest denormal this is zero.
        ExpectSameText(std::nextafter(power, T(0)));
        ExpectSameText(std::nextafter(power, std::numeric_limits<T>::infinity()));
    }
    // Whole numbers around where plain and scientific forms are about as long.
    for (T value = 1; std::isfinite(value) && value < T(1e30); value *= T(7.3)) ExpectSameText(std::round(value));
}

TEST(NumberText, PrintfFormMatchesTheLibraryAcrossTheRange) {
    ExpectSameTextAcrossTheRange<float>();
    ExpectSameTextAcrossTheRange<double>();
}

TEST(NumberText, StrtodFormReadsWhatTheLibraryReads) {
    // Many of these are texts on which plain strtod differs from from_chars: it skips a leading
    // space, accepts "+1" and reads "0x1p3" as 8, where from_chars stops after the 0. Others lie
    // at the edge of a type: 3.4028235e38 rounds to the largest float, 3.4028236e38 is out of
    // range for float but an ordinary double.
    const char* texts[] = {"",
                           "-",
                           "+1",
                           " 1",
                           "1 ",
                           "0x1p3",
                           "1e",
                           "1e+",
                           "1E5",
                           "1e-5x",
                           ".5",
                           "5.",
                           ".",
                           "-.e1",
                           "00012",
                           "-0",
                           "1,5",
                           "12abc",
                           "inf",
                           "-Infinity",
                           "infinit",
                           "INFx",
                           "nan",
                           "NaN(abc_1)",
                           "nan(ab",
                           "nan()",
                           "-nan",
                           "1e-400",
                           "1e400",
                           "-1e400",
                           "0e99999",
                           "1e99999999999999999999",
                           "1e-50",
                           "3.4028235e38",
                           "3.4028236e38",
                           "1e-45",
                           "1e-46",
                           "7e-46",
                           "2.4703282292062328e-324",
                           "2.4703282292062327e-324",
                           "1e-310",
                           "0.1000000000000000055511151231257827021181583404541015625",
                           "9007199254740993",
                           "1.00000000000000000000000000000000000000000000000000000000000001",
                           "0.000000000000000000000000000001e30"};
    for (const char* text : texts) {
        ExpectSameReading<float>(text);
        ExpectSameReading<double>(text);
    }
}

TEST(NumberText, ReadsOnlyItsRangeOfText) {
    // A reader stops where the given range ends, not at a terminating zero.
    const char text[] = "12.5e3";
    double value = 0;
    // The range covers "12.5"; reading on to the terminating zero would give 12500.
    auto result = StrtodTextToNumber(text, text + 4, value);
    EXPECT_EQ(result.ptr, text + 4);
    EXPECT_EQ(value, 12.5);
    result = engine::TextToNumber(text, text + 6, value);
    EXPECT_EQ(result.ptr, text + 6);
    EXPECT_EQ(value, 12500.0);
}

}  // namespace
