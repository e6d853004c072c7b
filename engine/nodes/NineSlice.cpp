#include "engine/nodes/NineSlice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// One column or row: where it lies in the box (from the box's start) and
// which texels of the upright frame it shows (from the frame's start).
struct Span {
    float from = 0, to = 0;
    float texFrom = 0, texTo = 0;
};

// The three spans of one axis: a frame `length` texels long whose middle
// starts at `middleStart` and is `middle` long, laid over `target` units.
std::array<Span, 3> spansOf(float length, float middleStart, float middle, float target) {
    const float head = middleStart, tail = length - middleStart - middle;
    float headOut = head, tailOut = tail;
    if (head + tail > target) {
        const float k = head + tail > 0 ? target / (head + tail) : 0;
        headOut = head * k;
        tailOut = target - headOut;
    }
    std::array<Span, 3> spans{{{0, headOut, 0, head},
                               {headOut, target - tailOut, head, head + middle},
                               {target - tailOut, target, head + middle, length}}};
    bool resampled = false;
    for (Span& s : spans) {
        const float texels = s.texTo - s.texFrom;
        if (std::fabs(s.to - s.from - texels) <= 1e-4f) continue;
        const float inset = std::min(0.5f, texels / 2);
        s.texFrom += inset;
        s.texTo -= inset;
        resampled = true;
    }
    // Shown texel for texel, the three are one span.
    if (!resampled) spans = {{{0, target, 0, length}, {}, {}}};
    return spans;
}

}  // namespace

size_t NineSlice::layOut(const Source& source, const Rect& box, bool flippedX, bool flippedY, Quad* out) {
    const Size& frame = source.rect.size;
    const Rect& insets = source.capInsets;
    const std::array<Span, 3> columns =
        spansOf(frame.width, insets.origin.x, insets.size.width, box.size.width);
    // Rows run down from the top, as the frame's texels do.
    const std::array<Span, 3> rows =
        spansOf(frame.height, insets.origin.y, insets.size.height, box.size.height);
    const float tw = source.textureSize.width, th = source.textureSize.height;

    // A point of the upright frame (texels, y down) as a texture coordinate.
    // Stored turned clockwise, the upright left edge lies along the stored
    // top and the upright top edge along the stored right.
    auto texCoord = [&](Vertex& v, float ux, float uy) {
        float sx = source.rect.origin.x + ux, sy = source.rect.origin.y + uy;
        if (source.rotated) sx = source.rect.origin.x + frame.height - uy, sy = source.rect.origin.y + ux;
        v.u = tw > 0 ? sx / tw : 0;
        v.v = th > 0 ? sy / th : 0;
    };

    size_t count = 0;
    for (const Span& row : rows) {
        for (const Span& column : columns) {
            if (column.to <= column.from || row.to <= row.from) continue;
            float x0 = column.from, x1 = column.to;
            float yTop = box.size.height - row.from, yBottom = box.size.height - row.to;
            // Mirroring moves the piece to the other side of the box; its left
            // edge then shows the texels of its right one.
            float uLeft = column.texFrom, uRight = column.texTo;
            float vTop = row.texFrom, vBottom = row.texTo;
            if (flippedX) {
                std::swap(x0, x1);
                x0 = box.size.width - x0, x1 = box.size.width - x1;
                std::swap(uLeft, uRight);
            }
            if (flippedY) {
                std::swap(yTop, yBottom);
                yTop = box.size.height - yTop, yBottom = box.size.height - yBottom;
                std::swap(vTop, vBottom);
            }
            Quad& q = out[count++];
            x0 += box.origin.x, x1 += box.origin.x;
            yTop += box.origin.y, yBottom += box.origin.y;
            q.bl.x = x0, q.bl.y = yBottom;
            q.br.x = x1, q.br.y = yBottom;
            q.tl.x = x0, q.tl.y = yTop;
            q.tr.x = x1, q.tr.y = yTop;
            texCoord(q.bl, uLeft, vBottom);
            texCoord(q.br, uRight, vBottom);
            texCoord(q.tl, uLeft, vTop);
            texCoord(q.tr, uRight, vTop);
        }
    }
    return count;
}

}  // namespace engine
