// The game's one source of chance: particles, the zoom's scattered monsters,
// anything that should look unplanned. Its sequence is fixed by its own
// algorithm (PCG32, XSH-RR output), not by the C library, so one seed replays
// the same run with any compiler and on any platform.
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    /// The largest value next() returns.
    static constexpr uint32_t kMax = 0x7fffffff;

    /// Restarts the sequence; the same seed always gives the same values.
    static void seed(uint32_t seed);
    /// The next value, uniform in [0, kMax].
    static uint32_t next();
    /// The next value as a float, uniform in [0, 1].
    static float unit();
};

}  // namespace engine
