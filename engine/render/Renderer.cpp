#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/GLContext.h"
#include "engine/render/GLState.h"
#include "engine/render/ProgramState.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

Renderer* gCurrent = nullptr;

// Indices are 16-bit, so a batch holds at most this many vertices.
constexpr size_t kMaxBatchVertices = 65536;
// On a software rasterizer: a batch this large is sent and started at once.
constexpr size_t kSoftwareBatchVertices = 8192;
// Room kept from the start, so ordinary frames never grow the storage.
constexpr size_t kInitialQuads = 2048;

constexpr float kNearZ = -1024;
constexpr float kFarZ = 1024;

inline void transformInto(Vertex& out, const Vertex& in, const Mat4& t) {
    const auto& m = t.m;
    out.x = m[0] * in.x + m[4] * in.y + m[12];
    out.y = m[1] * in.x + m[5] * in.y + m[13];
    out.z = m[2] * in.x + m[6] * in.y + m[10] * in.z + m[14];
    out.color = in.color;
    out.u = in.u;
    out.v = in.v;
}

// Tolerance for the geometry checks below, in design units or texels.
constexpr float kEps = 1e-3f;

inline bool nearlySame(float a, float b) { return std::fabs(a - b) <= kEps; }

// Whether a quad's corners (bl, br, tl, tr) form an upright rectangle.
inline bool isUprightRect(const Vertex* q) {
    return nearlySame(q[0].x, q[2].x) && nearlySame(q[1].x, q[3].x) && nearlySame(q[0].y, q[1].y) &&
           nearlySame(q[2].y, q[3].y);
}

}  // namespace

Renderer::Renderer() {
    ENGINE_ASSERT(GLContext::liveGeneration() != 0, "a renderer needs a current GL context");
    vertices_.reserve(kInitialQuads * 4);
    indices_.reserve(kInitialQuads * 6);
    matrixStack_.reserve(16);
    matrixStack_.push_back(Mat4::identity());
    targets_.reserve(8);
    targets_.emplace_back();
    target().viewport = viewport_;
    target().projection = Mat4::orthographic(0, designSize_.width, 0, designSize_.height, kNearZ, kFarZ);
    target().projectionStamp = nextProjectionStamp_++;
    target().extent = designSize_;
    GLuint buffers[2] = {0, 0};
    glGenBuffers(2, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    contextGeneration_ = GLContext::liveGeneration();
    // Built now, so the first frame does not stall on compiling.
    for (DefaultProgram p : {DefaultProgram::TextureColor, DefaultProgram::Color, DefaultProgram::AlphaTest,
                             DefaultProgram::Texture})
        ShaderCache::getInstance()->get(p);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::string_view rendererName = name ? name : "";
    if (rendererName.find("llvmpipe") != std::string_view::npos ||
        rendererName.find("softpipe") != std::string_view::npos)
        setBatchLimit(kSoftwareBatchVertices, true);
    gCurrent = this;
}

Renderer::~Renderer() {
    if (gCurrent == this) gCurrent = nullptr;
    // In another context these names may belong to someone else.
    if (contextGeneration_ != 0 && contextGeneration_ == GLContext::liveGeneration()) {
        GLuint buffers[2] = {vertexBuffer_, indexBuffer_};
        glDeleteBuffers(2, buffers);
    }
}

Renderer* Renderer::current() { return gCurrent; }

void Renderer::setDesignSize(Size designSize) {
    if (designSize.isEmpty()) {
        log("Renderer: ignoring design size %gx%g", designSize.width, designSize.height);
        return;
    }
    designSize_ = designSize;
}

void Renderer::setViewport(const Rect& pixels) { viewport_ = pixels; }

void Renderer::setFrameSize(int width, int height) {
    frameWidth_ = width;
    frameHeight_ = height;
}

void Renderer::beginFrame() {
    flush();
    ENGINE_ASSERT(targets_.size() == 1, "a frame began while a render texture was drawing");
    targets_.resize(1);
    matrixStack_.resize(1);
    matrixStack_[0] = Mat4::identity();
    Target& main = target();
    main = Target();
    main.viewport = viewport_;
    main.projection = Mat4::orthographic(0, designSize_.width, 0, designSize_.height, kNearZ, kFarZ);
    main.projectionStamp = nextProjectionStamp_++;
    main.extent = designSize_;
    main.pixelsPerArea =
        (viewport_.size.width * viewport_.size.height) / (designSize_.width * designSize_.height);
    stats_ = {};
    // Other code (a GUI layer, SDL's own renderer) may have touched GL
    // between frames; start from known state.
    GLState::invalidate();
    boundBlend_ = BlendFunc{0xffffffffu, 0xffffffffu};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glDepthMask(GL_TRUE);
    glViewport(0, 0, frameWidth_, frameHeight_);
    glClearColor(clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
    // Only colour, and only once the first draw shows whether it is needed:
    // depth is never tested, and each clipping level clears its own stencil
    // bit when it opens.
    clearPending_ = true;
    bindTarget(main);
}

void Renderer::resolvePendingClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    if (clearSkipping_ && openBatchCoversFrame()) {
        stats_.clearSkipped = true;
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
}

bool Renderer::openBatchCoversFrame() const {
    // Pixels outside the viewport (letterbox bars) are never drawn, so only
    // a viewport over the whole frame can be covered by a draw.
    const Target& t = target();
    if (!batchOpen_ || !batchStartsWithQuad_ || vertices_.size() < 4 || !batchState_.blend.isDisabled() ||
        t.stencilDepth > 0 || t.overflowLevels > 0 || targets_.size() != 1)
        return false;
    if (std::lround(viewport_.origin.x) != 0 || std::lround(viewport_.origin.y) != 0 ||
        std::lround(viewport_.size.width) != frameWidth_ ||
        std::lround(viewport_.size.height) != frameHeight_)
        return false;
    // bl, br, tl, tr: an upright rectangle reaching past every edge.
    const Vertex* q = vertices_.data();
    if (!isUprightRect(q)) return false;
    const float minX = std::min(q[0].x, q[1].x), maxX = std::max(q[0].x, q[1].x);
    const float minY = std::min(q[0].y, q[2].y), maxY = std::max(q[0].y, q[2].y);
    return minX <= kEps && minY <= kEps && maxX >= t.extent.width - kEps && maxY >= t.extent.height - kEps;
}

void Renderer::setOpaqueDrawing(bool enabled) {
    flush();
    opaqueDrawing_ = enabled;
}

void Renderer::setExactTexelSampling(bool enabled) {
    flush();
    exactTexelSampling_ = enabled;
}

bool Renderer::mapsTexelsExactly(const Vertex* q, const Texture2D& texture) const {
    // bl, br, tl, tr in world space: an upright rectangle whose texture
    // coordinates run along its sides, u across and v up, or (a frame
    // stored turned) the other way round.
    if (!isUprightRect(q)) return false;
    const float tw = static_cast<float>(texture.getPixelsWide()),
                th = static_cast<float>(texture.getPixelsHigh());
    const bool straight = nearlySame(q[0].u, q[2].u) && nearlySame(q[1].u, q[3].u) &&
                          nearlySame(q[0].v, q[1].v) && nearlySame(q[2].v, q[3].v);
    const bool turned = !straight && nearlySame(q[0].u, q[1].u) && nearlySame(q[2].u, q[3].u) &&
                        nearlySame(q[0].v, q[2].v) && nearlySame(q[1].v, q[3].v);
    if (!straight && !turned) return false;
    // Texels where the sides start and end: across from bl to br, up from bl to tl.
    const float across0 = straight ? q[0].u * tw : q[0].v * th,
                across1 = straight ? q[1].u * tw : q[1].v * th;
    const float up0 = straight ? q[0].v * th : q[0].u * tw, up1 = straight ? q[2].v * th : q[2].u * tw;
    const Target& t = target();
    const float sx = t.viewport.size.width / t.extent.width, sy = t.viewport.size.height / t.extent.height;
    // Along each side, pixel centres fall on texel centres: the texels run
    // one to one with the pixels from whole pixels and texel edges (the
    // viewport's origin snaps to whole pixels), or the coordinate stays on
    // one texel's centre (a slice stretched from a single texel). A slice
    // stretched from inside several texels puts them between.
    auto whole = [](float v) { return std::fabs(v - std::round(v)) <= kEps; };
    auto exactAlong = [&](float p0, float p1, float t0, float t1) {
        if (nearlySame(t0, t1)) return whole(t0 - 0.5f);
        return nearlySame(std::fabs(p1 - p0), std::fabs(t1 - t0)) && whole(p0) && whole(p1) && whole(t0) &&
               whole(t1);
    };
    return exactAlong(q[0].x * sx, q[1].x * sx, across0, across1) &&
           exactAlong(q[0].y * sy, q[2].y * sy, up0, up1);
}

DrawState Renderer::effectiveState(const DrawState& state) const {
    DrawState out = state;
    // While a stencil shape is being marked the alpha-test program stands in.
    const bool marking = target().stencilWriting && target().alphaThreshold < 1.0f;
    if (opaqueDrawing_ && state.opaque && !state.programState && !marking &&
        state.blend == BlendFunc::kAlphaPremultiplied)
        out.blend = BlendFunc::kDisable;
    // Batches go by what is sent, not by why.
    out.opaque = false;
    out.exactTexels = false;
    out.untinted = opaqueDrawing_ && state.untinted && state.texture && !state.programState && !marking;
    return out;
}

void Renderer::countPixels(const Vertex* q, bool opaque) {
    // The parallelogram's area, times the share of its bounding box that
    // lies on the target.
    const float ax = q[1].x - q[0].x, ay = q[1].y - q[0].y;
    const float bx = q[2].x - q[0].x, by = q[2].y - q[0].y;
    double area = std::fabs(static_cast<double>(ax) * by - static_cast<double>(ay) * bx);
    if (area <= 0) return;
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x), maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y), maxY = std::max(maxY, q[i].y);
    }
    const Target& t = target();
    const double boxArea = static_cast<double>(maxX - minX) * (maxY - minY);
    const double onW = std::min(maxX, t.extent.width) - std::max(minX, 0.0f);
    const double onH = std::min(maxY, t.extent.height) - std::max(minY, 0.0f);
    if (onW <= 0 || onH <= 0) return;
    if (boxArea > 0) area *= std::min(1.0, (onW * onH) / boxArea);
    (opaque ? stats_.opaquePixels : stats_.blendedPixels) += area * t.pixelsPerArea;
}

void Renderer::endFrame() {
    flush();
    resolvePendingClear();
    ENGINE_ASSERT(target().stencilDepth == 0, "a clipping level was left open at the end of the frame");
}

void Renderer::drawScene(Scene* scene) {
    if (Director* director = Director::peekInstance()) {
        setDesignSize(director->getWinSize());
        setViewport(director->getViewportRect());
        const Size& frame = director->getFrameSize();
        setFrameSize(static_cast<int>(frame.width), static_cast<int>(frame.height));
    }
    beginFrame();
    visitScene(scene);
    endFrame();
}

void Renderer::visitScene(Scene* scene) {
    if (scene) scene->visit(*this, getMatrix(), 0);
}

// -- drawing ---------------------------------------------------------------

void Renderer::setBatchLimit(size_t vertices, bool startEach) {
    flush();
    batchLimit_ = vertices < 4 ? 4 : vertices > kMaxBatchVertices ? kMaxBatchVertices : vertices;
    startFullBatches_ = startEach;
}

void Renderer::appendVertices(size_t vertexCount, const DrawState& state) {
    // `state` is already the effective one.
    if (batchOpen_ && !(state == batchState_)) flush();
    if (!vertices_.empty() && vertices_.size() + vertexCount > batchLimit_) {
        flush();
        if (startFullBatches_) glFlush();
    }
    if (!batchOpen_) {
        batchState_ = state;
        batchOpen_ = true;
    }
}

void Renderer::drawQuads(const Quad* quads, size_t count, const Mat4& transform, const DrawState& drawState) {
    if (count == 0 || suppressDraws()) return;
    DrawState state = effectiveState(drawState);
    const bool opaque = state.blend.isDisabled();
    if (exactTexelSampling_ && state.texture && !state.programState) {
        // One call samples one way: every quad must qualify.
        bool exact = true;
        Vertex corners[4];
        for (size_t i = 0; i < count && exact; ++i) {
            transformInto(corners[0], quads[i].bl, transform);
            transformInto(corners[1], quads[i].br, transform);
            transformInto(corners[2], quads[i].tl, transform);
            transformInto(corners[3], quads[i].tr, transform);
            exact = mapsTexelsExactly(corners, *state.texture);
        }
        state.exactTexels = exact;
    }
    size_t done = 0;
    while (done < count) {
        size_t room = batchLimit_ / 4;
        size_t n = count - done < room ? count - done : room;
        appendVertices(n * 4, state);
        if (vertices_.empty()) batchStartsWithQuad_ = true;
        size_t base = vertices_.size();
        vertices_.resize(base + n * 4);
        size_t ibase = indices_.size();
        indices_.resize(ibase + n * 6);
        Vertex* v = vertices_.data() + base;
        uint16_t* idx = indices_.data() + ibase;
        for (size_t i = 0; i < n; ++i) {
            const Quad& q = quads[done + i];
            transformInto(v[0], q.bl, transform);
            transformInto(v[1], q.br, transform);
            transformInto(v[2], q.tl, transform);
            transformInto(v[3], q.tr, transform);
            countPixels(v, opaque);
            auto b = static_cast<uint16_t>(base + i * 4);
            idx[0] = b;
            idx[1] = static_cast<uint16_t>(b + 1);
            idx[2] = static_cast<uint16_t>(b + 2);
            idx[3] = static_cast<uint16_t>(b + 1);
            idx[4] = static_cast<uint16_t>(b + 3);
            idx[5] = static_cast<uint16_t>(b + 2);
            v += 4;
            idx += 6;
        }
        stats_.quads += static_cast<uint32_t>(n);
        done += n;
    }
}

void Renderer::drawTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices,
                             size_t indexCount, const Mat4& transform, const DrawState& drawState) {
    if (vertexCount == 0 || indexCount < 3 || suppressDraws()) return;
    if (!ENGINE_CHECK(vertexCount <= kMaxBatchVertices, "too many vertices for one triangle draw")) return;
    const DrawState state = effectiveState(drawState);
    appendVertices(vertexCount, state);
    if (vertices_.empty()) batchStartsWithQuad_ = false;
    size_t base = vertices_.size();
    vertices_.resize(base + vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) transformInto(vertices_[base + i], vertices[i], transform);
    size_t whole = indexCount - indexCount % 3;
    size_t ibase = indices_.size();
    indices_.resize(ibase + whole);
    for (size_t i = 0; i < whole; ++i) {
        // An index past the vertices would read another draw's vertex.
        uint16_t index = indices[i] < vertexCount ? indices[i] : 0;
        indices_[ibase + i] = static_cast<uint16_t>(base + index);
    }
}

ShaderProgram* Renderer::programFor(const DrawState& state) const {
    const Target& t = target();
    if (t.stencilWriting && t.alphaThreshold < 1.0f && state.texture)
        return ShaderCache::getInstance()->get(DefaultProgram::AlphaTest);
    if (state.programState) return state.programState->getProgram();
    if (!state.texture) return ShaderCache::getInstance()->get(DefaultProgram::Color);
    return ShaderCache::getInstance()->get(state.untinted ? DefaultProgram::Texture
                                                          : DefaultProgram::TextureColor);
}

void Renderer::applyBlend(const BlendFunc& blend) {
    if (blend == boundBlend_) return;
    if (blend.isDisabled()) {
        glDisable(GL_BLEND);
    } else {
        if (boundBlend_.isDisabled() || boundBlend_.src == 0xffffffffu) glEnable(GL_BLEND);
        glBlendFunc(blend.src, blend.dst);
    }
    boundBlend_ = blend;
}

void Renderer::flush() {
    // The window's clear goes out before anything else is drawn on it.
    if (clearPending_ && targets_.size() == 1) resolvePendingClear();
    if (!batchOpen_) return;
    batchOpen_ = false;
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    ShaderProgram* program = programFor(batchState_);
    if (program && program->getProgram() != 0) {
        Target& t = target();
        GLState::useProgram(program->getProgram());
        if (program->mvpStamp_ != t.projectionStamp) {
            if (program->getMvpLocation() >= 0)
                glUniformMatrix4fv(program->getMvpLocation(), 1, GL_FALSE, t.projection.m.data());
            program->mvpStamp_ = t.projectionStamp;
        }
        if (t.stencilWriting && t.alphaThreshold < 1.0f && batchState_.texture) {
            static const std::string kThreshold = "u_alphaThreshold";  // made once: no allocation per draw
            int location = program->getUniformLocation(kThreshold);
            if (location >= 0) glUniform1f(location, t.alphaThreshold);
        } else if (batchState_.programState) {
            batchState_.programState->apply();
        }
        GLState::bindTexture(0, batchState_.texture ? batchState_.texture->getName() : 0);
        if (batchState_.texture) batchState_.texture->applySampling(batchState_.exactTexels);
        applyBlend(batchState_.blend);

        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint16_t)),
                     indices_.data(), GL_STREAM_DRAW);
        glEnableVertexAttribArray(ShaderProgram::kAttribPosition);
        glEnableVertexAttribArray(ShaderProgram::kAttribColor);
        glEnableVertexAttribArray(ShaderProgram::kAttribTexCoord);
        glVertexAttribPointer(ShaderProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, color)));
        glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, nullptr);
        ++stats_.drawCalls;
        stats_.vertices += static_cast<uint32_t>(vertices_.size());
    }
    vertices_.clear();
    indices_.clear();
}

void Renderer::programStateChanging(const ProgramState* state) {
    if (batchOpen_ && batchState_.programState == state) flush();
}

// -- the model-view stack --------------------------------------------------

void Renderer::pushMatrix() { matrixStack_.push_back(matrixStack_.back()); }

void Renderer::popMatrix() {
    if (!ENGINE_CHECK(matrixStack_.size() > 1, "popMatrix without a matching pushMatrix")) return;
    matrixStack_.pop_back();
}

void Renderer::loadMatrix(const Mat4& matrix) { matrixStack_.back() = matrix; }

void Renderer::multiplyMatrix(const Mat4& matrix) { matrixStack_.back() = matrixStack_.back() * matrix; }

// -- render targets --------------------------------------------------------

void Renderer::pushRenderTarget(uint32_t framebuffer, int width, int height) {
    flush();
    Target t;
    t.framebuffer = framebuffer;
    t.viewport = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    t.projection =
        Mat4::orthographic(0, static_cast<float>(width), 0, static_cast<float>(height), kNearZ, kFarZ);
    t.projectionStamp = nextProjectionStamp_++;
    t.extent = Size(static_cast<float>(width), static_cast<float>(height));
    targets_.push_back(t);
    bindTarget(target());
}

void Renderer::popRenderTarget() {
    if (!ENGINE_CHECK(targets_.size() > 1, "popRenderTarget without a matching push")) return;
    flush();
    ENGINE_ASSERT(target().stencilDepth == 0, "a clipping level was left open in a render texture");
    targets_.pop_back();
    bindTarget(target());
}

uint32_t Renderer::getCurrentFramebuffer() const { return target().framebuffer; }

const Mat4& Renderer::getProjection() const { return target().projection; }

void Renderer::bindTarget(const Target& t) {
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    // A letterbox of fractional pixels snaps to the nearest whole ones.
    glViewport(static_cast<GLint>(std::lround(t.viewport.origin.x)),
               static_cast<GLint>(std::lround(t.viewport.origin.y)),
               static_cast<GLsizei>(std::lround(t.viewport.size.width)),
               static_cast<GLsizei>(std::lround(t.viewport.size.height)));
    applyStencil(t);
}

// -- stencil ---------------------------------------------------------------

bool Renderer::suppressDraws() const {
    // Shapes of a level past the last stencil bit are not drawn at all.
    const Target& t = target();
    return t.overflowLevels > 0 && t.overflowWriting;
}

void Renderer::applyStencil(const Target& t) {
    if (t.stencilDepth == 0) {
        glDisable(GL_STENCIL_TEST);
        glStencilMask(0xff);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    uint32_t bit = 1u << (t.stencilDepth - 1);
    if (t.stencilWriting) {
        // NEVER passes, so every fragment of the shape takes the fail
        // operation: set this level's bit (or clear it when inverted).
        glStencilMask(bit);
        glStencilFunc(GL_NEVER, (t.stencilInverted & bit) ? 0 : bit, bit);
        glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    } else {
        // Content shows where every open level's bit is set.
        uint32_t levels = (bit << 1) - 1;
        glStencilMask(0);
        glStencilFunc(GL_EQUAL, static_cast<GLint>(levels), levels);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    }
}

void Renderer::beginStencilMask(bool inverted, float alphaThreshold) {
    flush();
    Target& t = target();
    if (t.stencilDepth >= kMaxStencilLevels || t.overflowLevels > 0) {
        if (!overflowLogged_) {
            log("Renderer: more than %d nested clipping levels; the deeper ones draw unclipped",
                kMaxStencilLevels);
            overflowLogged_ = true;
        }
        ++t.overflowLevels;
        t.overflowWriting = true;
        return;
    }
    ++t.stencilDepth;
    uint32_t bit = 1u << (t.stencilDepth - 1);
    if (inverted)
        t.stencilInverted |= bit;
    else
        t.stencilInverted &= ~bit;
    t.stencilWriting = true;
    t.alphaThreshold = alphaThreshold;
    // Start this level's bit everywhere at "shows" for inverted clipping and
    // at "hidden" otherwise; the shape then flips it where it covers.
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(inverted ? 0xff : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    applyStencil(t);
}

void Renderer::beginStencilContent() {
    flush();
    Target& t = target();
    if (t.overflowLevels > 0) {
        t.overflowWriting = false;
        return;
    }
    if (!ENGINE_CHECK(t.stencilDepth > 0, "beginStencilContent without beginStencilMask")) return;
    t.stencilWriting = false;
    t.alphaThreshold = 1.0f;
    applyStencil(t);
}

void Renderer::endStencil() {
    flush();
    Target& t = target();
    if (t.overflowLevels > 0) {
        --t.overflowLevels;
        t.overflowWriting = false;
        return;
    }
    if (!ENGINE_CHECK(t.stencilDepth > 0, "endStencil without beginStencilMask")) return;
    --t.stencilDepth;
    // Levels are only ever closed from the content phase, so the one below
    // is showing its content too.
    t.stencilWriting = false;
    t.alphaThreshold = 1.0f;
    applyStencil(t);
}

int Renderer::getStencilDepth() const { return target().stencilDepth + target().overflowLevels; }

// -- read-back -------------------------------------------------------------

std::vector<uint8_t> Renderer::readPixels(int x, int y, int width, int height) {
    flush();
    return GLContext::readPixels(x, y, width, height);
}

}  // namespace engine
