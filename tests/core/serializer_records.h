#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Records of the serializer's tests and of the store record's fuzz target: one with a field of
// every kind the serializer stores, and the nested record it holds.

struct Part {
    static constexpr const char* TYPE_NAME = "Part";
    std::string label = "none";
    std::int32_t count = 7;
    std::vector<std::string> tags;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("label", label);
        v("count", count);
        v("tags", tags);
    }
    bool operator==(const Part&) const = default;
};

// Every kind of field, each initialised differently from the values the tests store.
struct Everything {
    static constexpr const char* TYPE_NAME = "Everything";
    bool flag = false;
    std::int32_t small = 5;
    std::int64_t big = 6;
    float single = 1.5f;
    double precise = 2.25;
    std::string text = "initial";
    std::vector<bool> flags{true};
    std::vector<std::int32_t> smalls{1};
    std::vector<std::int64_t> bigs;
    std::vector<float> singles;
    std::vector<double> precises;
    std::vector<std::string> texts{"x"};
    Part part;
    std::vector<Part> parts;
    template <class Visitor>
    void VisitFields(Visitor& v) {
        v("flag", flag);
        v("small", small);
        v("big", big);
        v("single", single);
        v("precise", precise);
        v("text", text);
        v("flags", flags);
        v("smalls", smalls);
        v("bigs", bigs);
        v("singles", singles);
        v("precises", precises);
        v("texts", texts);
        v("part", part);
        v("parts", parts);
    }
    bool operator==(const Everything&) const = default;
};

inline const std::string SPECIALS = "a & b < c > d \"q\" 'apos' ]]> &amp;";
inline const std::string CONTROLS = [] {
    using namespace std::string_literals;
    return "\t\n\r\x01\x1f\x7f nul:\0:end"s;
}();

// Every field set, to values that test the forms' edges: extreme numbers, markup and control
// characters in the texts, empty and nested lists.
inline Everything Filled() {
    Everything e;
    e.flag = true;
    e.small = std::numeric_limits<std::int32_t>::min();
    e.big = std::numeric_limits<std::int64_t>::max();
    e.single = -std::numeric_limits<float>::max();
    e.precise = std::numeric_limits<double>::denorm_min();
    e.text = SPECIALS;
    e.flags = {false, true, true};
    e.smalls = {std::numeric_limits<std::int32_t>::max(), -1, 0};
    e.bigs = {std::numeric_limits<std::int64_t>::min(), -42};
    e.singles = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::infinity(), 0.1f};
    e.precises = {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::max(), 0.1};
    e.texts = {"", CONTROLS, "  padded  ", "Grüße"};
    e.part = {"", -3, {}};
    e.parts = {{"first", 1, {"a", ""}}, {SPECIALS, 0, {CONTROLS}}};
    return e;
}
