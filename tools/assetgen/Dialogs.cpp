// Pictures that let a child answer the message dialogs without reading: the
// "keep playing" answer to a question about leaving, and the photo album the
// saved-photo notice talks about.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

const std::string kSheet = "Picture/ui.plist";

// A hand with its finger out, tapping: what the child is doing, so "go on".
// Two short arcs over the fingertip are the tap.
void gTappingHand(Canvas& c, Rgb k) {
    c.save();
    c.translate(4, 14);
    c.rotate(-12);
    c.roundRect(-15, -48, 21, 56, 10);  // the pointing finger
    c.fill(k);
    c.roundRect(-26, -8, 58, 48, 18);  // the palm with the folded fingers
    c.fill(k);
    c.save();
    c.translate(-24, 14);
    c.rotate(-35);
    c.roundRect(-22, -9, 30, 18, 9);  // the thumb
    c.fill(k);
    c.restore();
    // The folded fingers' creases, cut through.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    for (double x : {8.0, 20.0}) c.line(x, -6, x, 8, k, 3.5);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    for (int i = 0; i < 2; ++i) {
        c.arcPath(-4, -52, 12 + i * 10, -150, -30);
        c.stroke(k, 6);
    }
    c.restore();
}

// An album: a teal cover with a framed photo of hills and the sun, a heart
// on the spine and a sparkle - the same photo the gallery button shows.
void drawAlbum(Canvas& c) {
    const double w = c.width(), h = c.height();
    const Rgb cover = kTeal;
    c.shadow(w / 2, h - 12, w * 0.42, 9, 0.25);
    // The pages peeking out at the side and bottom.
    c.roundRect(w * 0.14, h * 0.1, w * 0.78, h * 0.78, 14);
    c.fillOutlined(kCream, hex(0xd8c9b0), 3);
    c.roundRect(w * 0.08, h * 0.06, w * 0.78, h * 0.78, 14);
    c.fillVertical(lighter(cover, 0.25), cover, h * 0.06, h * 0.84, true);
    c.stroke(edge(cover), 5);
    // The spine.
    c.roundRect(w * 0.08, h * 0.06, w * 0.14, h * 0.78, 10);
    c.fill(darker(cover, 0.15));
    c.heart(w * 0.15, h * 0.2, w * 0.08);
    c.fill(kPink);
    // The photo on the cover.
    const double px = w * 0.3, py = h * 0.18, pw = w * 0.48, ph = h * 0.5;
    c.roundRect(px, py, pw, ph, 6);
    c.fillOutlined(kWhite, hex(0xd0c8d8), 3);
    c.save();
    c.roundRect(px + 8, py + 8, pw - 16, ph - 16, 4);
    c.clip();
    c.roundRect(px + 8, py + 8, pw - 16, ph - 16, 4);
    c.fillVertical(hex(0xbfe6ff), hex(0xe8f6ff), py, py + ph);
    c.circle(px + pw * 0.7, py + ph * 0.32, ph * 0.12);
    c.fill(kYellow);
    c.polygon({{px, py + ph},
               {px + pw * 0.38, py + ph * 0.45},
               {px + pw * 0.62, py + ph * 0.75},
               {px + pw * 0.78, py + ph * 0.6},
               {px + pw, py + ph}});
    c.fill(kGreen);
    c.restore();
    c.shine(w * 0.36, h * 0.12, w * 0.12, h * 0.03, 0.45);
    c.sparkle(w * 0.86, h * 0.14, 13, kYellow);
    c.sparkle(w * 0.9, h * 0.74, 9, kPink);
}

}  // namespace

void addDialogs(Catalog& cat) {
    glyphButton(cat, "btn_keep_playing.png", 112, 112, kGreen, gTappingHand, 0.6);
    cat.picture(kSheet, "notice_album.png", 200, 170, drawAlbum);
}

}  // namespace assetgen
