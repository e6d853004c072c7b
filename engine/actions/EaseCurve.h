// The easing curves as plain functions of progress t in 0..1. Each maps 0 to
// 0 and 1 to 1; back and elastic overshoot in between.
#pragma once

namespace engine::ease {

inline constexpr float kBackOvershoot = 1.70158f;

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
/// `period` is a fraction of the duration (0.3 is the usual); <= 0 uses 0.3.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

}  // namespace engine::ease
