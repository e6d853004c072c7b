/*
 * Computes eased progress from linear progress, without any state. In-out curves squeeze an in
 * shape into the first half and an out shape into the second, meeting at 0.5.
 */
#include "engine/actions/EaseCurve.h"

#include <cmath>
#include <numbers>

namespace engine::ease {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Keeps the elastic curves from dividing by zero; NaN fails the comparison and gets the default
// too.
float checkedPeriod(float period) { return period > 0 ? period : kDefaultPeriod; }

}  // namespace

float powerIn(float t, float rate) { return std::pow(t, rate); }

// Inverse of powerIn: with rate 2, 0.25 becomes 0.5.
float powerOut(float t, float rate) { return std::pow(t, 1 / rate); }

float powerInOut(float t, float rate) {
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1 - 0.5f * std::pow(2 - t, rate);
}

// The formula alone would start at 2^-10, about 0.001, hence the guard for 0.
float exponentialIn(float t) { return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)); }

float exponentialOut(float t) { return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t); }

float exponentialInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
    return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
}

float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }

float sineOut(float t) { return std::sin(t * kPi / 2); }

float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

float backIn(float t) {
    constexpr float s = kBackOvershoot;
    return t * t * ((s + 1) * t - s);
}

float backOut(float t) {
    constexpr float s = kBackOvershoot;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

float backInOut(float t) {
    // The larger factor makes up for halving the curve: the dip stays near 0.1, as in backIn.
    constexpr float s = kBackOvershoot * 1.525f;
    t *= 2;
    if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
    t -= 2;
    return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}

// Four parabolas that meet at 1, with low points 0.75, 0.9375 and 0.984375 after the first;
// bounceOut(0.5) is 0.765625.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
    if (t < 0.5f) return 0.5f * bounceIn(t * 2);
    return 0.5f * bounceOut(t * 2 - 1) + 0.5f;
}

float elasticIn(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float p = checkedPeriod(period);
    float s = p / 4;
    t -= 1;
    return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
}

float elasticOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float p = checkedPeriod(period);
    // A quarter period of shift puts the sine at -1 when t is 0, so the curve starts at 0.
    float s = p / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}

float elasticInOut(float t, float period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    float p = checkedPeriod(period);
    float s = p / 4;
    // Progress now runs from -1 to 1; at 0 both branches give 0.5, so the halves join without a
    // jump.
    t = t * 2 - 1;
    if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1;
}

}  // namespace engine::ease
