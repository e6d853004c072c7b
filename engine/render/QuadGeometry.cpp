#include "engine/render/QuadGeometry.h"

#include <algorithm>

namespace engine::quad {

bool mapsTexelsExactly(const Vertex* q, Size texturePixels, const PixelGrid& grid) {
    // Texture coordinates must run along the sides, u across and v up, or
    // (a frame stored turned) the other way round.
    if (!isUprightRect(q)) return false;
    const float tw = texturePixels.width, th = texturePixels.height;
    const bool straight = nearlySame(q[0].u, q[2].u) && nearlySame(q[1].u, q[3].u) &&
                          nearlySame(q[0].v, q[1].v) && nearlySame(q[2].v, q[3].v);
    const bool turned = !straight && nearlySame(q[0].u, q[1].u) && nearlySame(q[2].u, q[3].u) &&
                        nearlySame(q[0].v, q[2].v) && nearlySame(q[1].v, q[3].v);
    if (!straight && !turned) return false;
    // Texels where the sides start and end: across from bl to br, up from bl to tl.
    const float across0 = straight ? q[0].u * tw : q[0].v * th,
                across1 = straight ? q[1].u * tw : q[1].v * th;
    const float up0 = straight ? q[0].v * th : q[0].u * tw, up1 = straight ? q[2].v * th : q[2].u * tw;
    const float sx = grid.viewport.size.width / grid.extent.width,
                sy = grid.viewport.size.height / grid.extent.height;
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

double coveredPixels(const Vertex* q, const PixelGrid& grid) {
    const float ax = q[1].x - q[0].x, ay = q[1].y - q[0].y;
    const float bx = q[2].x - q[0].x, by = q[2].y - q[0].y;
    double area = std::fabs(static_cast<double>(ax) * by - static_cast<double>(ay) * bx);
    if (area <= 0) return 0;
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, q[i].x), maxX = std::max(maxX, q[i].x);
        minY = std::min(minY, q[i].y), maxY = std::max(maxY, q[i].y);
    }
    const double boxArea = static_cast<double>(maxX - minX) * (maxY - minY);
    const double onW = std::min(maxX, grid.extent.width) - std::max(minX, 0.0f);
    const double onH = std::min(maxY, grid.extent.height) - std::max(minY, 0.0f);
    if (onW <= 0 || onH <= 0) return 0;
    if (boxArea > 0) area *= std::min(1.0, (onW * onH) / boxArea);
    return area * grid.pixelsPerArea;
}

}  // namespace engine::quad
