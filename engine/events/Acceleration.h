// One accelerometer sample.
#pragma once

namespace engine {

/// x, y, z in g (1 g = 9.81 m/s²; a phone lying flat reads z = -1), the
/// timestamp in seconds on the sampling clock.
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

}  // namespace engine
