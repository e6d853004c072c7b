// What later opaque draws cover, cut out of the quads queued under them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/render/QuadGeometry.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// A run of queued vertices drawn with one state. `quadsOnly`: four vertices
/// a quad, two triangles each (bl, br, tl) and (br, tr, tl), which the
/// renderer's fixed quad indices draw, so such a run has no indices of its
/// own; otherwise triangles through the run of indices.
struct BatchSpan {
    uint32_t firstVertex = 0, vertexCount = 0;
    uint32_t firstIndex = 0, indexCount = 0;
    bool quadsOnly = true;
};

/// Collects, while a queue of world-space quads is built, the upright boxes
/// that draws cover opaquely, each with the queue position it lies over;
/// then rebuilds the queue, batch by batch, with what they hide cut out of
/// the upright quads queued before them, so those pixels are shaded once.
/// Only cuts worth their extra vertices are made: occluders of at least
/// 1024 pixels, pieces of at least 512, at most 48 pieces a quad and 128
/// occluders a queue. Storage is kept between queues. No GL.
class OcclusionCuller {
public:
    OcclusionCuller();

    /// Records what quad `q` (bl, br, tl, tr in world space, its first vertex
    /// at `above` in the queue) covers opaquely: all of it when `whole`, else
    /// where it shows `opaqueTexels` (texels of a texture of `texturePixels`,
    /// y down from its top left), which needs opaque corners and texture
    /// coordinates running along its sides. Boxes shrink to whole pixels.
    void addQuad(const Vertex* q, uint32_t above, bool whole, std::span<const Rect> opaqueTexels,
                 Size texturePixels, const PixelGrid& grid);
    bool empty() const { return occluders_.empty(); }

    /// Starts rebuilding a queue of `queuedVertices` vertices.
    void beginCut(size_t queuedVertices);
    /// Appends `batch` of the queue to the rebuilt one, less what is hidden,
    /// and gives where it lies there.
    BatchSpan cutBatch(const BatchSpan& batch, std::span<const Vertex> vertices,
                       std::span<const uint16_t> indices, const PixelGrid& grid);
    /// The rebuilt queue.
    const std::vector<Vertex>& vertices() const { return cutVertices_; }
    const std::vector<uint16_t>& indices() const { return cutIndices_; }
    /// Target pixels cut out since beginCut().
    double hiddenPixels() const { return hiddenPixels_; }

    /// Forgets the occluders, for the next queue.
    void clear() { occluders_.clear(); }

private:
    // An upright rectangle in world space.
    struct Box {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float area() const { return (x1 - x0) * (y1 - y0); }
    };
    // Where a draw covers opaquely what was queued before vertex `above`.
    struct Occluder {
        Box box;
        uint32_t above = 0;
    };

    void addBox(Box box, uint32_t above, const PixelGrid& grid);
    // Appends quad `q`, whose first vertex is at `at` in the queue, less
    // what occluders queued after it cover.
    void appendCut(const Vertex* q, uint32_t at, const PixelGrid& grid);
    void appendQuad(const Vertex* corners);

    std::vector<Occluder> occluders_;
    std::vector<Vertex> cutVertices_;
    std::vector<uint16_t> cutIndices_;
    std::vector<Box> pieces_, piecesNext_;
    std::vector<uint16_t> byArea_;
    size_t cutRoom_ = 0;
    double hiddenPixels_ = 0;
};

}  // namespace engine
