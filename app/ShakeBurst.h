// The accelerometer samples of one shake of the device.
#pragma once

#include "engine/events/Acceleration.h"

namespace app {

/// One sample a frame over kSamples frames; y swings by more than 1 g from
/// each sample to the next, as a hand shaking a phone does.
class ShakeBurst {
public:
    static constexpr int kSamples = 6;

    /// Sample `step` (0 .. kSamples - 1), stamped `now` seconds.
    static engine::Acceleration sample(int step, double now) {
        constexpr double kY[kSamples] = {0.0, 1.2, -1.2, 1.2, -1.2, 0.0};
        engine::Acceleration a;
        a.y = kY[step];
        a.timestamp = now;
        return a;
    }

    /// Queues sample `step` for the next frame and traces it as
    /// `accel X Y Z` (g), whether or not the accelerometer is on.
    static void queue(int step, double now);
};

}  // namespace app
