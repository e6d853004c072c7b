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
    /// A window-sized inverted clipping node showing `blackPicture` everywhere
    /// but inside a lens ellipse for a lens picture of `lensSize`; its
    /// stencil is the ellipse's drawing node. Autoreleased.
    static engine::ClippingNode* createDarkOverlay(const engine::Size& lensSize, engine::Node* blackPicture,
                                                   const engine::Size& windowSize);
    /// Puts the overlay's hole under the anchor point of `lensPicture`.
    static void centreHoleOn(engine::ClippingNode* overlay, const engine::Node* lensPicture);
};
