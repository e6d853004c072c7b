// The application object: launch steps and the foreground/background hooks.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GLContext;
class Renderer;
}  // namespace engine

/// Bits asked of the GL surface.
struct GLContextAttrs {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisampling = 0;
};

class AppDelegate {
public:
    AppDelegate();
    /// Destroys the game controller (and with it the managers).
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    static GLContextAttrs getGLContextAttributes() { return {}; }

    /// Window (when none exists yet), frame interval, design size, then the
    /// game controller's first start. Returns true.
    bool applicationDidFinishLaunching();
    /// Stops the frame loop; sound keeps playing.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    // Made only when nobody gave the engine a window before launching.
    std::unique_ptr<engine::GLContext> ownWindow_;
    std::unique_ptr<engine::Renderer> ownRenderer_;
};

/// The native start hook: makes the one application object (a second call
/// replaces the first). The object lives until mendoraNativeStop() or exit.
AppDelegate* mendoraNativeStart();
void mendoraNativeStop();
/// The sprite sheets the loading screen adds, in its order, for a host that
/// starts decoding them while it brings up the window and GL (needs only the
/// asset folder).
std::vector<std::string> mendoraNativePreloadList();
