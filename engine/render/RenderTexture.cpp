/*
 * Draws nodes into a texture through its own framebuffer, then shows that texture as a node, reads
 * it back or saves it as a PNG. Drawing happens between begin() and end(), which push and pop the
 * target and matrix on the current Renderer; render() and captureScreen() can do that pairing
 * themselves. While drawing_ is set, renderer_ holds the renderer the span began on. clear(),
 * newImage() and the destructor touch the GL names only while the context generation recorded at
 * creation is still live.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// Accepts whole words only, because a plain substring search would also match a longer extension
// name that contains this one. After a partial match the search resumes one character further on.
bool hasExtension(const char* name) {
    const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!all) return false;
    size_t length = std::strlen(name);
    for (const char* p = std::strstr(all, name); p; p = std::strstr(p + 1, name))
        if ((p == all || p[-1] == ' ') && (p[length] == ' ' || p[length] == '\0')) return true;
    return false;
}

bool endsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string tail = name.substr(name.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 127 can be in a plain char. "Photo.PNG" therefore passes.
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".png";
}

// Restores the framebuffer drawing goes to after a short side trip.
void rebindCurrentTarget() {
    Renderer* renderer = Renderer::current();
    glBindFramebuffer(GL_FRAMEBUFFER, renderer ? renderer->getCurrentFramebuffer() : 0);
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* rt = new RenderTexture();
    if (!rt->initWithSize(width, height, format)) {
        // Dropping the only reference runs the destructor, which deletes whatever GL objects
        // initWithSize() had made before it failed.
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    if (!Node::init()) return false;
    if (width < 1 || height < 1) {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    Texture2D* texture = Texture2D::createWithData(nullptr, width, height, format);
    if (!texture) {
        log("RenderTexture: no %dx%d texture", width, height);
        return false;
    }
    texture_ = texture;
    width_ = width;
    height_ = height;
    format_ = format;
    // Recorded before any GL name is generated, so the destructor can clean up even if the
    // framebuffer proves incomplete.
    contextGeneration_ = GLContext::liveGeneration();

    GLuint fbo = 0, depthStencil = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depthStencil);
    framebuffer_ = fbo;
    depthStencil_ = depthStencil;
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    bool packed = hasExtension("GL_OES_packed_depth_stencil");
    // With the extension, one buffer holds both depth and stencil and is attached at both points
    // below. Without it there are 8 stencil bits and no depth attachment.
    glRenderbufferStorage(GL_RENDERBUFFER, packed ? GL_DEPTH24_STENCIL8_OES : GL_STENCIL_INDEX8, width,
                          height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    if (packed) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) {
        // A render texture may be made while a clipping level is open; its
        // stencil write mask is put back afterwards.
        GLint writeMask = 0;
        glGetIntegerv(GL_STENCIL_WRITEMASK, &writeMask);
        glClearColor(0, 0, 0, 0);
        glClearStencil(0);
        // glClear obeys the stencil write mask, so a narrower mask left by an open clipping level
        // would keep some stencil bits from being cleared.
        glStencilMask(0xff);
        glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (packed ? GL_DEPTH_BUFFER_BIT : 0));
        glStencilMask(static_cast<GLuint>(writeMask));
    }
    // Comes before the status check so that the previous target is back on the failure path too.
    rebindCurrentTarget();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer %dx%d incomplete (0x%x)", width, height, status);
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

RenderTexture::~RenderTexture() {
    // Pops the target and matrix that begin() pushed, so the renderer isn't left aimed at a
    // framebuffer about to be deleted.
    if (drawing_) end();
    // GL names belong to the context that made them. In a newer context the same number may name
    // some other object, which deleting here would destroy.
    if (contextGeneration_ != 0 && contextGeneration_ == GLContext::liveGeneration()) {
        GLuint fbo = framebuffer_, rb = depthStencil_;
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (rb) glDeleteRenderbuffers(1, &rb);
    }
}

// If a check fails, drawing_ isn't set by this call and nothing is pushed.
void RenderTexture::begin() {
    if (!ENGINE_CHECK(!drawing_, "RenderTexture::begin while already drawing into it")) return;
    Renderer* renderer = Renderer::current();
    if (!ENGINE_CHECK(renderer != nullptr, "RenderTexture::begin without a renderer")) return;
    renderer_ = renderer;
    drawing_ = true;
    renderer->pushRenderTarget(framebuffer_, width_, height_);
    renderer->pushMatrix();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    if (drawing_) clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!ENGINE_CHECK(drawing_, "RenderTexture::end without begin")) return;
    drawing_ = false;
    Renderer* renderer = renderer_;
    renderer_ = nullptr;
    // The pushes were made on the renderer that begin() saw, so popping a different one would
    // unbalance its stacks.
    if (renderer != Renderer::current()) return;  // that renderer is gone
    // Pops in the reverse order of the pushes in begin().
    renderer->popMatrix();
    renderer->popRenderTarget();
}

// Works inside or outside begin() and end(), and clears colour only, leaving depth and stencil as
// they are.
void RenderTexture::clear(float r, float g, float b, float a) {
    if (framebuffer_ == 0 || contextGeneration_ != GLContext::liveGeneration()) return;
    // Draws queued earlier must reach their target first; otherwise they would land after the
    // clear and show on top of it.
    if (Renderer* renderer = Renderer::current()) renderer->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // glClear obeys the colour mask, so any channel masked off would keep its old contents.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    rebindCurrentTarget();
}

void RenderTexture::render(Node* node) {
    if (!node) return;
    // Inside an open begin() the node joins that drawing, and the caller still has to call end().
    // Otherwise this call opens and closes its own.
    bool wrap = !drawing_;
    if (wrap) begin();
    if (!drawing_) return;
    node->visit(*renderer_, renderer_->getMatrix(), Node::kFlagTransformDirty);
    if (wrap) end();
}

Image RenderTexture::newImage() {
    Image image;
    if (framebuffer_ == 0 || contextGeneration_ != GLContext::liveGeneration()) return image;
    // Sends queued draws first, so that the pixels read back include them.
    if (Renderer* renderer = Renderer::current()) renderer->flush();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    std::vector<uint8_t> pixels = GLContext::readPixels(0, 0, width_, height_);
    rebindCurrentTarget();
    // Marked as premultiplied, which makes encodePNG() divide the alpha back out when the file
    // keeps it.
    image.initWithRawData(pixels.data(), width_, height_, true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& name, bool withAlpha) {
    // Both name checks come before newImage(), so a refused name costs no flush or pixel read.
    if (!FileUtils::isSafeRelativeName(name)) {
        log("RenderTexture: refusing to save to \"%s\": not a plain name inside the writable folder",
            name.c_str());
        return false;
    }
    if (!endsWithPng(name)) {
        log("RenderTexture: refusing to save to \"%s\": only .png pictures can be written", name.c_str());
        return false;
    }
    Image image = newImage();
    if (image.isEmpty()) {
        log("RenderTexture: nothing to save to \"%s\"", name.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = image.encodePNG(withAlpha);
    if (bytes.empty()) {
        log("RenderTexture: could not encode the picture for \"%s\"", name.c_str());
        return false;
    }
    // Resolved inside the writable folder: a link there never leads a photo out.
    return FileUtils::getInstance()->writeDataInWritableFolder(bytes, name);
}

// Visits the scene a second time into a new texture instead of reading the screen. A null scene
// means the running one. The result is autoreleased, so a caller that keeps it must retain it.
RenderTexture* RenderTexture::captureScreen(Node* scene) {
    Renderer* renderer = Renderer::current();
    Director* director = Director::peekInstance();
    if (!scene && director) scene = director->getRunningScene();
    if (!renderer || !scene) {
        log("RenderTexture: cannot capture the screen without %s", renderer ? "a scene" : "a renderer");
        return nullptr;
    }
    Size size = director ? director->getWinSize() : renderer->getDesignSize();
    // Fractions of the design size are cut off: 480.5 becomes 480.
    RenderTexture* rt = create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!rt) return nullptr;
    // Starting from the renderer's own clear colour gives areas the scene leaves uncovered the
    // background they have on screen.
    const Color4F& c = renderer->getClearColor();
    rt->beginWithClear(c.r, c.g, c.b, c.a);
    scene->visit(*renderer, renderer->getMatrix(), Node::kFlagTransformDirty);
    rt->end();
    return rt;
}

void RenderTexture::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // Drawing a texture into itself reads what is being written.
    if (!texture_ || drawing_) return;
    uint8_t a = getDisplayedOpacity();
    Color3B c = getDisplayedColor();
    // Colours are premultiplied, so the tint is scaled by opacity as well: a channel of 200 at
    // opacity 128 becomes 200 * 128 / 255 = 100.
    Color4B color(static_cast<uint8_t>(c.r * a / 255), static_cast<uint8_t>(c.g * a / 255),
                  static_cast<uint8_t>(c.b * a / 255), a);
    auto w = static_cast<float>(width_), h = static_cast<float>(height_);
    // The texture holds its rows bottom-up, so v = 0 goes at the bottom.
    Quad quad;
    quad.bl = {0, 0, 0, color, 0, 0};
    quad.br = {w, 0, 0, color, 1, 0};
    quad.tl = {0, h, 0, color, 0, 1};
    quad.tr = {w, h, 0, color, 1, 1};
    DrawState state;
    state.texture = texture_.get();
    renderer.drawQuad(quad, transform, state);
}

}  // namespace engine
