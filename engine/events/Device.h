// Switches for the device's sensors.
#pragma once

namespace engine {

/// The accelerometer is off until a screen needs it. While it is off, samples
/// reaching the EventDispatcher are dropped; while on, they go to the
/// acceleration listeners, at most one per interval of the Director's clock
/// (faster samples merge, the latest winning; see EventDispatcher).
class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    /// Seconds between samples listeners hear (1/60 by default); values <= 0 are ignored.
    static void setAccelerometerInterval(double seconds);
    static double getAccelerometerInterval();

    Device() = delete;
};

}  // namespace engine
