// Draws the scene graph through GL ES 2, batching what it can.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/core/DirectorHooks.h"
#include "engine/render/OcclusionCuller.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class ShaderProgram;

/// Nodes draw while the scene is visited, in scene-graph order: each call
/// transforms its vertices to world space at once and appends them to the
/// open batch; a batch closes when the next draw needs another texture,
/// program, program state or blend, and is one draw call. Closed batches
/// wait until flush(), which a render target change, a stencil step, a
/// read-back or the end of the frame call: then what later opaque draws
/// cover is cut out of the quads under them (see setOcclusionCulling) and
/// the batches go to GL in order. Vertex storage is kept between frames, so
/// an idle frame allocates nothing.
///
/// World space is the design space of the Director: the main target's
/// projection is an orthographic one over the design size, origin at the
/// bottom left, shown in the letterboxed viewport. A render texture's
/// projection covers its own pixels, origin at its bottom left.
///
/// As the Director's hooks it draws the running scene each frame: design
/// size and letterbox come from the Director, then the scene is visited
/// with getMatrix() as its parent transform. One renderer per GL context;
/// main thread only.
class Renderer : public DirectorHooks {
public:
    /// Needs a current GL context; builds the default programs.
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer made last and still alive (not owned); null when none.
    static Renderer* current();

    // -- the frame ----------------------------------------------------------

    /// Design size the main projection spans, in design units.
    void setDesignSize(Size designSize);
    Size getDesignSize() const { return designSize_; }
    /// The part of the window (pixels, origin bottom left) the design area is
    /// shown in: the show-all letterbox.
    void setViewport(const Rect& pixels);
    const Rect& getViewport() const { return viewport_; }
    /// The whole drawable, in pixels; the letterbox bars are cleared too.
    void setFrameSize(int width, int height);

    void setClearColor(const Color4F& color) { clearColor_ = color; }
    const Color4F& getClearColor() const { return clearColor_; }

    /// Starts a frame on the window: binds it, clears its colour over the
    /// whole frame (bars included), resets the counters and the matrix stack.
    /// The clear waits for the frame's first draw and is left out when that
    /// draw is an opaque quad covering the whole frame (see setClearSkipping).
    void beginFrame();
    /// Sends what is queued. The caller swaps buffers.
    void endFrame();
    /// Sends the open batch now.
    void flush();

    /// beginFrame(), the scene's visit, endFrame(): one frame of the Director.
    void drawScene(Scene* scene) override;

    // -- drawing ------------------------------------------------------------

    /// Appends quads whose corners are in the space `transform` maps to world
    /// space. Colours must be premultiplied. `opaqueTexels`: rectangles of
    /// the texture, in texels (y down from its top left), inside which every
    /// sample is fully opaque (SpriteFrame::getOpaqueRegions); a quad drawn
    /// at full opacity with the normal blend covers whatever is under it
    /// where it shows them, as a draw with blending off covers all of its
    /// quad.
    void drawQuads(const Quad* quads, size_t count, const Mat4& transform, const DrawState& state,
                   std::span<const Rect> opaqueTexels = {});
    void drawQuad(const Quad& quad, const Mat4& transform, const DrawState& state) {
        drawQuads(&quad, 1, transform, state);
    }
    /// Appends indexed triangles (three indices each, into `vertices`).
    void drawTriangles(const Vertex* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                       const Mat4& transform, const DrawState& state);

    /// Draws marked opaque with the normal blend and the default program go
    /// out with blending off (the same pixels, no read of the target). On
    /// by default; off for comparisons.
    void setOpaqueDrawing(bool enabled);
    bool isOpaqueDrawing() const { return opaqueDrawing_; }
    /// Quads that map texels one to one onto whole pixels (upright, unscaled,
    /// at whole-pixel corners) are sampled blocky, which gives the colours
    /// smooth sampling gives there for less work. On by default.
    void setExactTexelSampling(bool enabled);
    bool isExactTexelSampling() const { return exactTexelSampling_; }
    /// Leaving out the frame clear when the first draw covers the frame
    /// opaquely. On by default; off for comparisons.
    void setClearSkipping(bool enabled) { clearSkipping_ = enabled; }
    bool isClearSkipping() const { return clearSkipping_; }
    /// Cutting out of upright quads the parts that upright draws later in
    /// the same flush cover opaquely (see drawQuads), so those pixels are
    /// shaded once. Only cuts worth their extra vertices are made: pieces of
    /// at least a few hundred pixels, a bounded number per quad. On by
    /// default; off for comparisons.
    void setOcclusionCulling(bool enabled);
    bool isOcclusionCulling() const { return occlusionCulling_; }
    /// Counting the pixels quads cover (RenderStats::blendedPixels and
    /// opaquePixels), for benchmarks and tests: a pass over every quad
    /// sent. Off by default.
    void setPixelCounting(bool enabled) { pixelCounting_ = enabled; }
    bool isPixelCounting() const { return pixelCounting_; }

    /// Largest batch, in vertices (at most 65536: indices are 16 bits). A
    /// batch that fills up is sent at once; with `startEach`, GL is also
    /// told to start on it (glFlush), so that a software rasterizer draws it
    /// on its worker threads while the next one is being built. The default
    /// is 65536 without early starts on a GPU, and 8192 with them on a
    /// software rasterizer (llvmpipe, softpipe), where that overlap pays.
    void setBatchLimit(size_t vertices, bool startEach);

    // -- the model-view stack -----------------------------------------------
    // The Director visits the scene with getMatrix() as the root transform;
    // code that draws a node into a render texture "with the current matrix"
    // passes getMatrix() to the node's visit. Identity at each frame start.

    void pushMatrix();
    /// Pops one level; popping the last one is misuse (reported, ignored).
    void popMatrix();
    void loadMatrix(const Mat4& matrix);
    void multiplyMatrix(const Mat4& matrix);
    const Mat4& getMatrix() const { return matrixStack_.back(); }

    // -- render targets (used by RenderTexture) -----------------------------

    /// Redirects drawing to a framebuffer of `width` x `height` pixels until
    /// the matching popRenderTarget(). Flushes first; stencil levels of the
    /// outer target are set aside and restored on pop.
    void pushRenderTarget(uint32_t framebuffer, int width, int height);
    void popRenderTarget();
    /// Framebuffer drawing goes to now (0 for the window).
    uint32_t getCurrentFramebuffer() const;
    /// The projection of the current target.
    const Mat4& getProjection() const;

    // -- stencil clipping (used by ClippingNode) ----------------------------
    // A clipping node calls beginStencilMask(), draws its stencil shape,
    // calls beginStencilContent(), draws its children, then endStencil().
    // Levels nest up to kMaxStencilLevels, each on its own stencil bit.

    static constexpr int kMaxStencilLevels = 8;

    /// Starts a new level: what is drawn until beginStencilContent() only
    /// marks the stencil (nothing reaches colour). Fragments of textured
    /// draws whose alpha is not above `alphaThreshold` do not mark (the
    /// alpha-test program stands in for the draw's own); 1 or more marks
    /// whole shapes. Inverted: content shows everywhere except the marks.
    /// Past the last level the content is drawn unclipped (logged once).
    void beginStencilMask(bool inverted, float alphaThreshold = 1.0f);
    /// What is drawn until endStencil() shows only where the levels allow.
    void beginStencilContent();
    void endStencil();
    int getStencilDepth() const;

    // -- read-back and figures ----------------------------------------------

    /// Flushes and reads a rectangle of the current target (pixels, origin
    /// bottom left) as RGBA8 with row 0 at the top, premultiplied as stored.
    std::vector<uint8_t> readPixels(int x, int y, int width, int height);

    /// Counters since beginFrame() (or resetStats()).
    const RenderStats& getStats() const { return stats_; }
    void resetStats() { stats_ = {}; }

    /// Called by ProgramState when a value changes: draws queued with that
    /// state go out first, with the values they were issued with.
    void programStateChanging(const ProgramState* state);

private:
    struct Target {
        uint32_t framebuffer = 0;
        Rect viewport;
        Mat4 projection;
        uint64_t projectionStamp = 0;
        int stencilDepth = 0;
        bool stencilWriting = false;
        // Levels opened past the last stencil bit, and whether the top one
        // is still taking its shape (which is then dropped).
        int overflowLevels = 0;
        bool overflowWriting = false;
        uint32_t stencilInverted = 0;
        float alphaThreshold = 1.0f;
        // What the projection spans, in world units, and target pixels per
        // square world unit (for the covered-pixel figures).
        Size extent;
        float pixelsPerArea = 1;
    };

    // A run of the queue drawn with one state; quadsOnly when drawQuads alone
    // put it there.
    struct Batch : BatchSpan {
        DrawState state;
    };

    // Makes room for `vertexCount` more vertices: a full queue goes out.
    void makeRoom(size_t vertexCount);
    // Puts what follows vertex `end` of the queue in a batch of `state`,
    // closing the open one there if its state differs.
    void openBatch(const DrawState& state, size_t end);
    void appendVertices(size_t vertexCount, const DrawState& state);
    // Indices for `quadCount` quads from vertex `firstVertex` of the queue,
    // for quads drawn in a batch of triangles.
    void appendQuadIndices(size_t firstVertex, size_t quadCount);
    void closeBatch() { closeBatchAt(vertices_.size()); }
    void closeBatchAt(size_t end);
    bool queueUses(const ProgramState* state) const;
    DrawState effectiveState(const DrawState& state) const;
    // Rebuilds the queue in occlusion_ without what the occluders hide;
    // batches are renumbered to match.
    void cutHiddenParts();
    PixelGrid pixelGrid() const;
    // Puts the queue to draw (`vertices`, and the triangles' `indices`) in
    // the GL buffers.
    void uploadQueue(const std::vector<Vertex>& vertices, const std::vector<uint16_t>& indices);
    void bindIndexBuffer(uint32_t buffer);
    // The draw call of one batch of the uploaded queue.
    void drawElements(const Batch& batch);
    // Issues the frame clear that beginFrame() put off, unless the queue
    // starts with an opaque quad covering the whole frame.
    void resolvePendingClear();
    bool queueStartsCoveringFrame() const;
    ShaderProgram* programFor(const DrawState& state) const;
    bool suppressDraws() const;
    void visitScene(Scene* scene);
    void bindTarget(const Target& target);
    void applyStencil(const Target& target);
    void applyBlend(const BlendFunc& blend);
    Target& target() { return targets_.back(); }
    const Target& target() const { return targets_.back(); }

    Size designSize_{640, 960};
    Rect viewport_{0, 0, 640, 960};
    int frameWidth_ = 640;
    int frameHeight_ = 960;
    Color4F clearColor_{0, 0, 0, 1};

    std::vector<Mat4> matrixStack_;
    std::vector<Target> targets_;
    uint64_t nextProjectionStamp_ = 1;

    // What waits for the next flush: closed batches, then the open one.
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    std::vector<Batch> batches_;
    Batch open_;
    bool batchOpen_ = false;
    size_t batchLimit_ = 65536;
    bool startFullBatches_ = false;
    bool opaqueDrawing_ = true;
    bool clearSkipping_ = true;
    bool exactTexelSampling_ = true;
    bool occlusionCulling_ = true;
    bool clearPending_ = false;

    bool pixelCounting_ = false;

    // What covers what in the queue, and the queue rebuilt without it.
    OcclusionCuller occlusion_;

    // The buffers belong to the context current when the renderer was made.
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t quadIndexBuffer_ = 0;
    // The index buffer the uploaded queue's draws have bound so far.
    uint32_t boundIndexBuffer_ = 0;
    uint32_t contextGeneration_ = 0;
    // The blend as last set, to skip redundant calls.
    BlendFunc boundBlend_{0xffffffffu, 0xffffffffu};
    bool overflowLogged_ = false;

    RenderStats stats_;
};

}  // namespace engine
