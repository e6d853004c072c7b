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

// Occlusion: at most this many occluders a flush and pieces a quad; an
// occluder smaller than this many pixels, or a cut taking fewer from a
// piece, is not worth the extra vertices.
constexpr size_t kMaxOccluders = 128;
constexpr size_t kMaxPieces = 48;
constexpr double kMinOccluderPixels = 1024;
constexpr double kMinCutPixels = 512;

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
// Tolerance for texture coordinates (0 to 1 across a texture): well under
// a texel of the largest one.
constexpr float kFlat = 1e-6f;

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
    cutVertices_.reserve(kInitialQuads * 4);
    cutIndices_.reserve(kInitialQuads * 6);
    batches_.reserve(256);
    occluders_.reserve(kMaxOccluders);
    pieces_.reserve(kMaxPieces * 4);
    byArea_.reserve(kMaxOccluders);
    piecesNext_.reserve(kMaxPieces * 4);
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

void Renderer::setOcclusionCulling(bool enabled) {
    flush();
    occlusionCulling_ = enabled;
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
    if (batchOpen_ && !(state == open_.state)) closeBatch();
    if (!vertices_.empty() && vertices_.size() + vertexCount > batchLimit_) {
        flush();
        if (startFullBatches_) glFlush();
    }
    if (!batchOpen_) {
        open_ = Batch{state, static_cast<uint32_t>(vertices_.size()),
                      0,     static_cast<uint32_t>(indices_.size()),
                      0,     true};
        batchOpen_ = true;
    }
}

void Renderer::closeBatch() {
    if (!batchOpen_) return;
    batchOpen_ = false;
    open_.vertexCount = static_cast<uint32_t>(vertices_.size()) - open_.firstVertex;
    open_.indexCount = static_cast<uint32_t>(indices_.size()) - open_.firstIndex;
    if (open_.indexCount > 0) batches_.push_back(open_);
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
            if (occludes)
                addOccluders(v, static_cast<uint32_t>(base + i * 4), opaque, opaqueTexels, state.texture);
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
    open_.quadsOnly = false;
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
    const bool cut = !occluders_.empty();
    if (cut) cutHiddenParts();
    const std::vector<Vertex>& vertices = cut ? cutVertices_ : vertices_;
    const std::vector<uint16_t>& indices = cut ? cutIndices_ : indices_;
    if (!batches_.empty() && !indices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STREAM_DRAW);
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
    for (const Batch& batch : batches_) {
        if (batch.indexCount == 0) continue;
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
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<size_t>(batch.firstIndex) * sizeof(uint16_t)));
        ++stats_.drawCalls;
        stats_.vertices += batch.vertexCount;
        if (batch.quadsOnly)
            for (uint32_t i = 0; i + 4 <= batch.vertexCount; i += 4)
                countPixels(vertices.data() + batch.firstVertex + i, batch.state.blend.isDisabled());
    }
    batches_.clear();
    occluders_.clear();
    vertices_.clear();
    indices_.clear();
}

void Renderer::programStateChanging(const ProgramState* state) {
    if (queueUses(state)) flush();
}

// -- occlusion -------------------------------------------------------------

void Renderer::addOccluders(const Vertex* q, uint32_t above, bool whole, std::span<const Rect> opaqueTexels,
                            const Texture2D* texture) {
    // bl, br, tl, tr in world space; a part of the quad is given by (a, b)
    // in [0, 1]^2, a along bl-br and b along bl-tl.
    auto cover = [&](float a0, float a1, float b0, float b1) {
        const float ax = q[1].x - q[0].x, ay = q[1].y - q[0].y, bx = q[2].x - q[0].x, by = q[2].y - q[0].y;
        const float xs[4] = {q[0].x + a0 * ax + b0 * bx, q[0].x + a1 * ax + b0 * bx,
                             q[0].x + a1 * ax + b1 * bx, q[0].x + a0 * ax + b1 * bx};
        const float ys[4] = {q[0].y + a0 * ay + b0 * by, q[0].y + a1 * ay + b0 * by,
                             q[0].y + a1 * ay + b1 * by, q[0].y + a0 * ay + b1 * by};
        // The upright box between the middle two corners each way lies
        // inside a turned rectangle (and is the rectangle when upright);
        // checked, since a sheared quad need not hold it.
        float sx[4], sy[4];
        std::copy(xs, xs + 4, sx);
        std::copy(ys, ys + 4, sy);
        std::sort(sx, sx + 4);
        std::sort(sy, sy + 4);
        const Box box{sx[1], sy[1], sx[2], sy[2]};
        if (box.x1 <= box.x0 || box.y1 <= box.y0) return;
        float turn = 0;
        for (int e = 0; e < 4; ++e) {
            const int n = (e + 1) % 4;
            const float ex = xs[n] - xs[e], ey = ys[n] - ys[e];
            for (float cx : {box.x0, box.x1})
                for (float cy : {box.y0, box.y1}) {
                    const float side = ex * (cy - ys[e]) - ey * (cx - xs[e]);
                    if (turn == 0) turn = side > 0 ? 1.0f : side < 0 ? -1.0f : 0.0f;
                    if (side * turn < -kEps * (std::fabs(ex) + std::fabs(ey))) return;
                }
        }
        addOccluder(box, above);
    };
    if (whole) {
        cover(0, 1, 0, 1);
        return;
    }
    // Translucent corners let what is under show through everywhere.
    for (int i = 0; i < 4; ++i)
        if (q[i].color.a != 255) return;
    // Texture coordinates must run along the quad's sides (u along one, v
    // along the other), so a rectangle of texels shows as a part of it.
    const float e1u = q[1].u - q[0].u, e1v = q[1].v - q[0].v;
    const float e2u = q[2].u - q[0].u, e2v = q[2].v - q[0].v;
    const bool straight = std::fabs(e1v) <= kFlat && std::fabs(e2u) <= kFlat;
    const bool turned = std::fabs(e1u) <= kFlat && std::fabs(e2v) <= kFlat;
    const float det = e1u * e2v - e1v * e2u;
    if ((!straight && !turned) || std::fabs(det) < 1e-12f || !texture) return;
    const float tw = static_cast<float>(texture->getPixelsWide()),
                th = static_cast<float>(texture->getPixelsHigh());
    for (const Rect& texels : opaqueTexels) {
        float aMin = 1, aMax = 0, bMin = 1, bMax = 0;
        bool first = true;
        for (float x : {texels.getMinX(), texels.getMaxX()})
            for (float y : {texels.getMinY(), texels.getMaxY()}) {
                const float du = x / tw - q[0].u, dv = y / th - q[0].v;
                const float a = (du * e2v - dv * e2u) / det, b = (e1u * dv - e1v * du) / det;
                aMin = first ? a : std::min(aMin, a), aMax = first ? a : std::max(aMax, a);
                bMin = first ? b : std::min(bMin, b), bMax = first ? b : std::max(bMax, b);
                first = false;
            }
        aMin = std::max(aMin, 0.0f), aMax = std::min(aMax, 1.0f);
        bMin = std::max(bMin, 0.0f), bMax = std::min(bMax, 1.0f);
        if (aMin < aMax && bMin < bMax) cover(aMin, aMax, bMin, bMax);
    }
}

void Renderer::addOccluder(Box box, uint32_t above) {
    if (occluders_.size() >= kMaxOccluders) return;
    // Shrunk to whole pixels of the target, so a cut's edges fall between
    // pixels and every pixel it takes lies wholly under the occluder.
    const Target& t = target();
    const float sx = t.viewport.size.width / t.extent.width, sy = t.viewport.size.height / t.extent.height;
    const float ox = t.viewport.origin.x, oy = t.viewport.origin.y;
    const float px0 = std::ceil(ox + box.x0 * sx - kEps), px1 = std::floor(ox + box.x1 * sx + kEps);
    const float py0 = std::ceil(oy + box.y0 * sy - kEps), py1 = std::floor(oy + box.y1 * sy + kEps);
    if (px1 <= px0 || py1 <= py0 ||
        static_cast<double>(px1 - px0) * static_cast<double>(py1 - py0) < kMinOccluderPixels)
        return;
    occluders_.push_back({Box{(px0 - ox) / sx, (py0 - oy) / sy, (px1 - ox) / sx, (py1 - oy) / sy}, above});
}

void Renderer::cutHiddenParts() {
    cutVertices_.clear();
    cutIndices_.clear();
    // Indices are 16 bits: pieces may add vertices only up to that.
    cutRoom_ = kMaxBatchVertices - std::min(vertices_.size(), kMaxBatchVertices);
    // The largest occluders cut first, so the bound on pieces stops the
    // smaller cuts.
    byArea_.clear();
    for (size_t i = 0; i < occluders_.size(); ++i) byArea_.push_back(static_cast<uint16_t>(i));
    // (std::sort, not stable_sort, which may allocate; ties go by order.)
    std::sort(byArea_.begin(), byArea_.end(), [this](uint16_t a, uint16_t b) {
        const float areaA = occluders_[a].box.area(), areaB = occluders_[b].box.area();
        return areaA != areaB ? areaA > areaB : a < b;
    });
    for (Batch& batch : batches_) {
        const auto firstVertex = static_cast<uint32_t>(cutVertices_.size());
        const auto firstIndex = static_cast<uint32_t>(cutIndices_.size());
        const Vertex* from = vertices_.data() + batch.firstVertex;
        if (batch.quadsOnly) {
            for (uint32_t i = 0; i + 4 <= batch.vertexCount; i += 4)
                appendCut(from + i, batch.firstVertex + i);
        } else {
            cutVertices_.insert(cutVertices_.end(), from, from + batch.vertexCount);
            for (uint32_t i = 0; i < batch.indexCount; ++i)
                cutIndices_.push_back(
                    static_cast<uint16_t>(indices_[batch.firstIndex + i] - batch.firstVertex + firstVertex));
        }
        batch.firstVertex = firstVertex;
        batch.vertexCount = static_cast<uint32_t>(cutVertices_.size()) - firstVertex;
        batch.firstIndex = firstIndex;
        batch.indexCount = static_cast<uint32_t>(cutIndices_.size()) - firstIndex;
    }
}

void Renderer::appendCut(const Vertex* q, uint32_t at) {
    auto appendQuad = [this](const Vertex* corners) {
        auto b = static_cast<uint16_t>(cutVertices_.size());
        cutVertices_.insert(cutVertices_.end(), corners, corners + 4);
        for (uint16_t k : {0, 1, 2, 1, 3, 2}) cutIndices_.push_back(static_cast<uint16_t>(b + k));
    };
    const Target& t = target();
    // Only an upright quad whose texture coordinates and depth run evenly
    // across it, in one colour, can be cut into pieces that draw the same.
    const bool even = std::fabs(q[3].u - (q[1].u + q[2].u - q[0].u)) <= kFlat &&
                      std::fabs(q[3].v - (q[1].v + q[2].v - q[0].v)) <= kFlat &&
                      nearlySame(q[3].z, q[1].z + q[2].z - q[0].z);
    const bool oneColour = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
    // Occluders are queued in draw order: only those after the quad's
    // vertices lie over it.
    if (occluders_.back().above <= at || !isUprightRect(q) || !even || !oneColour) {
        appendQuad(q);
        return;
    }
    const Box quad{std::min(q[0].x, q[1].x), std::min(q[0].y, q[2].y), std::max(q[0].x, q[1].x),
                   std::max(q[0].y, q[2].y)};
    pieces_.clear();
    pieces_.push_back(quad);
    for (size_t i = 0; i < byArea_.size() && !pieces_.empty(); ++i) {
        if (occluders_[byArea_[i]].above <= at) continue;
        const Box& over = occluders_[byArea_[i]].box;
        piecesNext_.clear();
        for (const Box& p : pieces_) {
            const Box in{std::max(p.x0, over.x0), std::max(p.y0, over.y0), std::min(p.x1, over.x1),
                         std::min(p.y1, over.y1)};
            if (in.x1 <= in.x0 || in.y1 <= in.y0 ||
                static_cast<double>(in.area()) * t.pixelsPerArea < kMinCutPixels) {
                piecesNext_.push_back(p);
                continue;
            }
            // What is left: the rows below and above the cut, and the parts
            // beside it.
            if (in.y0 > p.y0) piecesNext_.push_back({p.x0, p.y0, p.x1, in.y0});
            if (in.y1 < p.y1) piecesNext_.push_back({p.x0, in.y1, p.x1, p.y1});
            if (in.x0 > p.x0) piecesNext_.push_back({p.x0, in.y0, in.x0, in.y1});
            if (in.x1 < p.x1) piecesNext_.push_back({in.x1, in.y0, p.x1, in.y1});
        }
        // Too many pieces, or no room for them: keep the cuts made so far.
        const size_t added = piecesNext_.size() > 1 ? (piecesNext_.size() - 1) * 4 : 0;
        if (piecesNext_.size() > kMaxPieces || added > cutRoom_) continue;
        pieces_.swap(piecesNext_);
    }
    if (pieces_.size() == 1 && pieces_[0].area() == quad.area()) {
        appendQuad(q);
        return;
    }
    cutRoom_ -= std::min(cutRoom_, pieces_.size() > 1 ? (pieces_.size() - 1) * 4 : 0);
    double kept = 0;
    // Each piece's corners take the values the quad has there.
    const float dx = q[1].x - q[0].x, dy = q[2].y - q[0].y;
    auto valuesAt = [&](float x, float y) {
        const float a = (x - q[0].x) / dx, b = (y - q[0].y) / dy;
        Vertex v = q[0];
        v.x = x;
        v.y = y;
        v.z = q[0].z + a * (q[1].z - q[0].z) + b * (q[2].z - q[0].z);
        v.u = q[0].u + a * (q[1].u - q[0].u) + b * (q[2].u - q[0].u);
        v.v = q[0].v + a * (q[1].v - q[0].v) + b * (q[2].v - q[0].v);
        return v;
    };
    for (const Box& p : pieces_) {
        const Vertex corners[4] = {valuesAt(p.x0, p.y0), valuesAt(p.x1, p.y0), valuesAt(p.x0, p.y1),
                                   valuesAt(p.x1, p.y1)};
        appendQuad(corners);
        kept += p.area();
    }
    stats_.hiddenPixels += (static_cast<double>(quad.area()) - kept) * t.pixelsPerArea;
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
