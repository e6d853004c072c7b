// Full-screen pictures: the doctor's room, the splash with the logo, the
// loading backdrop, the microscope field, the dark overlay and the zoom view.
#include <cmath>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"
#include "tools/assetgen/Icons.h"

namespace assetgen {

using namespace art;

namespace {

// The opaque full screens, in 16 bits, a sheet for each set of screens
// that show them, so a screen uploads only its own: the splash of the
// loading screen; the doctor's room behind home, selection and treatment;
// the backdrops of the treatment's loading picture and side views.
const std::string kSheet = "Picture/background.plist";
const std::string kRoomSheet = "Picture/room.plist";
const std::string kViewsSheet = "Picture/views.plist";
// The round frames one looks through, the lens and the eyepiece, are kept apart from the opaque
// screens.
const std::string kZoomSheet = "Picture/zoom.plist";
// The see-through full-width pictures go with the other interface pictures.
const std::string kSeeThroughSheet = "Picture/ui.plist";
constexpr double kPi = 3.14159265358979323846;

// Overlapping white shapes merge into one outline. Offsets and sizes are all multiplied by s, so
// the cloud keeps its shape at any scale.
void cloud(Canvas& c, double x, double y, double s) {
    c.blob(x, y, 46 * s, 24 * s, 0.0, 1, 12);
    c.circle(x - 20 * s, y - 10 * s, 22 * s);
    c.fill(kWhite);
    c.circle(x + 14 * s, y - 16 * s, 28 * s);
    c.fill(kWhite);
    c.ellipse(x, y + 4 * s, 52 * s, 20 * s);
    c.fill(kWhite);
}

// The motif grid has a fixed size: columns reach x = 650 (695 in odd rows) and rows reach y =
// 1070. That covers a 640 x 960 canvas; a much larger one would have bare wall at the right and
// bottom.
void wallpaper(Canvas& c, Rgb top, Rgb bottom, uint32_t seed) {
    double w = c.width(), h = c.height();
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.fillVertical(top, bottom, 0, h);
    Rng rng(seed);
    for (int j = 0; j < 14; ++j)
        for (int i = 0; i < 8; ++i) {
            // Odd rows shift by half the column step, so motifs are staggered: row 0 starts at x =
            // 20, row 1 at x = 65.
            double x = i * 90 + (j % 2) * 45 + 20, y = j * 80 + 30;
            Rgb k = withAlpha(kWhite, 0.35);
            // The sum of row and column cycles through cross, heart and dot, so neighbours in a
            // row always differ.
            if ((i + j) % 3 == 0) {
                c.roundRect(x - 4, y - 12, 8, 24, 3);
                c.fill(k);
                c.roundRect(x - 12, y - 4, 24, 8, 3);
                c.fill(k);
            } else if ((i + j) % 3 == 1) {
                c.heart(x, y, 16);
                c.fill(k);
            } else {
                // Only the dots use the random generator; the seed has no effect on the crosses
                // and hearts.
                c.circle(x + rng.range(-6, 6), y, 4);
                c.fill(k);
            }
        }
}

// Painted from back to front, so the order of the blocks decides what covers what. Furniture sits
// at fixed coordinates meant for a 640 x 960 canvas; only the wall and the floor follow the canvas
// size.
void drawRoom(Canvas& c) {
    double w = c.width(), h = c.height();
    wallpaper(c, hex(0xbfeaf5), hex(0xe6f7ee), 3);
    // Window with sky.
    c.roundRect(40, 70, 200, 230, 30);
    c.fillOutlined(hex(0xffffff), hex(0xd0a46a), 12);
    c.roundRect(56, 86, 168, 198, 18);
    c.fillVertical(hex(0x7fd3ff), hex(0xd6f4ff), 86, 284);
    cloud(c, 110, 160, 0.8);
    cloud(c, 180, 230, 0.6);
    c.circle(190, 124, 22);
    c.fill(kYellow);
    // The bars come after the sky, clouds and sun so that they pass in front. They cross at the
    // middle of the pane: (56 + 224) / 2 = 140 and (86 + 284) / 2 = 185.
    c.line(140, 86, 140, 284, hex(0xd0a46a), 8);
    c.line(56, 185, 224, 185, hex(0xd0a46a), 8);
    // A poster with a big heart and cross.
    c.roundRect(430, 90, 160, 190, 20);
    c.fillOutlined(kWhite, hex(0xa9d6e5), 8);
    c.heart(510, 175, 110);
    c.fill(hex(0xff8a9a));
    // Both bars of the cross share the centre (510, 173): 498 + 24 / 2 and 475 + 70 / 2 give 510,
    // 138 + 70 / 2 and 161 + 24 / 2 give 173.
    c.roundRect(498, 138, 24, 70, 6);
    c.fill(kWhite);
    c.roundRect(475, 161, 70, 24, 6);
    c.fill(kWhite);
    // Shelf with bottles.
    c.roundRect(300, 360, 300, 18, 8);
    c.fill(hex(0xd0a46a));
    Rgb bottles[] = {kPink, kBlue, kGreen, kYellow, kPurple};
    for (int i = 0; i < 5; ++i) {
        // Heights alternate between 50 and 70. Subtracting the height from 360, the top of the
        // shelf, makes each bottle stand on it: the second runs from y = 290 to 360.
        double x = 320 + i * 56.0, bh = 50 + (i % 2) * 20;
        c.roundRect(x, 360 - bh, 36, bh, 10);
        c.fillOutlined(lighter(bottles[i], 0.2), edge(bottles[i]), 4);
        c.roundRect(x + 10, 360 - bh - 12, 16, 14, 4);
        c.fill(hex(0xffffff));
        c.shine(x + 12, 360 - bh + 16, 5, 10, 0.7);
    }
    // Floor.
    cairo_rectangle(c.cr(), 0, h * 0.72, w, h * 0.28);
    c.fillVertical(hex(0xffe2b8), hex(0xf6c98b), h * 0.72, h);
    // The boards are 90 apart at the wall and 130 apart at the front, which gives the floor its
    // depth: the first runs from x = 40 to -140, the last from 670 to 770.
    for (int i = 0; i < 8; ++i) c.line(i * 90.0 + 40, h * 0.72, i * 130.0 - 140, h, hex(0xe8b777, 0.6), 4);
    // Drawn last to cover the upper ends of the board lines.
    c.line(0, h * 0.72, w, h * 0.72, hex(0xe0a860), 8);
}

void drawFront(Canvas& c) {
    double w = c.width(), h = c.height();
    // The reception desk in front of the two doctors, with a plant at each end.
    c.roundRect(-20, 160, w + 40, h, 60);
    c.fillVertical(hex(0xffffff), hex(0xdff3f7), 160, h, true);
    c.stroke(hex(0x7ccfd6), 8);
    c.roundRect(-20, 134, w + 40, 44, 22);
    c.fillOutlined(kTeal, edge(kTeal), 6);
    // Flat panel seams only: a raised round picture here, between the share
    // and rate buttons, would look like one more button to press.
    for (double y : {214.0, 300.0}) c.line(0, y, w, y, hex(0xc9e9ef), 3);
    // Takes just the values -1 and 1, placing the plants at x = 80 and x = 560 on a 640 wide
    // canvas.
    for (int side = -1; side <= 1; side += 2) {
        double x = w / 2 + side * 240;
        for (int i = 0; i < 5; ++i) {
            c.blob(x + (i - 2) * 15, 62 - (i % 2) * 18, 18, 30, 0.1, i + 2, 7);
            c.fillOutlined(kGreen, edge(kGreen), 4);
        }
        // The pot follows the leaves to hide their lower ends, and follows the desk top, which
        // starts at y = 134, to stand in front of it.
        c.polygon({{x - 38, 84}, {x + 38, 84}, {x + 30, 138}, {x - 30, 138}});
        c.fillOutlined(hex(0xff9f6e), edge(hex(0xff9f6e)), 5);
    }
}

void drawSplash(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.fillRadial(hex(0xfff6d6), hex(0x8fd8ff), w / 2, h * 0.42, h * 0.7);
    for (int i = 0; i < 24; ++i) {
        // Each ray starts pi / 12 after the last and is pi / 24 wide, so rays and gaps are equal.
        // The radius h reaches beyond the farthest corner of a 640 x 960 canvas, about 642 away.
        double a = i * kPi / 12;
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w / 2, h * 0.42);
        cairo_arc(c.cr(), w / 2, h * 0.42, h, a, a + kPi / 24);
        cairo_close_path(c.cr());
        c.fill(withAlpha(kWhite, 0.18));
    }
    // A friendly hand wearing a heart plaster; the title sits above it, clear
    // of the loading animation that plays over the lower third.
    Canvas hand(560, 720);
    drawHand(hand, 0);
    // At scale 0.6 the 560 wide hand is 336 wide, so starting 168 left of the middle centres it.
    c.paintCanvas(hand, w / 2 - 168, h * 0.2, 0.6);
    // Moves the origin to the middle of the plaster, so its parts are placed around 0, 0 and tilt
    // together. Without the matching restore the title and sparkles would be moved and tilted as
    // well.
    c.save();
    c.translate(w / 2, h * 0.45);
    c.rotate(-20);
    c.roundRect(-70, -24, 140, 48, 24);
    c.fillOutlined(hex(0xffb3c6), edge(kPink), 4);
    c.roundRect(-26, -18, 52, 36, 10);
    c.fill(hex(0xffe0ea));
    c.heart(0, 1, 26);
    c.fill(kRed);
    c.restore();
    c.text("Mendora", w / 2, h * 0.12, 92, kWhite, hex(0xff6b8a), 18);
    // A second, plain pass puts the white letters on top of the wide outline from the first.
    c.text("Mendora", w / 2, h * 0.12, 92, kWhite);
    for (int i = 0; i < 9; ++i) {
        // Each sparkle has its own seed, 40 to 48, so changing how many there are leaves the
        // others in place.
        Rng rng(40 + i);
        c.sparkle(rng.range(40, w - 40), rng.range(40, h - 40), rng.range(10, 24), i % 2 ? kYellow : kWhite);
    }
}

void drawLoadingBackdrop(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.fillVertical(hex(0xffe3f1), hex(0xd7f0ff), 0, h);
    Rng rng(9);
    Rgb colours[] = {kPink, kYellow, kBlue, kGreen, kPurple};
    for (int i = 0; i < 70; ++i) {
        // The three draws happen in this order for every dot; adding or reordering one rearranges
        // the whole pattern.
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(5, 14);
        c.circle(x, y, r);
        c.fill(withAlpha(colours[i % 5], 0.35));
    }
}

void drawBloodField(Canvas& c) {
    double w = c.width(), h = c.height();
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.fillRadial(hex(0xffe3e8), hex(0xffb9c6), w / 2, h / 2, h * 0.6);
    Rng rng(21);
    for (int i = 0; i < 38; ++i) {
        // The radius sets both ellipses: r = 30 gives 30 by 24 outside and 13.5 by 10.2 for the
        // darker middle.
        double x = rng.range(0, w), y = rng.range(0, h), r = rng.range(20, 38);
        c.save();
        c.translate(x, y);
        c.rotate(rng.range(0, 180));
        c.ellipse(0, 0, r, r * 0.8);
        c.fillOutlined(hex(0xff8a9c, 0.75), hex(0xf0607a, 0.6), 3);
        c.ellipse(0, 0, r * 0.45, r * 0.34);
        c.fill(hex(0xf27088, 0.6));
        c.restore();
    }
}

void drawSkinCloseUp(Canvas& c) {
    double w = c.width(), h = c.height();
    // Lines, pores and backdrop are all shades of this one tone, the same role as the hand on the
    // splash.
    Rgb skin = skinOf(0);
    cairo_rectangle(c.cr(), 0, 0, w, h);
    c.fillRadial(lighter(skin, 0.25), darker(skin, 0.08), w / 2, h / 2, h * 0.7);
    Rng rng(5);
    // Skin lines and pores, seen close up.
    for (int i = 0; i < 18; ++i) {
        // Starting as far left as -60 lets some lines enter from outside the picture, since each
        // runs 170 to the right.
        double y = rng.range(0, h), x = rng.range(-60, w);
        c.curve({{x, y}, {x + 80, y + rng.range(-20, 20)}, {x + 170, y + rng.range(-30, 30)}},
                withAlpha(darker(skin, 0.25), 0.35), 3);
    }
    for (int i = 0; i < 160; ++i) {
        c.circle(rng.range(0, w), rng.range(0, h), rng.range(1.5, 4));
        c.fill(withAlpha(darker(skin, 0.3), 0.35));
    }
}

// A ring between two radii, as one path with a hole.
void ringPath(Canvas& c, double cx, double cy, double outer, double inner) {
    cairo_new_path(c.cr());
    cairo_arc(c.cr(), cx, cy, outer, 0, 2 * kPi);
    // Without a new sub-path cairo would join the end of the outer circle to the start of the
    // inner one with a straight line.
    cairo_new_sub_path(c.cr());
    // Running the inner circle the other way leaves the hole empty under cairo's default winding
    // rule; in the same direction the ring would fill as a disc.
    cairo_arc_negative(c.cr(), cx, cy, inner, 2 * kPi, 0);
}

// Uses the width for both directions, so the canvas must be square. At 300 pixels the rim lies
// between radii 142 and about 122, and the margin of 8 leaves room for its stroke.
void drawLens(Canvas& c) {
    double w = c.width();
    double r = w / 2 - 8;
    ringPath(c, w / 2, w / 2, r, r * 0.86);
    c.fillVertical(hex(0xffd166), kOrange, 0, w, true);
    c.stroke(edge(kOrange), 5);
    c.circle(w / 2, w / 2, r * 0.86);
    // Only a faint tint, so whatever lies behind the lens stays visible.
    c.fill(hex(0xcff2ff, 0.12));
    c.arcPath(w / 2, w / 2, r * 0.72, 200, 250);
    c.stroke(withAlpha(kWhite, 0.7), 10);
}

void drawEyepiece(Canvas& c) {
    double w = c.width();
    double r = w / 2 - 6;
    ringPath(c, w / 2, w / 2, r, r * 0.9);
    c.fillVertical(hex(0x9fb3c8), hex(0x4b5d73), 0, w, true);
    c.stroke(hex(0x2e3a4a), 6);
    for (int i = 0; i < 24; ++i) {
        double a = i * kPi / 12;
        // The marks stay within the ring, which spans 0.9 to 1 of the radius, and repeat every 15
        // degrees.
        c.line(w / 2 + r * 0.93 * std::cos(a), w / 2 + r * 0.93 * std::sin(a), w / 2 + r * 0.98 * std::cos(a),
               w / 2 + r * 0.98 * std::sin(a), hex(0x2e3a4a, 0.6), 4);
    }
    // At 0.84 of the radius the highlight lies inside the opening, over the view and clear of the
    // ring.
    c.arcPath(w / 2, w / 2, r * 0.84, 200, 245);
    c.stroke(withAlpha(kWhite, 0.5), 12);
}

}  // namespace

void addBackgrounds(Catalog& cat) {
    cat.file("icon.png", 256, 256, drawIcon);
    // The browser build's home-screen icons.
    cat.file("web/icon-192.png", 192, 192, drawIcon);
    cat.file("web/icon-512.png", 512, 512, drawIcon);
    for (const std::string& sheet : {kSheet, kRoomSheet, kViewsSheet}) cat.opaqueSheet(sheet);
    cat.picture(kSheet, "logo.jpg", 640, 960, drawSplash);
    cat.picture(kRoomSheet, "game_bg.png", 640, 960, drawRoom);
    cat.picture(kViewsSheet, "ui_loading_bg.png", 640, 960, drawLoadingBackdrop);
    cat.picture(kViewsSheet, "xueban_di.jpg", 640, 960, drawBloodField);
    cat.picture(kViewsSheet, "zoom_face.png", 640, 960, drawSkinCloseUp);
    cat.picture(kZoomSheet, "zoom_lens.png", 300, 300, drawLens);
    cat.picture(kZoomSheet, "microscope_eyepiece.png", 560, 560, drawEyepiece);
    cat.picture(kSeeThroughSheet, "bg_front.png", 640, 360, drawFront);
    // A uniform dim: one texel, stretched over the screen.
    cat.slicedPicture(kSeeThroughSheet, "black_bg.png", 640, 960, Slices{0, 0, 0, 0, 1, 1}, [](Canvas& c) {
        cairo_rectangle(c.cr(), 0, 0, c.width(), c.height());
        c.fill(hex(0x0b0820, 0.92));
    });
}

}  // namespace assetgen
