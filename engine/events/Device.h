// Switches for the device's sensors.
#pragma once

namespace engine {

/// The accelerometer is off until a screen needs it. While it is off, samples
/// reaching the EventDispatcher are dropped; while on, each one goes to the
/// acceleration listeners. The interval is the sampling period the input
/// source (the platform or a script) is asked to keep.
class Device {
public:
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    /// Seconds between samples (1/60 by default); values <= 0 are ignored.
    static void setAccelerometerInterval(double seconds);
    static double getAccelerometerInterval();

    Device() = delete;
};

}  // namespace engine
