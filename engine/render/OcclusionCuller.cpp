#include "engine/render/OcclusionCuller.h"

#include <algorithm>
#include <cmath>

namespace engine {

using quad::isUprightRect;
using quad::kEps;
using quad::kFlat;
using quad::nearlySame;

namespace {

// At most this many occluders a queue and pieces a quad; an occluder
// smaller than this many pixels, or a cut taking fewer from a piece, is not
// worth the extra vertices.
constexpr size_t kMaxOccluders = 128;
constexpr size_t kMaxPieces = 48;
constexpr double kMinOccluderPixels = 1024;
constexpr double kMinCutPixels = 512;
// Indices are 16-bit, so a queue holds at most this many vertices.
constexpr size_t kMaxVertices = 65536;
// Room kept from the start, so ordinary frames never grow the storage.
constexpr size_t kInitialQuads = 2048;

}  // namespace

OcclusionCuller::OcclusionCuller() {
    occluders_.reserve(kMaxOccluders);
    cutVertices_.reserve(kInitialQuads * 4);
    cutIndices_.reserve(kInitialQuads * 6);
    pieces_.reserve(kMaxPieces * 4);
    piecesNext_.reserve(kMaxPieces * 4);
    byArea_.reserve(kMaxOccluders);
}

void OcclusionCuller::addQuad(const Vertex* q, uint32_t above, bool whole, std::span<const Rect> opaqueTexels,
                              Size texturePixels, const PixelGrid& grid) {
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
        addBox(box, above, grid);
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
    if ((!straight && !turned) || std::fabs(det) < 1e-12f || texturePixels.isEmpty()) return;
    const float tw = texturePixels.width, th = texturePixels.height;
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

void OcclusionCuller::addBox(Box box, uint32_t above, const PixelGrid& grid) {
    if (occluders_.size() >= kMaxOccluders) return;
    // Shrunk to whole pixels of the target, so a cut's edges fall between
    // pixels and every pixel it takes lies wholly under the occluder.
    const float sx = grid.viewport.size.width / grid.extent.width,
                sy = grid.viewport.size.height / grid.extent.height;
    const float ox = grid.viewport.origin.x, oy = grid.viewport.origin.y;
    const float px0 = std::ceil(ox + box.x0 * sx - kEps), px1 = std::floor(ox + box.x1 * sx + kEps);
    const float py0 = std::ceil(oy + box.y0 * sy - kEps), py1 = std::floor(oy + box.y1 * sy + kEps);
    if (px1 <= px0 || py1 <= py0 ||
        static_cast<double>(px1 - px0) * static_cast<double>(py1 - py0) < kMinOccluderPixels)
        return;
    occluders_.push_back({Box{(px0 - ox) / sx, (py0 - oy) / sy, (px1 - ox) / sx, (py1 - oy) / sy}, above});
}

void OcclusionCuller::beginCut(size_t queuedVertices) {
    cutVertices_.clear();
    cutIndices_.clear();
    hiddenPixels_ = 0;
    // Indices are 16 bits: pieces may add vertices only up to that.
    cutRoom_ = kMaxVertices - std::min(queuedVertices, kMaxVertices);
    // The largest occluders cut first, so the bound on pieces stops the
    // smaller cuts.
    byArea_.clear();
    for (size_t i = 0; i < occluders_.size(); ++i) byArea_.push_back(static_cast<uint16_t>(i));
    // (std::sort, not stable_sort, which may allocate; ties go by order.)
    std::sort(byArea_.begin(), byArea_.end(), [this](uint16_t a, uint16_t b) {
        const float areaA = occluders_[a].box.area(), areaB = occluders_[b].box.area();
        return areaA != areaB ? areaA > areaB : a < b;
    });
}

BatchSpan OcclusionCuller::cutBatch(const BatchSpan& batch, std::span<const Vertex> vertices,
                                    std::span<const uint16_t> indices, const PixelGrid& grid) {
    const auto firstVertex = static_cast<uint32_t>(cutVertices_.size());
    const auto firstIndex = static_cast<uint32_t>(cutIndices_.size());
    const Vertex* from = vertices.data() + batch.firstVertex;
    if (batch.quadsOnly) {
        for (uint32_t i = 0; i + 4 <= batch.vertexCount; i += 4)
            appendCut(from + i, batch.firstVertex + i, grid);
    } else {
        cutVertices_.insert(cutVertices_.end(), from, from + batch.vertexCount);
        for (uint32_t i = 0; i < batch.indexCount; ++i)
            cutIndices_.push_back(
                static_cast<uint16_t>(indices[batch.firstIndex + i] - batch.firstVertex + firstVertex));
    }
    BatchSpan out = batch;
    out.firstVertex = firstVertex;
    out.vertexCount = static_cast<uint32_t>(cutVertices_.size()) - firstVertex;
    out.firstIndex = firstIndex;
    out.indexCount = static_cast<uint32_t>(cutIndices_.size()) - firstIndex;
    return out;
}

void OcclusionCuller::appendQuad(const Vertex* corners) {
    cutVertices_.insert(cutVertices_.end(), corners, corners + 4);
}

void OcclusionCuller::appendCut(const Vertex* q, uint32_t at, const PixelGrid& grid) {
    // Only an upright quad whose texture coordinates and depth run evenly
    // across it, in one colour, can be cut into pieces that draw the same.
    const bool even = std::fabs(q[3].u - (q[1].u + q[2].u - q[0].u)) <= kFlat &&
                      std::fabs(q[3].v - (q[1].v + q[2].v - q[0].v)) <= kFlat &&
                      nearlySame(q[3].z, q[1].z + q[2].z - q[0].z);
    const bool oneColour = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
    // Occluders are queued in draw order: only those after the quad's
    // vertices lie over it.
    if (occluders_.empty() || occluders_.back().above <= at || !isUprightRect(q) || !even || !oneColour) {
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
                static_cast<double>(in.area()) * grid.pixelsPerArea < kMinCutPixels) {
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
    hiddenPixels_ += (static_cast<double>(quad.area()) - kept) * grid.pixelsPerArea;
}

}  // namespace engine
