// A headless GL context with a renderer, and pixel read-back, for tests
// that draw.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Color.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine::testing {

/// Opens an offscreen GL ES 2 context of `width` x `height` pixels and a
/// renderer whose design size and viewport are the whole frame (one design
/// unit a pixel). Caches bound to GL (textures, programs) are emptied on
/// both ends so nothing leaks between tests.
class GLTestContext {
public:
    explicit GLTestContext(int width = 64, int height = 64);
    ~GLTestContext();
    GLTestContext(const GLTestContext&) = delete;
    GLTestContext& operator=(const GLTestContext&) = delete;

    /// False when no context could be had (the reason was logged).
    bool ok() const { return renderer_ != nullptr; }
    GLContext& context() { return *context_; }
    Renderer& renderer() { return *renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// Starts a frame cleared to `clear`.
    void beginFrame(const Color4F& clear = Color4F(0, 0, 0, 1));
    void endFrame() { renderer_->endFrame(); }

    /// The pixel at (x, y) of the current target, counted from the bottom left.
    Color4B pixel(int x, int y);
    /// The whole window, row 0 at the top, as stored (premultiplied).
    Image frame();
    /// Writes the window to `<temp dir>/<name>.png` for a person to look at;
    /// returns the path.
    std::string saveFrame(const std::string& name);

private:
    int width_;
    int height_;
    std::unique_ptr<GLContext> context_;
    std::unique_ptr<Renderer> renderer_;
};

/// Each channel of `actual` within `tolerance` of `expected`.
::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance = 2);

/// A picture of `width` x `height` filled with `color` (straight alpha).
Image solidImage(int width, int height, const Color4B& color);

}  // namespace engine::testing

#define EXPECT_COLOR_NEAR(actual, expected) EXPECT_TRUE(::engine::testing::colorNear((actual), (expected)))
