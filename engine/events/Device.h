// Switches for the device's sensors.
#pragma once

namespace engine {

/// The accelerometer is off until a screen needs it. While it is off, samples
/// reaching the EventDispatcher are dropped; while on, they go to the
/// acceleration listeners, at most one per interval of the Director's clock
/// (faster samples merge, the latest winning; see EventDispatcher).
class Device {
public:
    /// Whether the device has an accelerometer at all: a fact of the
    /// platform, set once at start. None by default (a desktop, headless
    /// runs); without one the game lets a wiggle of the finger stand in for
    /// shaking the device.
    static void setAccelerometerPresent(bool present);
    static bool hasAccelerometer();
    static void setAccelerometerEnabled(bool enabled);
    static bool isAccelerometerEnabled();
    /// Seconds between samples listeners hear (1/60 by default); values <= 0 are ignored.
    static void setAccelerometerInterval(double seconds);
    static double getAccelerometerInterval();

    Device() = delete;
};

}  // namespace engine
