#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {
class ContentNode;
}

namespace Velnora {

// One easing curve as a callable object. Tweens keep a reference to the object GetFunction hands
// out and call it every pass, so a call is one indirect jump through a plain function pointer:
// no std::function, no allocation, no lookup by type.
class EaseFunction {
public:
    using Curve = float (*)(float);

    constexpr explicit EaseFunction(Curve function) noexcept : curve(function) {}

    float operator()(float p) const { return curve(p); }

    // The curve behind this object (two objects with the same curve give the same results).
    constexpr Curve Pointer() const noexcept { return curve; }

private:
    Curve curve;
};

// The 31 easing curves of the framework. Each maps a linear progress p (normally 0..1) to an eased
// progress, in 32-bit float arithmetic; Back and Elastic leave 0..1 on the way.
class Ease {
public:
    // Member names are the design's own, including QuadOutIn (the quadratic in-out curve) and
    // ElastinInOut: content and other parts refer to them by these names and values.
    enum class Type : std::int32_t {
        Linear = 0,
        QuadIn = 1,
        QuadOut = 2,
        QuadOutIn = 3,
        CubicIn = 4,
        CubicOut = 5,
        CubicInOut = 6,
        QuartIn = 7,
        QuartOut = 8,
        QuartInOut = 9,
        QuintIn = 10,
        QuintOut = 11,
        QuintInOut = 12,
        SineIn = 13,
        SineOut = 14,
        SineInOut = 15,
        CircIn = 16,
        CircOut = 17,
        CircInOut = 18,
        ExpoIn = 19,
        ExpoOut = 20,
        ExpoInOut = 21,
        ElasticIn = 22,
        ElasticOut = 23,
        ElastinInOut = 24,
        BackIn = 25,
        BackOut = 26,
        BackInOut = 27,
        BounceIn = 28,
        BounceOut = 29,
        BounceInOut = 30,
    };

    static constexpr int TYPES_COUNT = 31;

    // The function object for `ease`, made on the first request and the very same object for
    // every later one; it lives for the whole run. A value outside 0..30 gets the identity curve
    // (its own cached object, same results as Linear).
    static const EaseFunction& GetFunction(Type ease);

    // The same formula evaluated directly; a value outside 0..30 returns p.
    static float Interpolate(float p, Type ease);

    // The type a content file names by its member name ("CubicOut"), if there is one.
    static std::optional<Type> FromName(std::string_view name);
    // The ease a content field names; an unknown name is a content error at that field.
    static Type Read(const engine::ContentNode& node, std::string_view key);

    static float BounceEaseIn(float p);
    static float BounceEaseOut(float p);
    static float BounceEaseInOut(float p);
};

}  // namespace Velnora
