// The game running in this process: folders, the window (or offscreen
// surface) with its renderer, the launch, frames, and an orderly end.
#pragma once

#include <memory>
#include <string>

#include "app/DrawGate.h"
#include "app/SceneTracer.h"
#include "app/WindowState.h"
#include "engine/nodes/SheetPreloader.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"

class AppDelegate;

namespace app {

struct SessionConfig {
    /// Frame size in pixels: what the game computes its design size from.
    int width = 640;
    int height = 960;
    /// SDL's offscreen driver and the silent audio device.
    bool headless = true;
    bool vsync = true;
    std::string assetDir;
    /// The writable folder (settings, photos); created when missing.
    std::string dataDir;
    /// Class path of the Java host; empty for none.
    std::string javaHost;
    /// A host that does not load ends the start (it was asked for); otherwise
    /// the game plays without it and says so.
    bool hostRequired = true;
    /// In a window: open it as the player left it last time (WindowState in
    /// the data folder), else at the default size, fitted to the screen;
    /// `width` × `height` are then ignored.
    bool rememberWindow = false;
    /// Headless only: frames run without being drawn, only screenshots are.
    bool skipDraws = false;
};

/// One per process at a time. Tracing, if wanted, must be on before start()
/// so the launch's lines are caught.
class GameSession {
public:
    /// Points the engine at the folders, opens the window or surface,
    /// loads the host when asked, and launches the game (the loading scene
    /// runs when this returns). Null with `error` set when something can't.
    static std::unique_ptr<GameSession> start(const SessionConfig& config, std::string& error);
    /// Takes the scene off stage, ends the game, then closes audio, settings
    /// and the window, in that order.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// One frame of the Director advancing the clock by `dt` seconds
    /// (update; the caller presents it, and only then is it drawn).
    void frame(float dt);
    /// Draws the last frame that ran and shows it in the window; headless,
    /// waits until GL has finished it. Frames never presented are never drawn.
    void present();
    /// Draws the running scene again and writes the window's pixels as a
    /// PNG at `path` (relative to the current folder; parent folders are
    /// made). "" on success, else what went wrong.
    std::string screenshot(const std::string& path);
    /// The dump of the running scene: trace lines `dump ...` when tracing,
    /// else the same lines on standard output.
    void dumpScene();
    /// The window's icon, from "icon.png" in the asset folder; false (logged) without one.
    bool setWindowIcon();

    bool isHeadless() const { return config_.headless; }
    /// Not owned by the caller; live as long as the session.
    engine::GLContext& context() { return *context_; }
    engine::Renderer& renderer() { return *renderer_; }
    AppDelegate* application() const { return application_; }
    /// The window as it was opened: its windowed size and whether it went fullscreen.
    const WindowState& openedWindow() const { return openedWindow_; }

private:
    explicit GameSession(const SessionConfig& config) : config_(config) {}

    SessionConfig config_;
    // The loading screen's sheets, decoding from the session's first moment;
    // the loading screen takes them from it.
    std::unique_ptr<engine::SheetPreloader> earlySheets_;
    std::unique_ptr<engine::GLContext> context_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<DrawGate> drawGate_;  // registered with the Director in the renderer's place
    SceneTracer sceneTracer_;
    bool hooksAdded_ = false;
    AppDelegate* application_ = nullptr;  // not owned: the native start hook's
    WindowState openedWindow_;
};

}  // namespace app
