// Pictures that show a child what to do with a tool without words: the
// hand wiggling the shaker, for a device that cannot be shaken; the pale
// hand that carries a tool to its blemish when the child waits; the finger
// that taps a tool waiting for taps.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

const std::string kSheet = "Picture/items.plist";
constexpr Rgb kHand = hex(0xffd9b8);

// A fist seen from the side, closed round a handle at the origin.
void fist(Canvas& c) {
    c.roundRect(-34, -28, 68, 56, 22);  // the palm and folded fingers
    c.fillOutlined(kHand, edge(kHand), 4);
    for (double y : {-10.0, 6.0}) c.line(4, y, 30, y, edge(kHand), 3);  // the finger creases
    c.save();
    c.translate(-26, -18);
    c.rotate(-30);
    c.roundRect(-10, -22, 22, 36, 11);  // the thumb over the handle
    c.fillOutlined(kHand, edge(kHand), 4);
    c.restore();
}

// The shaker held in a fist, tilted, with the swing it makes drawn round it.
void drawWiggle(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 10, w * 0.3, 8, 0.2);
    // The swing: two arcs, each ending in an arrow head, left and right.
    for (int side : {-1, 1}) {
        const double cx = w / 2 + side * w * 0.36;
        c.arcPath(w / 2, h * 0.62, w * 0.4, side < 0 ? -160 : -50, side < 0 ? -130 : -20);
        c.stroke(kOrange, 9);
        const double tipY = h * 0.62 - w * 0.4 * 0.34;
        c.polygon({{cx + side * 14, tipY + 16}, {cx - side * 10, tipY - 4}, {cx + side * 22, tipY - 14}});
        c.fill(kOrange);
    }
    Canvas tool(160, 160);
    drawTool(tool, 8);
    c.save();
    c.translate(w / 2, h * 0.5);
    c.rotate(-14);
    c.paintCanvas(tool, -64, -92, 0.8);
    c.translate(0, 30);
    fist(c);
    c.restore();
}

// A hand pointing down-left with its finger out, filling a 120 x 120 box;
// the fingertip sits near the box's top left corner.
void pointingHand(Canvas& c, Rgb fill, Rgb line) {
    c.save();
    c.translate(64, 66);
    c.rotate(-35);
    c.roundRect(-13, -58, 24, 62, 12);  // the pointing finger
    c.fillOutlined(fill, line, 4);
    c.roundRect(-26, -8, 60, 50, 20);  // the palm with the folded fingers
    c.fillOutlined(fill, line, 4);
    for (double x : {10.0, 22.0}) c.line(x, -4, x, 10, line, 3);
    c.save();
    c.translate(-26, 12);
    c.rotate(-35);
    c.roundRect(-22, -9, 30, 18, 9);  // the thumb
    c.fillOutlined(fill, line, 4);
    c.restore();
    c.restore();
}

void drawGhostHand(Canvas& c) { pointingHand(c, hex(0xffffff, 0.9), hex(0x4f64a0)); }

void drawTapFinger(Canvas& c) {
    pointingHand(c, kHand, edge(kHand));
    // Two short arcs at the fingertip: the tap.
    for (int i = 0; i < 2; ++i) {
        c.arcPath(22, 20, 14 + i * 10, 120, 330);
        c.stroke(kOrange, 5);
    }
}

}  // namespace

void addHints(Catalog& cat) {
    cat.picture(kSheet, "hint_shake_wiggle.png", 200, 200, drawWiggle);
    cat.picture(kSheet, "hint_ghost_hand.png", 120, 120, drawGhostHand);
    cat.picture(kSheet, "hint_tap_finger.png", 120, 120, drawTapFinger);
}

}  // namespace assetgen
