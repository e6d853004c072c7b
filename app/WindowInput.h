// Desktop input for the window: the mouse is the finger, Escape the back
// key, `s` shakes the device, closing the window quits.
#pragma once

#include "engine/base/Vec2.h"

class AppDelegate;

namespace engine {
class GLContext;
}

namespace app {

class WindowInput {
public:
    /// Neither is owned; both must outlive this object. `application` may be null.
    WindowInput(engine::GLContext* context, AppDelegate* application)
        : context_(context), application_(application) {}

    /// Takes every pending window event and queues it as game input for the
    /// next frame; continues a shake in progress. False once the window was
    /// closed (or the program was asked to quit).
    bool poll(double now);

private:
    /// Window coordinates (origin top-left) to design units.
    engine::Vec2 toDesign(int x, int y) const;

    engine::GLContext* context_;  // not owned
    AppDelegate* application_;    // not owned
    bool fingerDown_ = false;
    engine::Vec2 lastFinger_;
    int shakeStep_ = -1;  // next sample of a shake in progress, -1 when none
};

}  // namespace app
