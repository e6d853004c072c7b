// SDL window + GL ES 2 context. Headless runs use SDL's offscreen driver,
// which gives an EGL pbuffer on Mesa without any display server.
#include "engine/platform/GLContext.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Creates and owns an SDL window with its GL ES 2 context, either on screen or on the offscreen
// driver, and reads pixels back from it. create() brings up video if needed, then the attributes,
// the window and the context in that order, and the destructor undoes them in reverse. Two globals
// are shared by all contexts: the current one, and a counter that moves on each successful
// creation and on that context's destruction. Holders of GL names can compare a remembered number
// with these to tell whether their context is still the one in use.
GLContext* gCurrent = nullptr;
uint32_t gGeneration = 0;

bool offscreenRequested() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::strcmp(driver, "offscreen") == 0;
}

// SDL applies these when a window and its context are made, so they must be set before
// makeWindow(). They stay set afterwards, so the window that resize() makes later gets the same
// format.
void setAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

SDL_Window* makeWindow(const std::string& title, int width, int height, bool headless, bool resizable) {
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (headless) flags |= SDL_WINDOW_HIDDEN;
    if (resizable && !headless) flags |= SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // The canvas is drawn at the device's pixel ratio: a 320 x 480 page
    // canvas on a phone of ratio 2 draws 640 x 960 pixels.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                            flags);
}

}  // namespace

std::unique_ptr<GLContext> GLContext::create(const GLContextConfig& config) {
    bool headless = config.headless || offscreenRequested();
    if (config.width < 1 || config.height < 1) {
        log("GLContext: bad frame size %dx%d", config.width, config.height);
        return nullptr;
    }
    std::unique_ptr<GLContext> ctx(new GLContext());
    ctx->headless_ = headless;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("GLContext: no video (%s driver): %s", headless ? "offscreen" : "default", SDL_GetError());
            return nullptr;
        }
        ctx->ownsVideo_ = true;
    }
    setAttributes();
    // The click that brings the window to the front is a touch like any other:
    // a child clicks once and expects the game to answer. Default priority,
    // so SDL_MOUSE_FOCUS_CLICKTHROUGH in the environment still has the last word.
    SDL_SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_DEFAULT);
    ctx->window_ = makeWindow(config.title, config.width, config.height, headless, config.resizable);
    if (!ctx->window_) {
        log("GLContext: no window on the %s driver: %s", SDL_GetCurrentVideoDriver(), SDL_GetError());
        return nullptr;
    }
    ctx->context_ = SDL_GL_CreateContext(ctx->window_);
    if (!ctx->context_) {
        log("GLContext: no GL ES 2 context on the %s driver: %s", SDL_GetCurrentVideoDriver(),
            SDL_GetError());
        return nullptr;
    }
    // Headless there is no display to wait for; windowed, vsync when asked
    // (a driver that refuses it just runs free).
    SDL_GL_SetSwapInterval(config.vsync && !headless ? 1 : 0);
    ctx->generation_ = ++gGeneration;
    gCurrent = ctx.get();
    return ctx;
}

GLContext::~GLContext() {
    if (gCurrent == this) gCurrent = nullptr;
    // Skipped for a half-made context, which never took a number.
    if (generation_ != 0) ++gGeneration;
    // The context goes before its window, and the video subsystem last, since both depend on it.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

GLContext* GLContext::current() { return gCurrent; }

uint32_t GLContext::generation() { return gGeneration; }

// Unlike generation(), this is the number the current context was given, so it drops to 0 when
// that context is destroyed.
uint32_t GLContext::liveGeneration() { return gCurrent ? gCurrent->generation_ : 0; }

int GLContext::getFrameWidth() const {
    int w = 0, h = 0;
    // Asks SDL on each call, so the size follows resizes and nothing has to be kept in step.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GLContext::getFrameHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GLContext::resize(int width, int height) {
    if (width < 1 || height < 1) {
        log("GLContext: ignoring resize to %dx%d", width, height);
        return;
    }
    if (!headless_) {
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    // The offscreen driver sizes its pbuffer once, when the window is made,
    // so a new size needs a new window; the context (and every texture,
    // buffer and program in it) moves over to it.
    std::string title = SDL_GetWindowTitle(window_);
    SDL_Window* fresh = makeWindow(title, width, height, true, false);
    if (!fresh) {
        log("GLContext: resize to %dx%d failed: %s", width, height, SDL_GetError());
        return;
    }
    // The context is moved before the old window is destroyed, so a failure can still go back to
    // it: the new window is dropped, the old one is made current again, and the size stays as it
    // was.
    if (SDL_GL_MakeCurrent(fresh, context_) != 0) {
        log("GLContext: resize to %dx%d failed: %s", width, height, SDL_GetError());
        SDL_DestroyWindow(fresh);
        SDL_GL_MakeCurrent(window_, context_);
        return;
    }
    SDL_DestroyWindow(window_);
    // getWindow() returns the new window from here on; the old pointer is no longer valid.
    window_ = fresh;
}

void GLContext::swapBuffers() { SDL_GL_SwapWindow(window_); }

void GLContext::makeCurrent() {
    SDL_GL_MakeCurrent(window_, context_);
    // Keeps current() and liveGeneration() in step with the context that drawing now goes to.
    gCurrent = this;
}

std::string GLContext::describe() const {
    auto str = [](GLenum what) {
        const GLubyte* s = glGetString(what);
        // glGetString() returns null on error, for instance without a current context, and a
        // std::string must not be built from null.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " / " + str(GL_RENDERER) + " (" + SDL_GetCurrentVideoDriver() + ")";
}

std::vector<uint8_t> GLContext::readPixels(int x, int y, int width, int height) {
    if (width < 1 || height < 1) return {};
    // Widening before the multiplication keeps the byte count out of int arithmetic. A 2x3
    // rectangle takes 24 bytes in rows of 8.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; callers want the top one first.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> row(stride);
    // Swaps rows from both ends towards the middle. With height 3, rows 0 and 2 trade places and
    // row 1 stays; with height 1 nothing moves.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = pixels.data() + top * stride;
        uint8_t* b = pixels.data() + bottom * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    return pixels;
}

}  // namespace engine
