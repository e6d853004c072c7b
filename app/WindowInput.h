// Desktop input for the window: the mouse is the finger, Escape the back
// key, `s` shakes the device, F11 or Alt+Enter toggles fullscreen, closing
// the window quits. Minimising it sends the game to the background.
#pragma once

#include <optional>

#include "app/WindowState.h"
#include "engine/base/Vec2.h"

class AppDelegate;
union SDL_Event;

namespace engine {
class GLContext;
}

namespace app {

class WindowInput {
public:
    /// Neither is owned; both must outlive this object. `application` may be
    /// null. `opened` is the window as it was opened.
    WindowInput(engine::GLContext* context, AppDelegate* application, const WindowState& opened);

    /// Takes every pending window event and queues it as game input for the
    /// next frame; continues a shake in progress. Mouse motion is merged as
    /// a phone merges a finger's: at most one move a frame, at the latest
    /// position, and never across a press or release. False once the window
    /// was closed (or the program was asked to quit).
    bool poll(double now);

    /// Minimised: the game is in the background and nothing should be drawn.
    bool isMinimized() const { return minimized_; }
    /// Enters or leaves fullscreen; the picture stays letterboxed.
    void setFullscreen(bool on);
    bool isFullscreen() const { return state_.fullscreen; }
    /// The windowed size and fullscreen flag, to remember for the next start.
    const WindowState& state() const { return state_; }

private:
    void handle(const SDL_Event& e, bool& open);
    void onWindowEvent(const SDL_Event& e);
    /// Queues the merged move, if one is waiting.
    void flushMove();
    /// Window coordinates (origin top-left) to design units.
    engine::Vec2 toDesign(int x, int y) const;

    engine::GLContext* context_;  // not owned
    AppDelegate* application_;    // not owned
    bool fingerDown_ = false;
    engine::Vec2 lastFinger_;
    std::optional<engine::Vec2> pendingMove_;
    int shakeStep_ = -1;  // next sample of a shake in progress, -1 when none
    bool minimized_ = false;
    WindowState state_;
};

}  // namespace app
