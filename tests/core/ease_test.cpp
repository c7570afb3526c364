#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/ease.h"

using Velnora::Ease;
using Velnora::EaseFunction;

namespace {

// Reference curves, in double precision, written from the usual textbook definitions (the
// easings.net forms) rather than from the design's table, so that a slip in the shipped formula
// does not hide in the reference. Where the design's curve is its own (Elastic, Back, Bounce), the
// reference builds it another way: the out and in-out forms by reflecting and joining the in form,
// and the bounce from its arcs' heights.
constexpr double PI = 3.14159265358979323846;

double Linear(double p) { return p; }
double QuadIn(double p) { return p * p; }
double QuadOut(double p) { return 1.0 - (1.0 - p) * (1.0 - p); }
double QuadInOut(double p) { return p < 0.5 ? 2.0 * p * p : 1.0 - std::pow(-2.0 * p + 2.0, 2) / 2.0; }
double CubicIn(double p) { return p * p * p; }
double CubicOut(double p) { return 1.0 - std::pow(1.0 - p, 3); }
double CubicInOut(double p) { return p < 0.5 ? 4.0 * std::pow(p, 3) : 1.0 - std::pow(-2.0 * p + 2.0, 3) / 2.0; }
double QuartIn(double p) { return std::pow(p, 4); }
double QuartOut(double p) { return 1.0 - std::pow(1.0 - p, 4); }
double QuartInOut(double p) { return p < 0.5 ? 8.0 * std::pow(p, 4) : 1.0 - std::pow(-2.0 * p + 2.0, 4) / 2.0; }
double QuintIn(double p) { return std::pow(p, 5); }
double QuintOut(double p) { return 1.0 - std::pow(1.0 - p, 5); }
double QuintInOut(double p) { return p < 0.5 ? 16.0 * std::pow(p, 5) : 1.0 - std::pow(-2.0 * p + 2.0, 5) / 2.0; }
double SineIn(double p) { return 1.0 - std::cos(p * PI / 2.0); }
double SineOut(double p) { return std::sin(p * PI / 2.0); }
double SineInOut(double p) { return -(std::cos(PI * p) - 1.0) / 2.0; }
double CircIn(double p) { return 1.0 - std::sqrt(1.0 - p * p); }
double CircOut(double p) { return std::sqrt(1.0 - (p - 1.0) * (p - 1.0)); }
double CircInOut(double p) {
    return p < 0.5 ? (1.0 - std::sqrt(1.0 - (2.0 * p) * (2.0 * p))) / 2.0
                   : (std::sqrt(1.0 - std::pow(-2.0 * p + 2.0, 2)) + 1.0) / 2.0;
}
double ExpoIn(double p) { return p == 0.0 ? 0.0 : std::pow(2.0, 10.0 * p - 10.0); }
double ExpoOut(double p) { return p == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * p); }
double ExpoInOut(double p) {
    if (p == 0.0 || p == 1.0) return p;
    return p < 0.5 ? std::pow(2.0, 20.0 * p - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * p + 10.0)) / 2.0;
}
// A sine of 13 quarter turns (6.5 pi) fading in exponentially.
double ElasticIn(double p) { return std::sin(6.5 * PI * p) * std::pow(2.0, 10.0 * (p - 1.0)); }
double ElasticOut(double p) { return 1.0 - ElasticIn(1.0 - p); }
double ElasticInOut(double p) { return p < 0.5 ? ElasticIn(2.0 * p) / 2.0 : (1.0 + ElasticOut(2.0 * p - 1.0)) / 2.0; }
// Cubic rise with a sine dip below zero.
double BackIn(double p) { return p * p * p - p * std::sin(p * PI); }
double BackOut(double p) { return 1.0 - BackIn(1.0 - p); }
double BackInOut(double p) { return p < 0.5 ? BackIn(2.0 * p) / 2.0 : (1.0 + BackOut(2.0 * p - 1.0)) / 2.0; }

// The bounce: a fall as a parabola from 0 to 1 over [0, 4/11], then three bounces, each an arc
// between the points where it touches 1, rising 0.3, 0.09 and 0.027 (every bounce 30% of the one
// before).
double BounceOut(double p) {
    struct Arc {
        double from, to, height;
    };
    static const Arc arcs[] = {{4.0 / 11.0, 8.0 / 11.0, 0.3}, {8.0 / 11.0, 0.9, 0.09}, {0.9, 1.0, 0.027}};
    if (p < 4.0 / 11.0) return (p / (4.0 / 11.0)) * (p / (4.0 / 11.0));
    for (const Arc& arc : arcs) {
        if (p < arc.to || &arc == &arcs[2]) {
            double mid = (arc.from + arc.to) / 2.0, half = (arc.to - arc.from) / 2.0;
            double u = (p - mid) / half;
            return 1.0 - arc.height * (1.0 - u * u);
        }
    }
    return 1.0;
}
double BounceIn(double p) { return 1.0 - BounceOut(1.0 - p); }
double BounceInOut(double p) { return p < 0.5 ? BounceIn(2.0 * p) / 2.0 : (1.0 + BounceOut(2.0 * p - 1.0)) / 2.0; }

struct CurveCase {
    Ease::Type type;
    const char* name;
    double (*reference)(double);
    double tolerance;  // float rounding of the shipped formula, plus the float constants
};

// Failure messages name the curve instead of dumping the row's bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

// One row per type, in the order of their values (checked below).
const CurveCase CURVES[] = {
    {Ease::Type::Linear, "Linear", Linear, 0.0},
    {Ease::Type::QuadIn, "QuadIn", QuadIn, 1e-7},
    {Ease::Type::QuadOut, "QuadOut", QuadOut, 2e-7},
    {Ease::Type::QuadOutIn, "QuadOutIn", QuadInOut, 4e-7},
    {Ease::Type::CubicIn, "CubicIn", CubicIn, 2e-7},
    {Ease::Type::CubicOut, "CubicOut", CubicOut, 2e-7},
    {Ease::Type::CubicInOut, "CubicInOut", CubicInOut, 4e-7},
    {Ease::Type::QuartIn, "QuartIn", QuartIn, 2e-7},
    {Ease::Type::QuartOut, "QuartOut", QuartOut, 2e-7},
    {Ease::Type::QuartInOut, "QuartInOut", QuartInOut, 4e-7},
    {Ease::Type::QuintIn, "QuintIn", QuintIn, 2e-7},
    {Ease::Type::QuintOut, "QuintOut", QuintOut, 2e-7},
    {Ease::Type::QuintInOut, "QuintInOut", QuintInOut, 4e-7},
    {Ease::Type::SineIn, "SineIn", SineIn, 3e-7},
    {Ease::Type::SineOut, "SineOut", SineOut, 3e-7},
    {Ease::Type::SineInOut, "SineInOut", SineInOut, 3e-7},
    {Ease::Type::CircIn, "CircIn", CircIn, 1e-6},
    {Ease::Type::CircOut, "CircOut", CircOut, 1e-6},
    {Ease::Type::CircInOut, "CircInOut", CircInOut, 1e-6},
    {Ease::Type::ExpoIn, "ExpoIn", ExpoIn, 2e-7},
    {Ease::Type::ExpoOut, "ExpoOut", ExpoOut, 2e-7},
    {Ease::Type::ExpoInOut, "ExpoInOut", ExpoInOut, 2e-7},
    {Ease::Type::ElasticIn, "ElasticIn", ElasticIn, 4e-6},
    {Ease::Type::ElasticOut, "ElasticOut", ElasticOut, 4e-6},
    {Ease::Type::ElastinInOut, "ElastinInOut", ElasticInOut, 4e-6},
    {Ease::Type::BackIn, "BackIn", BackIn, 5e-7},
    {Ease::Type::BackOut, "BackOut", BackOut, 5e-7},
    {Ease::Type::BackInOut, "BackInOut", BackInOut, 5e-7},
    {Ease::Type::BounceIn, "BounceIn", BounceIn, 4e-6},
    {Ease::Type::BounceOut, "BounceOut", BounceOut, 4e-6},
    {Ease::Type::BounceInOut, "BounceInOut", BounceInOut, 4e-6},
};

// Progress samples: twentieths of 0..1, the float just below and at every split (0.5 and the
// bounce joins), and a few odd values.
std::vector<float> Samples() {
    std::vector<float> samples;
    for (int i = 0; i <= 20; ++i) samples.push_back(static_cast<float>(i) / 20.0f);
    for (float split : {0.5f, 4.0f / 11.0f, 8.0f / 11.0f, 0.9f, 2.0f / 11.0f, 4.0f / 11.0f + 0.5f, 0.95f}) {
        samples.push_back(std::nextafter(split, 0.0f));
        samples.push_back(split);
    }
    for (float odd : {0.001f, 0.123f, 0.3141f, 0.777f, 0.999f}) samples.push_back(odd);
    return samples;
}

std::uint32_t Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

Ease::Type TypeOf(int value) { return static_cast<Ease::Type>(value); }

class EaseCurves : public ::testing::TestWithParam<CurveCase> {};

}  // namespace

TEST(EaseTypes, TableCoversEveryTypeOnceInValueOrder) {
    ASSERT_EQ(std::size(CURVES), static_cast<std::size_t>(Ease::TYPES_COUNT));
    for (int i = 0; i < Ease::TYPES_COUNT; ++i) EXPECT_EQ(static_cast<int>(CURVES[i].type), i) << CURVES[i].name;
    static_assert(std::is_same_v<std::underlying_type_t<Ease::Type>, std::int32_t>);
    static_assert(static_cast<int>(Ease::Type::QuadOutIn) == 3 && static_cast<int>(Ease::Type::ElastinInOut) == 24);
    static_assert(static_cast<int>(Ease::Type::BackIn) == 25 && static_cast<int>(Ease::Type::BackOut) == 26);
}

TEST_P(EaseCurves, MatchesIndependentReference) {
    const CurveCase& c = GetParam();
    const EaseFunction& function = Ease::GetFunction(c.type);
    for (float p : Samples()) {
        double expected = c.reference(static_cast<double>(p));
        EXPECT_NEAR(function(p), expected, c.tolerance) << "p = " << p;
        EXPECT_NEAR(Ease::Interpolate(p, c.type), expected, c.tolerance) << "p = " << p;
    }
}

TEST_P(EaseCurves, StartsAtZeroAndEndsAtOne) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(Ease::Interpolate(0.0f, c.type), 0.0f, 1e-6f);
    EXPECT_NEAR(Ease::Interpolate(1.0f, c.type), 1.0f, 1e-6f);
    EXPECT_NEAR(Ease::GetFunction(c.type)(0.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(Ease::GetFunction(c.type)(1.0f), 1.0f, 1e-6f);
}

TEST_P(EaseCurves, FunctionObjectAndInterpolateGiveTheSameBits) {
    const CurveCase& c = GetParam();
    const EaseFunction& function = Ease::GetFunction(c.type);
    for (float p : Samples()) EXPECT_EQ(Bits(function(p)), Bits(Ease::Interpolate(p, c.type))) << "p = " << p;
}

INSTANTIATE_TEST_SUITE_P(Ease, EaseCurves, ::testing::ValuesIn(CURVES),
                         [](const ::testing::TestParamInfo<CurveCase>& test) { return std::string(test.param.name); });

TEST(EaseValues, ExpoEndpointsAreExact) {
    for (Ease::Type type : {Ease::Type::ExpoIn, Ease::Type::ExpoOut, Ease::Type::ExpoInOut}) {
        EXPECT_EQ(Ease::Interpolate(0.0f, type), 0.0f);
        EXPECT_EQ(Ease::Interpolate(1.0f, type), 1.0f);
    }
    // Without the special cases these would be 2^-10 and 1 - 2^-10.
    EXPECT_EQ(Ease::GetFunction(Ease::Type::ExpoIn)(0.0f), 0.0f);
    EXPECT_EQ(Ease::GetFunction(Ease::Type::ExpoOut)(1.0f), 1.0f);
}

TEST(EaseValues, BackOvershootsBothWays) {
    // 0.5^3 - 0.5 * sin(pi / 2) = -0.375, mirrored for the out curve.
    EXPECT_NEAR(Ease::Interpolate(0.5f, Ease::Type::BackIn), -0.375f, 1e-6f);
    EXPECT_NEAR(Ease::Interpolate(0.5f, Ease::Type::BackOut), 1.375f, 1e-6f);
    EXPECT_NEAR(Ease::GetFunction(Ease::Type::BackOut)(0.5f), 1.375f, 1e-6f);
    // The in-out curve runs each half at double speed: half of BackIn(0.5), and its mirror.
    EXPECT_NEAR(Ease::Interpolate(0.25f, Ease::Type::BackInOut), -0.1875f, 1e-6f);
    EXPECT_NEAR(Ease::Interpolate(0.75f, Ease::Type::BackInOut), 1.1875f, 1e-6f);
}

TEST(EaseValues, ElasticLeavesTheUnitRange) {
    // sin(6.5 pi * 0.9) * 2^-1 = -sin(0.15 pi) / 2.
    EXPECT_NEAR(Ease::Interpolate(0.9f, Ease::Type::ElasticIn), -std::sin(0.15 * PI) / 2.0, 4e-6);
    EXPECT_NEAR(Ease::Interpolate(0.1f, Ease::Type::ElasticOut), 1.0 + std::sin(0.15 * PI) / 2.0, 4e-6);
    // At p = 1 ElasticIn is sin(13 pi / 2) with the float constant: 1 within rounding.
    EXPECT_NEAR(Ease::Interpolate(1.0f, Ease::Type::ElasticIn), 1.0f, 1e-6f);
}

TEST(EaseValues, InOutCurvesPassExactlyThroughHalf) {
    for (Ease::Type type : {Ease::Type::QuadOutIn, Ease::Type::CubicInOut, Ease::Type::QuartInOut,
                            Ease::Type::QuintInOut, Ease::Type::ExpoInOut, Ease::Type::CircInOut}) {
        EXPECT_EQ(Ease::Interpolate(0.5f, type), 0.5f) << static_cast<int>(type);
        EXPECT_EQ(Ease::GetFunction(type)(0.5f), 0.5f) << static_cast<int>(type);
    }
    // The trigonometric ones meet at 0.5 up to the rounding of pi in float.
    for (Ease::Type type :
         {Ease::Type::SineInOut, Ease::Type::ElastinInOut, Ease::Type::BackInOut, Ease::Type::BounceInOut}) {
        EXPECT_NEAR(Ease::Interpolate(0.5f, type), 0.5f, 1e-6f) << static_cast<int>(type);
    }
}

TEST(EaseBounce, ContinuousWhereTheArcsMeet) {
    // The arcs are evaluated as a*p*p + b*p + c with terms up to about 20, whose float spacing is
    // 1.9e-6: "continuous within float rounding" means a step of at most two such spacings. A wrong
    // coefficient or a wrong join shows up as a step of at least 1e-3.
    constexpr float ROUNDING = 4e-6f;
    for (float join : {4.0f / 11.0f, 8.0f / 11.0f, 0.9f}) {
        float below = Ease::BounceEaseOut(std::nextafter(join, 0.0f));
        float at = Ease::BounceEaseOut(join);
        EXPECT_NEAR(below, at, ROUNDING) << "join " << join;
        EXPECT_NEAR(below, 1.0f, ROUNDING) << "join " << join;  // every arc touches the ground at a join
        EXPECT_NEAR(at, 1.0f, ROUNDING) << "join " << join;
    }
    EXPECT_NEAR(Ease::BounceEaseOut(1.0f), 1.0f, 1e-6f);
    EXPECT_EQ(Ease::BounceEaseOut(0.0f), 0.0f);
}

TEST(EaseBounce, ArcsReachTheirHandComputedValues) {
    EXPECT_EQ(Ease::BounceEaseOut(0.25f), 121.0f / 256.0f);           // fall: (0.25 * 11 / 4)^2, exact
    EXPECT_NEAR(Ease::BounceEaseOut(6.0f / 11.0f), 0.7f, 2e-6f);      // first bounce, 0.3 high
    EXPECT_NEAR(Ease::BounceEaseOut(179.0f / 220.0f), 0.91f, 4e-6f);  // second bounce, 0.09 high
    EXPECT_NEAR(Ease::BounceEaseOut(0.95f), 0.973f, 4e-6f);           // third bounce, 0.027 high
    EXPECT_NEAR(Ease::BounceEaseOut(0.5f), 0.71875f, 2e-6f);          // 9.075/4 - 9.9/2 + 3.4
    EXPECT_NEAR(Ease::BounceEaseIn(0.5f), 0.28125f, 2e-6f);           // 1 - BounceEaseOut(0.5)
    EXPECT_NEAR(Ease::BounceEaseInOut(0.25f), 0.140625f, 2e-6f);      // (1 - BounceEaseOut(0.5)) / 2
    EXPECT_NEAR(Ease::BounceEaseInOut(0.75f), 0.859375f, 2e-6f);      // BounceEaseOut(0.5) / 2 + 0.5
}

TEST(EaseBounce, BounceTypesUseTheBounceFunctions) {
    for (float p : Samples()) {
        EXPECT_EQ(Bits(Ease::Interpolate(p, Ease::Type::BounceIn)), Bits(Ease::BounceEaseIn(p)));
        EXPECT_EQ(Bits(Ease::Interpolate(p, Ease::Type::BounceOut)), Bits(Ease::BounceEaseOut(p)));
        EXPECT_EQ(Bits(Ease::Interpolate(p, Ease::Type::BounceInOut)), Bits(Ease::BounceEaseInOut(p)));
    }
}

TEST(EaseOutOfRange, UnknownTypeBehavesAsLinear) {
    for (int value :
         {31, -1, 1000, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()}) {
        const EaseFunction& function = Ease::GetFunction(TypeOf(value));
        for (float p : {-2.0f, 0.0f, 0.3f, 0.5f, 1.0f, 7.5f}) {
            EXPECT_EQ(function(p), p) << value;
            EXPECT_EQ(Ease::Interpolate(p, TypeOf(value)), p) << value;
        }
    }
}

TEST(EaseOutOfRange, UnknownTypesShareOneIdentityObjectApartFromLinear) {
    const EaseFunction& identity = Ease::GetFunction(TypeOf(31));
    EXPECT_EQ(&Ease::GetFunction(TypeOf(31)), &identity);
    EXPECT_EQ(&Ease::GetFunction(TypeOf(-1)), &identity);
    EXPECT_EQ(&Ease::GetFunction(TypeOf(500)), &identity);
    EXPECT_NE(&Ease::GetFunction(Ease::Type::Linear), &identity);
}

TEST(EaseCache, RepeatedRequestsReturnTheSameObject) {
    std::set<const EaseFunction*> distinct;
    for (int i = 0; i < Ease::TYPES_COUNT; ++i) {
        const EaseFunction* first = &Ease::GetFunction(TypeOf(i));
        EXPECT_EQ(&Ease::GetFunction(TypeOf(i)), first) << i;
        distinct.insert(first);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(Ease::TYPES_COUNT));  // one object per type
    // Requests in any order later still give the first objects.
    for (int i = Ease::TYPES_COUNT - 1; i >= 0; --i) EXPECT_TRUE(distinct.count(&Ease::GetFunction(TypeOf(i)))) << i;
}

TEST(EaseCache, FirstRequestsFromSeveralThreadsAgree) {
    // Each test runs in its own process, so the cache is empty here and the threads race to fill it.
    constexpr int THREADS = 8;
    std::vector<std::vector<const EaseFunction*>> seen(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([t, &seen] {
            for (int i = -1; i <= Ease::TYPES_COUNT; ++i) seen[t].push_back(&Ease::GetFunction(TypeOf(i)));
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int t = 1; t < THREADS; ++t) EXPECT_EQ(seen[t], seen[0]) << "thread " << t;
}

TEST(EaseCache, FunctionObjectIsAPlainPointerWrapper) {
    // Tweens copy or hold it and call it every pass: it must stay one function pointer.
    static_assert(std::is_trivially_copyable_v<EaseFunction>);
    static_assert(sizeof(EaseFunction) == sizeof(EaseFunction::Curve));
    EaseFunction copy = Ease::GetFunction(Ease::Type::QuadIn);
    EXPECT_EQ(copy(0.5f), 0.25f);
    EXPECT_EQ(copy.Pointer(), Ease::GetFunction(Ease::Type::QuadIn).Pointer());
}

TEST(EaseConstants, BounceFractionsAreTheDesignsFloats) {
    // The design lists the bounce constants both as fractions and as printed floats: the same floats.
    static_assert(4.0f / 11.0f == 0.36363637f && 8.0f / 11.0f == 0.72727275f);
    static_assert(363.0f / 40.0f == 9.075f && 99.0f / 10.0f == 9.9f && 17.0f / 5.0f == 3.4f);
    static_assert(4356.0f / 361.0f == 12.066482f && 35442.0f / 1805.0f == 19.635458f &&
                  16061.0f / 1805.0f == 8.898061f);
    static_assert(54.0f / 5.0f == 10.8f && 513.0f / 25.0f == 20.52f && 268.0f / 25.0f == 10.72f);
    SUCCEED();
}

TEST(EaseNames, ContentNamesMapToTheirTypes) {
    using Velnora::Ease;
    EXPECT_EQ(Ease::FromName("Linear"), Ease::Type::Linear);
    EXPECT_EQ(Ease::FromName("ElastinInOut"), Ease::Type::ElastinInOut);
    EXPECT_EQ(Ease::FromName("BounceInOut"), Ease::Type::BounceInOut);
    EXPECT_EQ(Ease::FromName("ElasticInOut"), std::nullopt);
    EXPECT_EQ(Ease::FromName("linear"), std::nullopt);
}
