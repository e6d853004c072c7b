/*
 * Darkens the whole window except for a lens-shaped hole, by drawing the lens ellipse into the
 * stencil of an inverted clipping node. addDarkOverlay builds the node, takes the ellipse from
 * lensOutline and lets centreHoleOn line it up with the lens picture. The path table is separate
 * constant data, and no state is kept between calls.
 */
#include "Classes/GUI/Game/MagnifiedView.h"

#include <cmath>

#include "engine/base/Color.h"
#include "engine/nodes/ClippingNode.h"
#include "engine/nodes/DrawNode.h"
#include "engine/ui/ImageView.h"

using namespace engine;

namespace {

// Each sums to (0, 0).
const MagnifiedView::MovePath kMovePaths[MagnifiedView::kMovePathCount] = {
    {Vec2(80, -280), Vec2(200, 300), Vec2(-280, -20)},  {Vec2(-340, -160), Vec2(440, -100), Vec2(-100, 260)},
    {Vec2(-300, -140), Vec2(220, -180), Vec2(80, 320)}, {Vec2(-320, 60), Vec2(220, 320), Vec2(100, -380)},
    {Vec2(200, -220), Vec2(140, 280), Vec2(-340, -60)}, {Vec2(240, -120), Vec2(180, 220), Vec2(-420, -100)},
};

}  // namespace

// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// must not free it.
const MagnifiedView::MovePath* MagnifiedView::movePath(int index) {
    if (index < 0 || index >= kMovePathCount) return nullptr;
    return &kMovePaths[index];
}

// A 400 x 300 lens gives half axes of 186 and 138: point 0 is (186, 0) and point 50, a quarter
// turn on, is (0, 138). The last point stops one step short of the first, so no point is doubled.
std::vector<Vec2> MagnifiedView::lensOutline(const Size& size) {
    const float step = 2 * static_cast<float>(M_PI) / kLensPoints;
    std::vector<Vec2> points;
    points.reserve(kLensPoints);
    for (int i = 0; i < kLensPoints; ++i) {
        float angle = static_cast<float>(i) * step;
        points.emplace_back(0.93f * size.width / 2 * std::cos(angle),
                            0.92f * size.height / 2 * std::sin(angle));
    }
    return points;
}

ClippingNode* MagnifiedView::addDarkOverlay(Node* panel, const Node* lensPicture, const Size& windowSize,
                                            const Vec2& pictureScale) {
    const Vec2 middle(windowSize.width / 2, windowSize.height / 2);
    auto* blackPicture = ui::ImageView::create("black_bg.png", ui::TextureResType::PLIST);
    blackPicture->setPosition(middle);
    blackPicture->setScale(pictureScale.x, pictureScale.y);

    auto* stencil = DrawNode::create();
    stencil->setLineWidth(2);
    stencil->setAnchorPoint(Vec2(0, 0));
    const Color4F yellow(1, 1, 0, 1);
    stencil->drawPolygon(lensOutline(lensPicture->getContentSize()), yellow, 0, yellow);

    ClippingNode* overlay = ClippingNode::create(stencil);
    overlay->setContentSize(windowSize);
    overlay->setAnchorPoint(Vec2(0.5f, 0.5f));
    overlay->setPosition(middle);
    overlay->setInverted(true);
    overlay->addChild(blackPicture);
    panel->addChild(overlay);
    // Comes after addChild, because the conversion into the overlay's space depends on the panel
    // above it.
    centreHoleOn(overlay, lensPicture);
    return overlay;
}

void MagnifiedView::centreHoleOn(ClippingNode* overlay, const Node* lensPicture) {
    if (!overlay || !overlay->getStencil() || !lensPicture) return;
    // Goes through world space, as the picture and the overlay may have different parents.
    Vec2 anchorWorld = lensPicture->convertToWorldSpaceAR(Vec2(0, 0));
    overlay->getStencil()->setPosition(overlay->convertToNodeSpace(anchorWorld));
}
