// The window and its GL ES 2 context, on a desktop or headless.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

struct GLContextConfig {
    std::string title = "Mendora";
    /// Drawable size asked for, in pixels.
    int width = 640;
    int height = 960;
    /// Runs on SDL's offscreen video driver (EGL, no display needed). Also
    /// taken when SDL_VIDEODRIVER=offscreen is set.
    bool headless = false;
    /// Waits for the display on swap; ignored when headless.
    bool vsync = true;
    bool resizable = false;
};

/// An SDL window with a GL ES 2.0 context (RGBA8, depth 24, stencil 8),
/// current on the creating thread. Headless it is an offscreen pbuffer of
/// the same size; drawing code is the same either way. Headless needs no
/// display server: SDL's offscreen driver (SDL 2.26, Debian 12) opens EGL on
/// Mesa's llvmpipe and gets an ES context (3.2, which runs ES 2 code as is).
/// Its pbuffer keeps the size it was made with, so a headless resize()
/// moves the context to a new hidden window of the new size. One at a time is the
/// normal case; GL objects check generation() before deleting their names,
/// so objects outliving their context leak nothing and touch nothing.
class GLContext {
public:
    /// Null (logged with SDL's reason) when no GL ES 2 context can be had.
    static std::unique_ptr<GLContext> create(const GLContextConfig& config);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    /// The context made last and still alive (not owned); null when none.
    static GLContext* current();
    /// Changes each time a context is made or destroyed; 0 never is current.
    static uint32_t generation();
    /// The generation of the context that is current now; 0 when none.
    static uint32_t liveGeneration();

    bool isHeadless() const { return headless_; }
    /// The drawable, in pixels.
    int getFrameWidth() const;
    int getFrameHeight() const;
    /// Resizes the window (and, headless, the offscreen surface), in pixels.
    void resize(int width, int height);
    void swapBuffers();
    void makeCurrent();
    /// Not owned: lives as long as this context.
    SDL_Window* getWindow() const { return window_; }

    /// GL's version and renderer strings, for logs.
    std::string describe() const;

    /// Reads a rectangle of the bound framebuffer (pixels, origin bottom left)
    /// as RGBA8 rows, row 0 at the top.
    static std::vector<uint8_t> readPixels(int x, int y, int width, int height);

private:
    GLContext() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool headless_ = false;
    uint32_t generation_ = 0;
    bool ownsVideo_ = false;
};

}  // namespace engine
