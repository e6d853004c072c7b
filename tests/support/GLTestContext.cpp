#include "support/GLTestContext.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"

namespace engine::testing {

namespace {

// Video and the GL library stay loaded for the whole test run, so the GL
// driver is loaded once rather than for every test (which also keeps its
// code mapped for the sanitizers' reports at exit).
void keepVideoUp() {
    static bool up = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)up;
}

void dropGLCaches() {
    TextureCache::destroyInstance();
    ShaderCache::destroyInstance();
}

}  // namespace

GLTestContext::GLTestContext(int width, int height) : width_(width), height_(height) {
    keepVideoUp();
    dropGLCaches();
    GLContextConfig config;
    config.title = "test";
    config.width = width;
    config.height = height;
    config.headless = true;
    context_ = GLContext::create(config);
    if (!context_) return;
    renderer_ = std::make_unique<Renderer>();
    renderer_->setDesignSize(Size(static_cast<float>(width), static_cast<float>(height)));
    renderer_->setViewport(Rect(0, 0, static_cast<float>(width), static_cast<float>(height)));
    renderer_->setFrameSize(width, height);
}

GLTestContext::~GLTestContext() {
    dropGLCaches();
    renderer_.reset();
    context_.reset();
}

void GLTestContext::beginFrame(const Color4F& clear) {
    renderer_->setClearColor(clear);
    renderer_->beginFrame();
}

Color4B GLTestContext::pixel(int x, int y) {
    std::vector<uint8_t> p = renderer_->readPixels(x, y, 1, 1);
    return Color4B(p[0], p[1], p[2], p[3]);
}

Image GLTestContext::frame() {
    renderer_->flush();
    std::vector<uint8_t> pixels = renderer_->readPixels(0, 0, width_, height_);
    Image image;
    image.initWithRawData(pixels.data(), width_, height_, true);
    return image;
}

std::string GLTestContext::saveFrame(const std::string& name) {
    std::string path = ::testing::TempDir() + name + ".png";
    frame().saveToPNG(path, true);
    return path;
}

::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    auto near = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b) &&
        near(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ", "
           << int(actual.a) << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ", " << int(expected.a) << ") within " << tolerance;
}

Image solidImage(int width, int height, const Color4B& color) {
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
    Image image;
    image.initWithRawData(pixels.data(), width, height, false);
    return image;
}

}  // namespace engine::testing

// Mesa's software rasterizer keeps a few compiled-shader records alive past
// exit; they are the driver's, not ours, so the leak checker of sanitizer
// builds is told to look past them.
extern "C" const char* __lsan_default_suppressions() { return "leak:libLLVM\nleak:swrast_dri\n"; }
