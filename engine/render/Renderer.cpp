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
// Quads are drawn through one fixed index list, made once: quad k is the
// triangles (4k, 4k+1, 4k+2) and (4k+1, 4k+3, 4k+2).
constexpr size_t kMaxQuads = kMaxBatchVertices / 4;
constexpr uint16_t kQuadCorners[6] = {0, 1, 2, 1, 3, 2};

// Vertices to add after `queued` ones so the next one starts a quad.
constexpr size_t padToQuad(size_t queued) { return (4 - queued % 4) % 4; }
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

}  // namespace

Renderer::Renderer() {
    ENGINE_ASSERT(GLContext::liveGeneration() != 0, "a renderer needs a current GL context");
    vertices_.reserve(kInitialQuads * 4);
    // Only triangle draws have indices of their own.
    indices_.reserve(kInitialQuads * 3);
    batches_.reserve(256);
    matrixStack_.reserve(16);
    matrixStack_.push_back(Mat4::identity());
    targets_.reserve(8);
    targets_.emplace_back();
    target().viewport = viewport_;
    target().projection = Mat4::orthographic(0, designSize_.width, 0, designSize_.height, kNearZ, kFarZ);
    target().projectionStamp = nextProjectionStamp_++;
    target().extent = designSize_;
    GLuint buffers[3] = {0, 0, 0};
    glGenBuffers(3, buffers);
    vertexBuffer_ = buffers[0];
    indexBuffer_ = buffers[1];
    quadIndexBuffer_ = buffers[2];
    contextGeneration_ = GLContext::liveGeneration();
    {
        std::vector<uint16_t> quadIndices(kMaxQuads * 6);
        for (size_t k = 0; k < kMaxQuads; ++k)
            for (size_t i = 0; i < 6; ++i)
                quadIndices[k * 6 + i] = static_cast<uint16_t>(k * 4 + kQuadCorners[i]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices.size() * sizeof(uint16_t)),
                     quadIndices.data(), GL_STATIC_DRAW);
    }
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
        GLuint buffers[3] = {vertexBuffer_, indexBuffer_, quadIndexBuffer_};
        glDeleteBuffers(3, buffers);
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
    if (clearSkipping_ && queueStartsCoveringFrame()) {
        stats_.clearSkipped = true;
        return;
    }
    glClear(GL_COLOR_BUFFER_BIT);
}

bool Renderer::queueStartsCoveringFrame() const {
    // Pixels outside the viewport (letterbox bars) are never drawn, so only
    // a viewport over the whole frame can be covered by a draw.
    const Target& t = target();
    const Batch* first = !batches_.empty() ? &batches_.front() : batchOpen_ ? &open_ : nullptr;
    if (!first || !first->quadsOnly || vertices_.size() < 4 || !first->state.blend.isDisabled() ||
        t.stencilDepth > 0 || t.overflowLevels > 0 || targets_.size() != 1)
        return false;
    if (std::lround(viewport_.origin.x) != 0 || std::lround(viewport_.origin.y) != 0 ||
        std::lround(viewport_.size.width) != frameWidth_ ||
        std::lround(viewport_.size.height) != frameHeight_)
        return false;
    // bl, br, tl, tr: an upright rectangle reaching past every edge.
    const Vertex* q = vertices_.data();
    if (!quad::isUprightRect(q)) return false;
    const float minX = std::min(q[0].x, q[1].x), maxX = std::max(q[0].x, q[1].x);
    const float minY = std::min(q[0].y, q[2].y), maxY = std::max(q[0].y, q[2].y);
    constexpr float kEps = quad::kEps;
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

void Renderer::setOcclusionCulling(bool enabled) {
    flush();
    occlusionCulling_ = enabled;
}

PixelGrid Renderer::pixelGrid() const {
    const Target& t = target();
    return PixelGrid{t.viewport, t.extent, t.pixelsPerArea};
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

void Renderer::makeRoom(size_t vertexCount) {
    if (!vertices_.empty() && vertices_.size() + vertexCount > batchLimit_) {
        flush();
        if (startFullBatches_) glFlush();
    }
}

void Renderer::openBatch(const DrawState& state, size_t end) {
    // `state` is already the effective one.
    if (batchOpen_ && state == open_.state) return;
    if (batchOpen_) closeBatchAt(end);
    open_ = Batch{};
    open_.state = state;
    open_.firstVertex = static_cast<uint32_t>(end);
    open_.firstIndex = static_cast<uint32_t>(indices_.size());
    batchOpen_ = true;
}

void Renderer::appendVertices(size_t vertexCount, const DrawState& state) {
    makeRoom(vertexCount);
    openBatch(state, vertices_.size());
}

void Renderer::closeBatchAt(size_t end) {
    if (!batchOpen_) return;
    batchOpen_ = false;
    open_.vertexCount = static_cast<uint32_t>(end) - open_.firstVertex;
    open_.indexCount = static_cast<uint32_t>(indices_.size()) - open_.firstIndex;
    if (open_.quadsOnly ? open_.vertexCount >= 4 : open_.indexCount > 0) batches_.push_back(open_);
}

void Renderer::appendQuadIndices(size_t firstVertex, size_t quadCount) {
    const size_t at = indices_.size();
    indices_.resize(at + quadCount * 6);
    uint16_t* idx = indices_.data() + at;
    for (size_t k = 0; k < quadCount; ++k)
        for (uint16_t corner : kQuadCorners) *idx++ = static_cast<uint16_t>(firstVertex + k * 4 + corner);
}

bool Renderer::queueUses(const ProgramState* state) const {
    if (batchOpen_ && open_.state.programState == state) return true;
    return std::any_of(batches_.begin(), batches_.end(),
                       [state](const Batch& b) { return b.state.programState == state; });
}

void Renderer::drawQuads(const Quad* quads, size_t count, const Mat4& transform, const DrawState& drawState,
                         std::span<const Rect> opaqueTexels) {
    if (count == 0 || suppressDraws()) return;
    DrawState state = effectiveState(drawState);
    const bool opaque = state.blend.isDisabled();
    // Only a draw that reaches every pixel it covers, through a program
    // that shows the texture as it is, covers what is under it. Render
    // textures are left whole: they are drawn once and kept (a photo, a
    // painting), so they keep the exact pixels of drawing everything.
    const Target& t = target();
    const bool occludes =
        occlusionCulling_ && targets_.size() == 1 && !state.programState && t.stencilDepth == 0 &&
        t.overflowLevels == 0 &&
        (opaque || (state.texture && !opaqueTexels.empty() && state.blend == BlendFunc::kAlphaPremultiplied));
    // Blocky sampling: one call samples one way, so every quad of a batch
    // must map texels exactly.
    const bool checkExact = exactTexelSampling_ && state.texture && !state.programState;
    const Size texturePixels = state.texture ? Size(static_cast<float>(state.texture->getPixelsWide()),
                                                    static_cast<float>(state.texture->getPixelsHigh()))
                                             : Size();
    const PixelGrid grid = pixelGrid();
    size_t done = 0;
    while (done < count) {
        const size_t room = batchLimit_ / 4;
        const size_t n = count - done < room ? count - done : room;
        // Quads start at a whole quad of the queue, where the fixed quad
        // indices begin: after triangles that end between quads, up to three
        // unused vertices close the triangles' batch.
        makeRoom(n * 4 + padToQuad(vertices_.size()));
        vertices_.resize(vertices_.size() + padToQuad(vertices_.size()));
        // The corners are transformed once, into the queue, and checked there.
        const size_t base = vertices_.size();
        vertices_.resize(base + n * 4);
        Vertex* v = vertices_.data() + base;
        bool exact = checkExact;
        for (size_t i = 0; i < n; ++i, v += 4) {
            const Quad& q = quads[done + i];
            transformInto(v[0], q.bl, transform);
            transformInto(v[1], q.br, transform);
            transformInto(v[2], q.tl, transform);
            transformInto(v[3], q.tr, transform);
            if (exact) exact = quad::mapsTexelsExactly(v, texturePixels, grid);
            if (occludes)
                occlusion_.addQuad(v, static_cast<uint32_t>(base + i * 4), opaque, opaqueTexels,
                                   texturePixels, grid);
        }
        state.exactTexels = exact;
        openBatch(state, base);
        // Quads joining a batch of triangles need indices of their own.
        if (!open_.quadsOnly) appendQuadIndices(base, n);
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
    if (open_.quadsOnly) {
        // The batch's quads so far go on as triangles with it.
        appendQuadIndices(open_.firstVertex, (vertices_.size() - open_.firstVertex) / 4);
        open_.quadsOnly = false;
    }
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
    closeBatch();
    // Occluders come only from the window outside any clipping level, and
    // each clipping step flushes: no stencil shape is ever cut.
    const bool cut = !occlusion_.empty();
    if (cut) cutHiddenParts();
    const std::vector<Vertex>& vertices = cut ? occlusion_.vertices() : vertices_;
    const std::vector<uint16_t>& indices = cut ? occlusion_.indices() : indices_;
    if (!batches_.empty() && !vertices.empty()) uploadQueue(vertices, indices);
    for (const Batch& batch : batches_) {
        if (batch.quadsOnly ? batch.vertexCount < 4 : batch.indexCount == 0) continue;
        ShaderProgram* program = programFor(batch.state);
        if (!program || program->getProgram() == 0) continue;
        Target& t = target();
        GLState::useProgram(program->getProgram());
        if (program->mvpStamp_ != t.projectionStamp) {
            if (program->getMvpLocation() >= 0)
                glUniformMatrix4fv(program->getMvpLocation(), 1, GL_FALSE, t.projection.m.data());
            program->mvpStamp_ = t.projectionStamp;
        }
        if (t.stencilWriting && t.alphaThreshold < 1.0f && batch.state.texture) {
            static const std::string kThreshold = "u_alphaThreshold";  // made once: no allocation per draw
            int location = program->getUniformLocation(kThreshold);
            if (location >= 0) glUniform1f(location, t.alphaThreshold);
        } else if (batch.state.programState) {
            batch.state.programState->apply();
        }
        GLState::bindTexture(0, batch.state.texture ? batch.state.texture->getName() : 0);
        if (batch.state.texture) batch.state.texture->applySampling(batch.state.exactTexels);
        applyBlend(batch.state.blend);
        drawElements(batch);
        ++stats_.drawCalls;
        stats_.vertices += batch.vertexCount;
        if (pixelCounting_ && batch.quadsOnly) {
            double& pixels = batch.state.blend.isDisabled() ? stats_.opaquePixels : stats_.blendedPixels;
            const PixelGrid grid = pixelGrid();
            for (uint32_t i = 0; i + 4 <= batch.vertexCount; i += 4)
                pixels += quad::coveredPixels(vertices.data() + batch.firstVertex + i, grid);
        }
    }
    batches_.clear();
    occlusion_.clear();
    vertices_.clear();
    indices_.clear();
}

void Renderer::uploadQueue(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
    boundIndexBuffer_ = 0;
    if (!indices.empty()) {
        bindIndexBuffer(indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STREAM_DRAW);
    }
    glEnableVertexAttribArray(ShaderProgram::kAttribPosition);
    glEnableVertexAttribArray(ShaderProgram::kAttribColor);
    glEnableVertexAttribArray(ShaderProgram::kAttribTexCoord);
    glVertexAttribPointer(ShaderProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(ShaderProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
}

void Renderer::bindIndexBuffer(uint32_t buffer) {
    if (buffer == boundIndexBuffer_) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    boundIndexBuffer_ = buffer;
}

void Renderer::drawElements(const Batch& batch) {
    if (batch.quadsOnly) {
        // Quad runs start at a whole quad (see drawQuads), also in the queue
        // the occlusion cut rebuilds: it keeps every run's length but for
        // whole quads.
        bindIndexBuffer(quadIndexBuffer_);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.vertexCount / 4 * 6), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstVertex) / 4 * 6 * sizeof(uint16_t)));
    } else {
        bindIndexBuffer(indexBuffer_);
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint16_t)));
    }
}

void Renderer::cutHiddenParts() {
    const PixelGrid grid = pixelGrid();
    occlusion_.beginCut(vertices_.size());
    for (Batch& batch : batches_)
        static_cast<BatchSpan&>(batch) = occlusion_.cutBatch(batch, vertices_, indices_, grid);
    stats_.hiddenPixels += occlusion_.hiddenPixels();
}

void Renderer::programStateChanging(const ProgramState* state) {
    if (queueUses(state)) flush();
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
