// What the two magnified views, the zoom view and the germ view, share: the
// dark screen with a lens-shaped hole, and the closed paths their wandering
// monsters walk.
#pragma once

#include <array>
#include <vector>

#include "engine/base/Size.h"
#include "engine/base/Vec2.h"

namespace engine {
class ClippingNode;
class Node;
}  // namespace engine

class MagnifiedView {
public:
    /// Three relative moves (design units) that bring a wanderer back to its start.
    using MovePath = std::array<engine::Vec2, 3>;
    /// The wandering monsters' paths, selected by "Flag" (zoom) or "Rotation" (germs).
    static constexpr int kMovePathCount = 6;
    /// Number of points of the lens ellipse.
    static constexpr int kLensPoints = 200;

    MagnifiedView() = delete;

    /// The path of selector `index`, or null outside 0..5.
    static const MovePath* movePath(int index);
    /// The 200-point ellipse just inside a lens picture of `size`, around (0, 0).
    static std::vector<engine::Vec2> lensOutline(const engine::Size& size);
    /// Adds to `panel` a window-sized inverted clipping node that shows the
    /// dark picture, stretched by `pictureScale` as the layout is, everywhere
    /// but inside the lens ellipse of `lensPicture`, the hole under that
    /// picture's anchor. Its stencil is the ellipse's drawing node. Owned by `panel`.
    static engine::ClippingNode* addDarkOverlay(engine::Node* panel, const engine::Node* lensPicture,
                                                const engine::Size& windowSize,
                                                const engine::Vec2& pictureScale);
    /// Puts the overlay's hole under the anchor point of `lensPicture`.
    static void centreHoleOn(engine::ClippingNode* overlay, const engine::Node* lensPicture);
};
