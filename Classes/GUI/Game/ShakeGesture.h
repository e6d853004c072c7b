// A shake made with the finger: on a device without an accelerometer the
// child wiggles the held tool back and forth instead of shaking the device.
#pragma once

#include <array>

#include "engine/base/Vec2.h"

class ShakeGesture {
public:
    /// A swing must travel at least this far (design units) to count.
    static constexpr float kMinSwing = 40.0f;
    /// Reversals needed, and the time (seconds) they must fall within.
    static constexpr int kReversals = 3;
    static constexpr double kWindow = 1.0;

    /// A new touch: what came before it no longer counts.
    void begin(engine::Vec2 at, double now);
    /// The finger is at `at` at time `now`; true once the moves since
    /// begin() make a shake (the gesture then starts afresh).
    bool move(engine::Vec2 at, double now);

private:
    // The back and forth along one axis.
    struct Axis {
        float start = 0;    // where the current swing began
        float extreme = 0;  // its furthest point so far
        int direction = 0;  // +1, -1, or 0 before the first move
        /// True when `v` turns back at least kMinSwing after a swing of kMinSwing.
        bool reversesAt(float v);
    };
    void reset(engine::Vec2 at);

    std::array<Axis, 2> axes_;
    std::array<double, kReversals> times_{};  // the latest reversals, oldest first
    int count_ = 0;
};
