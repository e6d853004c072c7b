// The easing curves as plain functions of progress t in 0..1. Each maps 0 to
// 0 and 1 to 1; back and elastic overshoot in between. kCurves lists them
// once, with the name of the action that eases by each and its mirror.
#pragma once

#include <cstddef>

namespace engine::ease {

inline constexpr float kBackOvershoot = 1.70158f;
/// The usual elastic period, as a fraction of the duration.
inline constexpr float kDefaultPeriod = 0.3f;

float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);
/// `period` is a fraction of the duration; <= 0 uses kDefaultPeriod.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

/// One per row of kCurves, in the same order.
enum class Curve : std::size_t {
    kPowerIn,
    kPowerOut,
    kPowerInOut,
    kExponentialIn,
    kExponentialOut,
    kExponentialInOut,
    kSineIn,
    kSineOut,
    kSineInOut,
    kBackIn,
    kBackOut,
    kBackInOut,
    kBounceIn,
    kBounceOut,
    kBounceInOut,
    kElasticIn,
    kElasticOut,
    kElasticInOut,
};

/// What the second argument of a curve means: nothing, the exponent of the
/// power curves (given by the caller), or the elastic period (has a default).
enum class Parameter { kNone, kRate, kPeriod };

struct CurveInfo {
    Curve curve;
    /// The class name of the action easing by this curve.
    const char* actionName;
    Parameter parameter;
    /// Curves without a parameter ignore the second argument.
    float (*apply)(float t, float parameter);
    /// The curve that plays this one backwards in time (in-outs are their own).
    Curve reverse;
};

inline constexpr CurveInfo kCurves[] = {
    {Curve::kPowerIn, "EaseIn", Parameter::kRate, powerIn, Curve::kPowerOut},
    {Curve::kPowerOut, "EaseOut", Parameter::kRate, powerOut, Curve::kPowerIn},
    {Curve::kPowerInOut, "EaseInOut", Parameter::kRate, powerInOut, Curve::kPowerInOut},
    {Curve::kExponentialIn, "EaseExponentialIn", Parameter::kNone,
     [](float t, float) { return exponentialIn(t); }, Curve::kExponentialOut},
    {Curve::kExponentialOut, "EaseExponentialOut", Parameter::kNone,
     [](float t, float) { return exponentialOut(t); }, Curve::kExponentialIn},
    {Curve::kExponentialInOut, "EaseExponentialInOut", Parameter::kNone,
     [](float t, float) { return exponentialInOut(t); }, Curve::kExponentialInOut},
    {Curve::kSineIn, "EaseSineIn", Parameter::kNone, [](float t, float) { return sineIn(t); },
     Curve::kSineOut},
    {Curve::kSineOut, "EaseSineOut", Parameter::kNone, [](float t, float) { return sineOut(t); },
     Curve::kSineIn},
    {Curve::kSineInOut, "EaseSineInOut", Parameter::kNone, [](float t, float) { return sineInOut(t); },
     Curve::kSineInOut},
    {Curve::kBackIn, "EaseBackIn", Parameter::kNone, [](float t, float) { return backIn(t); },
     Curve::kBackOut},
    {Curve::kBackOut, "EaseBackOut", Parameter::kNone, [](float t, float) { return backOut(t); },
     Curve::kBackIn},
    {Curve::kBackInOut, "EaseBackInOut", Parameter::kNone, [](float t, float) { return backInOut(t); },
     Curve::kBackInOut},
    {Curve::kBounceIn, "EaseBounceIn", Parameter::kNone, [](float t, float) { return bounceIn(t); },
     Curve::kBounceOut},
    {Curve::kBounceOut, "EaseBounceOut", Parameter::kNone, [](float t, float) { return bounceOut(t); },
     Curve::kBounceIn},
    {Curve::kBounceInOut, "EaseBounceInOut", Parameter::kNone, [](float t, float) { return bounceInOut(t); },
     Curve::kBounceInOut},
    {Curve::kElasticIn, "EaseElasticIn", Parameter::kPeriod, elasticIn, Curve::kElasticOut},
    {Curve::kElasticOut, "EaseElasticOut", Parameter::kPeriod, elasticOut, Curve::kElasticIn},
    {Curve::kElasticInOut, "EaseElasticInOut", Parameter::kPeriod, elasticInOut, Curve::kElasticInOut},
};

constexpr const CurveInfo& curveInfo(Curve curve) { return kCurves[static_cast<std::size_t>(curve)]; }

// The table is indexed by Curve, and reversing twice gives the curve back
// with the same kind of parameter.
consteval bool tableIsConsistent() {
    std::size_t row = 0;
    for (const CurveInfo& info : kCurves) {
        if (static_cast<std::size_t>(info.curve) != row++) return false;
        const CurveInfo& mirror = curveInfo(info.reverse);
        if (mirror.reverse != info.curve || mirror.parameter != info.parameter) return false;
    }
    return row == static_cast<std::size_t>(Curve::kElasticInOut) + 1;
}
static_assert(tableIsConsistent());

}  // namespace engine::ease
