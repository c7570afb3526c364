#include "core/ease.h"

#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <string>

#include "engine/platform/content.h"

namespace Velnora {

namespace {

// The design's constants, as 32-bit floats.
constexpr float HALF_PI = 1.5707964f;  // pi / 2
constexpr float PI = 3.1415927f;
constexpr float ELASTIC_FREQUENCY = 20.420353f;  // 13 * pi / 2
constexpr float NEG_ELASTIC_FREQUENCY = -20.420353f;

// 2^x in float.
inline float Pow2(float x) { return exp2f(x); }

// Every curve is a plain function so that EaseFunction can point straight at it and Interpolate
// runs exactly the same code. Splits at 0.5 send 0.5 itself to the second branch.

float Linear(float p) { return p; }

float QuadIn(float p) { return p * p; }
float QuadOut(float p) { return -(p * (p - 2.0f)); }
float QuadOutIn(float p) {
    if (p < 0.5f) return 2.0f * p * p;
    return (-2.0f * p * p) + (4.0f * p) - 1.0f;
}

float CubicIn(float p) { return p * p * p; }
float CubicOut(float p) {
    float f = p - 1.0f;
    return f * f * f + 1.0f;
}
float CubicInOut(float p) {
    if (p < 0.5f) return 4.0f * p * p * p;
    float f = (2.0f * p) - 2.0f;
    return 0.5f * f * f * f + 1.0f;
}

float QuartIn(float p) { return p * p * p * p; }
float QuartOut(float p) {
    float f = p - 1.0f;
    return f * f * f * (1.0f - p) + 1.0f;
}
float QuartInOut(float p) {
    if (p < 0.5f) return 8.0f * p * p * p * p;
    float f = p - 1.0f;
    return -8.0f * f * f * f * f + 1.0f;
}

float QuintIn(float p) { return p * p * p * p * p; }
float QuintOut(float p) {
    float f = p - 1.0f;
    return f * f * f * f * f + 1.0f;
}
float QuintInOut(float p) {
    if (p < 0.5f) return 16.0f * p * p * p * p * p;
    float f = (2.0f * p) - 2.0f;
    return 0.5f * f * f * f * f * f + 1.0f;
}

float SineIn(float p) { return sinf((p - 1.0f) * HALF_PI) + 1.0f; }
float SineOut(float p) { return sinf(p * HALF_PI); }
float SineInOut(float p) { return 0.5f * (1.0f - cosf(p * PI)); }

float CircIn(float p) { return 1.0f - sqrtf(1.0f - (p * p)); }
float CircOut(float p) { return sqrtf((2.0f - p) * p); }
float CircInOut(float p) {
    if (p < 0.5f) return 0.5f * (1.0f - sqrtf(1.0f - 4.0f * (p * p)));
    return 0.5f * (sqrtf(-((2.0f * p) - 3.0f) * ((2.0f * p) - 1.0f)) + 1.0f);
}

float ExpoIn(float p) { return (p == 0.0f) ? 0.0f : Pow2(10.0f * (p - 1.0f)); }
float ExpoOut(float p) { return (p == 1.0f) ? 1.0f : 1.0f - Pow2(-10.0f * p); }
float ExpoInOut(float p) {
    if (p == 0.0f || p == 1.0f) return p;
    if (p < 0.5f) return 0.5f * Pow2((20.0f * p) - 10.0f);
    return 1.0f - 0.5f * Pow2(10.0f - (20.0f * p));
}

float ElasticIn(float p) { return sinf(ELASTIC_FREQUENCY * p) * Pow2(10.0f * (p - 1.0f)); }
float ElasticOut(float p) { return sinf(NEG_ELASTIC_FREQUENCY * (p + 1.0f)) * Pow2(-10.0f * p) + 1.0f; }
float ElastinInOut(float p) {
    if (p < 0.5f) {
        return 0.5f * sinf(ELASTIC_FREQUENCY * (2.0f * p)) * Pow2(10.0f * ((2.0f * p) - 1.0f));
    }
    float q = (2.0f * p) - 1.0f;
    return 0.5f * (sinf(NEG_ELASTIC_FREQUENCY * (q + 1.0f)) * Pow2(-10.0f * q) + 2.0f);
}

// The back curve's own shape: f^3 - f * sin(f * pi), dipping below 0 before it rises.
inline float BackShape(float f) { return f * f * f - f * sinf(f * PI); }

float BackIn(float p) { return BackShape(p); }
float BackOut(float p) { return 1.0f - BackShape(1.0f - p); }
float BackInOut(float p) {
    if (p < 0.5f) return 0.5f * BackShape(2.0f * p);
    return 0.5f * (1.0f - BackShape(1.0f - ((2.0f * p) - 1.0f))) + 0.5f;
}

float BounceIn(float p) { return Ease::BounceEaseIn(p); }
float BounceOut(float p) { return Ease::BounceEaseOut(p); }
float BounceInOut(float p) { return Ease::BounceEaseInOut(p); }

// Indexed by the value of Ease::Type.
constexpr std::array<EaseFunction::Curve, Ease::TYPES_COUNT> CURVES = {
    Linear,       QuadIn,     QuadOut,   QuadOutIn, CubicIn,    CubicOut,  CubicInOut,  QuartIn,
    QuartOut,     QuartInOut, QuintIn,   QuintOut,  QuintInOut, SineIn,    SineOut,     SineInOut,
    CircIn,       CircOut,    CircInOut, ExpoIn,    ExpoOut,    ExpoInOut, ElasticIn,   ElasticOut,
    ElastinInOut, BackIn,     BackOut,   BackInOut, BounceIn,   BounceOut, BounceInOut,
};

inline bool IsKnown(Ease::Type ease) {
    auto value = static_cast<std::int32_t>(ease);
    return value >= 0 && value < Ease::TYPES_COUNT;
}

// The lazy cache: one slot per type plus one for the identity handed out for unknown values.
// Static storage, so nothing is allocated and nothing leaks; the objects stay valid for the whole
// run (tweens hold references to them). The once-flags make a first request from any thread safe.
struct FunctionCache {
    std::array<std::optional<EaseFunction>, Ease::TYPES_COUNT + 1> functions;
    std::array<std::once_flag, Ease::TYPES_COUNT + 1> made;
};

FunctionCache& Cache() {
    static FunctionCache cache;
    return cache;
}

}  // namespace

const EaseFunction& Ease::GetFunction(Type ease) {
    const bool known = IsKnown(ease);
    const std::size_t slot = known ? static_cast<std::size_t>(ease) : TYPES_COUNT;
    FunctionCache& cache = Cache();
    std::call_once(cache.made[slot], [&] { cache.functions[slot].emplace(known ? CURVES[slot] : &Linear); });
    return *cache.functions[slot];
}

float Ease::Interpolate(float p, Type ease) {
    if (!IsKnown(ease)) return p;
    return CURVES[static_cast<std::size_t>(ease)](p);
}

float Ease::BounceEaseIn(float p) { return 1.0f - BounceEaseOut(1.0f - p); }

float Ease::BounceEaseOut(float p) {
    // Four parabolic arcs, each touching 1 where the next one starts.
    if (p < 4.0f / 11.0f) return (p * 121.0f * p) * 0.0625f;
    if (p < 8.0f / 11.0f) return (363.0f / 40.0f * p * p) - (99.0f / 10.0f * p) + 17.0f / 5.0f;
    if (p < 9.0f / 10.0f) {
        return (4356.0f / 361.0f * p * p) - (35442.0f / 1805.0f * p) + 16061.0f / 1805.0f;
    }
    return (54.0f / 5.0f * p * p) - (513.0f / 25.0f * p) + 268.0f / 25.0f;
}

float Ease::BounceEaseInOut(float p) {
    if (p < 0.5f) return 0.5f * (1.0f - BounceEaseOut(1.0f - p * 2.0f));
    return 0.5f * BounceEaseOut(p * 2.0f - 1.0f) + 0.5f;
}

namespace {
// Member names in value order, as content writes them.
constexpr std::string_view EASE_NAMES[Ease::TYPES_COUNT] = {
    "Linear",       "QuadIn",     "QuadOut",   "QuadOutIn", "CubicIn",    "CubicOut",  "CubicInOut",  "QuartIn",
    "QuartOut",     "QuartInOut", "QuintIn",   "QuintOut",  "QuintInOut", "SineIn",    "SineOut",     "SineInOut",
    "CircIn",       "CircOut",    "CircInOut", "ExpoIn",    "ExpoOut",    "ExpoInOut", "ElasticIn",   "ElasticOut",
    "ElastinInOut", "BackIn",     "BackOut",   "BackInOut", "BounceIn",   "BounceOut", "BounceInOut",
};
}  // namespace

std::optional<Ease::Type> Ease::FromName(std::string_view name) {
    for (int i = 0; i < TYPES_COUNT; ++i)
        if (EASE_NAMES[i] == name) return static_cast<Type>(i);
    return std::nullopt;
}

Ease::Type Ease::Read(const engine::ContentNode& node, std::string_view key) {
    const std::string name = node.Get<std::string>(key);
    if (auto type = FromName(name)) return *type;
    node.Fail(key, "no ease is called \"" + name + "\"");
}

}  // namespace Velnora
