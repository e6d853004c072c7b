/*
 * Keeps the accelerometer's presence, on/off switch and sampling interval in file-level variables,
 * so the setters and getters of Device share one state for the whole process.
 */
#include "engine/events/Device.h"

#include <cmath>

namespace engine {

namespace {
bool gAccelerometerPresent = false;
bool gAccelerometerEnabled = false;
double gAccelerometerInterval = 1.0 / 60;
}  // namespace

void Device::setAccelerometerPresent(bool present) { gAccelerometerPresent = present; }

bool Device::hasAccelerometer() { return gAccelerometerPresent; }

void Device::setAccelerometerEnabled(bool enabled) { gAccelerometerEnabled = enabled; }

bool Device::isAccelerometerEnabled() { return gAccelerometerEnabled; }

void Device::setAccelerometerInterval(double seconds) {
    // NaN, infinity, zero and negative values leave the previous interval in place.
    if (std::isfinite(seconds) && seconds > 0) gAccelerometerInterval = seconds;
}

double Device::getAccelerometerInterval() { return gAccelerometerInterval; }

}  // namespace engine
