// The treatment tools on the tray, their hint bubbles and the effect pieces
// their animations use.
#include <cmath>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

const std::string kSheet = "Picture/items.plist";
// For the corner arcs of the bubble, since cairo takes its angles in radians.
constexpr double kPi = 3.14159265358979323846;

// The position in this list is the tool's number. It must agree with kTargets and with the cases
// of drawTool, and the name becomes part of the picture names, so entry 0 gives item_light.png and
// tips_light.png. A new tool needs all three places and the two loops in addTools changed
// together.
const char* const kToolNames[23] = {"light",         "smoke",     "press",       "bandaid",    "spray",
                                    "shower",        "wipe",      "tweezers",    "shaker",     "potion",
                                    "cotton",        "ointment",  "quick_spray", "clipper",    "gauze_scrape",
                                    "gauze_scratch", "gauze",     "magnifier",   "microscope", "zoom_smoke",
                                    "zoom_ointment", "zoom_loop", "zoom_spray"};

// What each tool treats, shown in its hint bubble.
const char* const kTargets[23] = {"bruise",    "bite", "pustule", "cut",    "scrape",  "dirt",
                                  "water",     "dirt", "hair",    "scrape", "scratch", "rash",
                                  "germ",      "nail", "wound",   "wound",  "wound",   "zoommark",
                                  "micromark", "mite", "rash",    "dirt",   "germ"};

// All tools are drawn in a 160 x 160 box.
void torch(Canvas& c) {
    // Moves the origin to the middle of the torch and tilts it, so the parts below can be placed
    // as if it stood upright. The sparkle comes after restore and is therefore placed in the plain
    // 160 x 160 box.
    c.save();
    c.translate(80, 84);
    c.rotate(-35);
    c.roundRect(-20, -10, 40, 74, 12);
    c.fillOutlined(kBlue, edge(kBlue), 5);
    c.roundRect(-14, 14, 28, 12, 5);
    c.fill(lighter(kBlue, 0.5));
    c.polygon({{-20, -8}, {20, -8}, {30, -44}, {-30, -44}});
    c.fillOutlined(kYellow, edge(kOrange), 5);
    c.ellipse(0, -46, 30, 9);
    c.fillOutlined(hex(0xfffbd0), edge(kOrange), 4);
    c.shine(-8, 20, 6, 20, 0.5);
    c.restore();
    c.sparkle(36, 30, 14, kYellow);
}

void smoker(Canvas& c, Rgb colour) {
    // The puffs step up and to the right from (62, 40). They are painted first so that the nozzle
    // and the body cover their lower ends.
    for (int i = 0; i < 3; ++i) {
        c.blob(62 + i * 18.0, 40 - i * 10.0, 18, 14, 0.15, 5 + i, 7);
        c.fillOutlined(hex(0xf0f4ff), hex(0xaab4cc), 3);
    }
    c.roundRect(70, 54, 20, 24, 6);
    c.fillOutlined(hex(0xc9d2e0), hex(0x7c8799), 4);
    c.smoothShape({{40, 90}, {80, 70}, {120, 90}, {124, 138}, {80, 150}, {36, 138}});
    c.fillOutlined(colour, edge(colour), 5);
    c.face(80, 112, 22, Mood::Happy, edge(colour));
    c.shine(58, 96, 10, 14, 0.5);
}

// Painted from the knob down: the rod hides the lower edge of the knob, and the cup, slightly
// see-through, covers the end of the rod.
void pressTool(Canvas& c) {
    c.circle(80, 30, 20);
    c.fillOutlined(kRed, edge(kRed), 5);
    c.shine(74, 24, 7, 5, 0.7);
    c.roundRect(72, 46, 16, 50, 6);
    c.fillOutlined(hex(0xc9d2e0), hex(0x7c8799), 4);
    c.smoothShape({{40, 140}, {48, 100}, {80, 92}, {112, 100}, {120, 140}});
    c.fillOutlined(hex(0xbde7ff, 0.85), hex(0x4d9fd6), 5);
    c.shine(60, 112, 8, 12, 0.6);
}

void bandAid(Canvas& c, Rgb colour) {
    c.save();
    c.translate(80, 80);
    c.rotate(-30);
    // The strip first, then the paler pad over its middle; the holes go on the two ends that
    // remain free.
    c.roundRect(-66, -24, 132, 48, 24);
    c.fillOutlined(colour, edge(colour), 4);
    c.roundRect(-24, -20, 48, 40, 8);
    c.fill(lighter(colour, 0.55));
    for (int i = 0; i < 6; ++i) {
        const int side = i / 3;  // left three, then right three
        // Columns at -50, -42 and -34 on the left and, 88 further on, 38, 46 and 54 on the right.
        // Odd and even holes alternate between the lower and the upper row.
        c.circle(-50 + (i % 3) * 8.0 + side * 88.0, (i % 2 ? 6 : -6), 2.5);
        c.fill(withAlpha(edge(colour), 0.5));
    }
    c.restore();
}

void sprayBottle(Canvas& c, Rgb liquid) {
    c.roundRect(54, 18, 50, 26, 8);
    c.fillOutlined(kWhite, hex(0x9aa3b5), 4);
    c.polygon({{104, 24}, {130, 28}, {130, 36}, {104, 38}});
    c.fillOutlined(kWhite, hex(0x9aa3b5), 3);
    c.polygon({{62, 44}, {74, 44}, {80, 66}, {64, 66}});
    c.fillOutlined(kRed, edge(kRed), 3);
    // The pale bottle is painted before the liquid, which is inset by 6 on each side, so a rim of
    // the bottle stays visible around it. The label then goes over both.
    c.roundRect(46, 62, 66, 88, 22);
    c.fillOutlined(withAlpha(lighter(liquid, 0.5), 0.95), edge(liquid), 5);
    c.roundRect(52, 92, 54, 52, 18);
    c.fill(liquid);
    c.roundRect(58, 76, 42, 26, 6);
    c.fill(kWhite);
    // This bar and the next share the centre (79, 89) and together form the red cross on the
    // label.
    c.roundRect(75, 79, 8, 20, 2);
    c.fill(kRed);
    c.roundRect(69, 85, 20, 8, 2);
    c.fill(kRed);
    c.shine(60, 112, 6, 16, 0.6);
}

void showerHead(Canvas& c) {
    c.save();
    c.translate(84, 88);
    c.rotate(-30);
    c.roundRect(-10, 0, 20, 70, 10);
    c.fillOutlined(hex(0xc9d2e0), hex(0x7c8799), 4);
    c.ellipse(0, -12, 38, 22);
    c.fillOutlined(kTeal, edge(kTeal), 5);
    c.ellipse(0, -20, 30, 12);
    c.fill(lighter(kTeal, 0.45));
    // Five holes from -20 to 20, still in the tilted frame of the shower head so that they follow
    // its face.
    for (int i = 0; i < 5; ++i) {
        c.circle(-20 + i * 10.0, -20, 2.5);
        c.fill(edge(kTeal));
    }
    c.restore();
    // After restore, so the drops hang straight although the head is tilted. Each is 12 further
    // right and 8 lower than the one before.
    for (int i = 0; i < 4; ++i) {
        c.smoothShape({{30.0 + i * 12, 40.0 + i * 8},
                       {35.0 + i * 12, 52.0 + i * 8},
                       {30.0 + i * 12, 58.0 + i * 8},
                       {25.0 + i * 12, 52.0 + i * 8}});
        c.fill(hex(0x6ccfff));
    }
}

void towel(Canvas& c) {
    c.roundRect(24, 40, 112, 90, 18);
    c.fillOutlined(hex(0x8fd3ff), edge(kBlue), 5);
    c.roundRect(24, 96, 112, 34, 14);
    c.fill(hex(0x5fb8f5));
    for (int i = 0; i < 2; ++i) c.line(30, 60.0 + i * 14, 130, 60.0 + i * 14, withAlpha(kWhite, 0.8), 5);
    // The fringe: seven strands 16 apart from x = 32 to 128, starting at the lower edge of the
    // cloth.
    for (int i = 0; i < 7; ++i) c.line(32 + i * 16.0, 130, 32 + i * 16.0, 142, edge(kBlue), 4);
    c.face(80, 104, 22, Mood::Happy, kWhite);
}

void tweezers(Canvas& c) {
    c.save();
    c.translate(80, 80);
    c.rotate(35);
    // Runs for -1 and 1 only and mirrors one arm to the other side. At the lower end the arms keep
    // a gap from -2 to 2; at the top the pink grip, painted afterwards, covers both.
    for (int side = -1; side <= 1; side += 2) {
        c.polygon({{side * 4.0, -66}, {side * 18.0, -60}, {side * 6.0, 66}, {side * 2.0, 66}});
        c.fillOutlined(hex(0xdfe6f0), hex(0x6c7588), 4);
    }
    c.roundRect(-18, -70, 36, 18, 8);
    c.fillOutlined(kPink, edge(kPink), 4);
    c.restore();
}

void trimmer(Canvas& c) {
    c.save();
    c.translate(80, 84);
    c.rotate(-20);
    c.roundRect(-26, -30, 52, 100, 24);
    c.fillOutlined(kGreen, edge(kGreen), 5);
    c.roundRect(-30, -52, 60, 26, 8);
    c.fillOutlined(hex(0xdfe6f0), hex(0x6c7588), 4);
    // Six teeth spaced 9.6 apart, so they run from -24 to 24, symmetrical on the head.
    for (int i = 0; i < 6; ++i) c.line(-24 + i * 9.6, -52, -24 + i * 9.6, -60, hex(0x6c7588), 4);
    c.circle(0, 10, 10);
    c.fillOutlined(kYellow, edge(kYellow), 3);
    c.shine(-12, 30, 6, 16, 0.5);
    c.restore();
    // Two widening arcs beside the trimmer show it buzzing. They are drawn after restore, so the
    // tilt does not affect them.
    for (int i = 0; i < 2; ++i) {
        c.arcPath(126, 40.0 + i * 10, 10.0 + i * 8, -60, 60);
        c.stroke(kOrange, 4);
    }
}

void potion(Canvas& c) {
    c.roundRect(66, 14, 28, 24, 6);
    c.fillOutlined(hex(0xc98a4b), edge(hex(0xc98a4b)), 4);
    c.roundRect(62, 34, 36, 22, 6);
    c.fillOutlined(hex(0xe8f4ff), hex(0x7c8799), 4);
    c.circle(80, 102, 50);
    c.fillOutlined(hex(0xe8f4ff, 0.9), hex(0x7c8799), 5);
    // The liquid is a plain rectangle cut to a circle of radius 45, inside the glass of radius 50.
    // The save and restore pair is needed because a clip can only be undone by restoring;
    // otherwise it would also cut whatever is painted later.
    c.save();
    c.circle(80, 102, 45);
    c.clip();
    cairo_rectangle(c.cr(), 20, 92, 120, 70);
    c.fill(kPurple);
    // An ellipse centred on the top edge of the rectangle turns the straight line into a liquid
    // surface seen slightly from above.
    c.ellipse(80, 92, 46, 8);
    c.fill(lighter(kPurple, 0.4));
    c.restore();
    for (int i = 0; i < 3; ++i) {
        c.circle(66 + i * 14.0, 118 - (i % 2) * 12.0, 4);
        c.fill(withAlpha(kWhite, 0.7));
    }
    c.shine(62, 80, 10, 16, 0.7);
}

void cottonBud(Canvas& c) {
    c.save();
    c.translate(80, 80);
    c.rotate(40);
    c.roundRect(-5, -54, 10, 108, 5);
    c.fillOutlined(hex(0x8fd3ff), edge(kBlue), 3);
    // Both tips come from one loop, at -60 and 60 along the stick, and cover its ends.
    for (int end = -1; end <= 1; end += 2) {
        c.blob(0, end * 60.0, 16, 22, 0.12, 3 + end, 8);
        c.fillOutlined(kWhite, hex(0xb8c0d0), 4);
    }
    c.restore();
    // A loose cotton ball beside the bud, placed in the untilted box.
    c.blob(118, 118, 24, 22, 0.15, 9, 9);
    c.fillOutlined(kWhite, hex(0xb8c0d0), 4);
}

void ointmentTube(Canvas& c, Rgb colour) {
    c.save();
    c.translate(80, 80);
    c.rotate(-35);
    // The tube narrows towards the cap, which points down before the tilt. Only the crimped end,
    // the cap and the label take the colour; the body stays white.
    c.polygon({{-30, -44}, {30, -44}, {22, 40}, {-22, 40}});
    c.fillOutlined(kWhite, hex(0x9aa3b5), 5);
    c.roundRect(-32, -54, 64, 14, 4);
    c.fillOutlined(colour, edge(colour), 4);
    c.roundRect(-12, 40, 24, 12, 3);
    c.fillOutlined(hex(0xdfe6f0), hex(0x7c8799), 3);
    c.roundRect(-14, 50, 28, 20, 6);
    c.fillOutlined(colour, edge(colour), 4);
    c.roundRect(-20, -24, 40, 34, 8);
    c.fill(lighter(colour, 0.3));
    c.heart(0, -8, 22);
    c.fill(kWhite);
    c.restore();
}

void aerosol(Canvas& c) {
    c.roundRect(66, 14, 28, 18, 5);
    c.fillOutlined(kWhite, hex(0x9aa3b5), 4);
    c.roundRect(92, 18, 16, 8, 3);
    c.fill(hex(0x9aa3b5));
    c.roundRect(56, 30, 48, 20, 10);
    c.fillOutlined(hex(0xdfe6f0), hex(0x7c8799), 4);
    c.roundRect(48, 44, 64, 104, 16);
    c.fillOutlined(kOrange, edge(kOrange), 5);
    c.roundRect(48, 80, 64, 34, 2);
    c.fill(kYellow);
    // A lightning bolt in the orange of the can, painted over the yellow band so that it looks cut
    // out of it.
    c.polygon({{84, 84}, {70, 100}, {80, 100}, {74, 112}, {92, 94}, {82, 94}});
    c.fill(kOrange);
    c.shine(60, 70, 6, 16, 0.6);
}

void clipper(Canvas& c) {
    c.save();
    c.translate(80, 86);
    c.rotate(-25);
    c.roundRect(-54, -12, 108, 26, 13);
    c.fillOutlined(hex(0xdfe6f0), hex(0x6c7588), 5);
    // The lever lies at a slant over the body, with its pivot near the left end, so it must be
    // painted after the body.
    c.polygon({{-50, -12}, {46, -30}, {54, -20}, {-40, 4}});
    c.fillOutlined(kPink, edge(kPink), 5);
    c.circle(-36, 0, 6);
    c.fill(hex(0x6c7588));
    c.roundRect(40, -14, 18, 30, 6);
    c.fillOutlined(hex(0xc9d2e0), hex(0x6c7588), 4);
    c.restore();
}

// The same roll serves three tools, which differ only in the colour of the tag.
void gauzeRoll(Canvas& c, Rgb tag) {
    c.roundRect(30, 50, 90, 70, 30);
    c.fillOutlined(kWhite, hex(0xb8c0d0), 5);
    for (int i = 0; i < 4; ++i) c.line(42 + i * 20.0, 54, 42 + i * 20.0, 116, hex(0xe3e8f0), 3);
    c.ellipse(120, 85, 24, 35);
    c.fillOutlined(hex(0xf4f6fa), hex(0xb8c0d0), 5);
    c.ellipse(120, 85, 10, 14);
    c.fill(hex(0xd8dde6));
    c.polygon({{118, 116}, {146, 140}, {130, 148}, {104, 120}});
    c.fillOutlined(kWhite, hex(0xb8c0d0), 3);
    // The tag and both bars of the cross below share the centre (68, 85); move all three together.
    c.roundRect(46, 66, 44, 38, 8);
    c.fill(tag);
    c.roundRect(64, 70, 8, 30, 2);
    c.fill(kWhite);
    c.roundRect(53, 81, 30, 8, 2);
    c.fill(kWhite);
}

void magnifier(Canvas& c) {
    c.save();
    c.translate(80, 80);
    c.rotate(-40);
    c.roundRect(-11, 30, 22, 56, 10);
    c.fillOutlined(kRed, edge(kRed), 5);
    // The glass is partly transparent and overlaps the top of the handle. The thick ring stroked
    // afterwards covers that joint.
    c.circle(0, -10, 44);
    c.fillOutlined(hex(0xcff2ff, 0.7), edge(kOrange), 5);
    c.circle(0, -10, 38);
    c.stroke(kOrange, 9);
    c.restore();
    // The glint is drawn after restore so that it stays at the upper left whatever the tilt of the
    // handle.
    c.arcPath(68, 62, 22, 200, 260);
    c.stroke(withAlpha(kWhite, 0.9), 7);
}

void microscope(Canvas& c) {
    c.roundRect(30, 130, 100, 18, 8);
    c.fillOutlined(kPurple, edge(kPurple), 4);
    c.roundRect(92, 60, 18, 76, 8);
    c.fillOutlined(kPurple, edge(kPurple), 4);
    c.roundRect(44, 104, 72, 10, 4);
    c.fillOutlined(hex(0xc9d2e0), hex(0x7c8799), 3);
    // Only the tube is tilted, around a point above the stage. The base, the arm and the stage are
    // painted before it in the plain box, and the focus knob after it.
    c.save();
    c.translate(72, 60);
    c.rotate(-25);
    c.roundRect(-14, -46, 28, 80, 10);
    c.fillOutlined(kWhite, hex(0x7c8799), 4);
    c.roundRect(-18, -56, 36, 16, 6);
    c.fillOutlined(kBlue, edge(kBlue), 4);
    c.roundRect(-8, 32, 16, 14, 4);
    c.fillOutlined(hex(0x9aa3b5), hex(0x6c7588), 3);
    c.restore();
    c.circle(110, 92, 10);
    c.fillOutlined(kYellow, edge(kYellow), 3);
}

void jar(Canvas& c) {
    c.roundRect(36, 46, 88, 26, 10);
    c.fillOutlined(kTeal, edge(kTeal), 5);
    c.roundRect(40, 66, 80, 76, 20);
    c.fillOutlined(hex(0xfff6e5), hex(0xb8a890), 5);
    // Painted after the lid, so the dab of cream lies on top of it.
    c.blob(80, 40, 24, 14, 0.2, 3, 7);
    c.fillOutlined(kWhite, hex(0xc8d0dc), 3);
    c.roundRect(52, 84, 56, 38, 8);
    c.fill(lighter(kTeal, 0.4));
    // Sits on the centre of the label, which spans 52 to 108 across and 84 to 122 down.
    c.star(80, 103, 14, 6);
    c.fill(kWhite);
}

void scrubBrush(Canvas& c) {
    c.save();
    c.translate(80, 80);
    c.rotate(-25);
    c.roundRect(-50, -14, 100, 34, 16);
    c.fillOutlined(kYellow, edge(kOrange), 5);
    // Nine bristles spaced 10.5 apart, from -42 to 42, just inside the ends of the brush.
    for (int i = 0; i < 9; ++i) c.line(-42 + i * 10.5, 22, -42 + i * 10.5, 42, hex(0x4d9fd6), 6);
    c.roundRect(-26, -30, 52, 18, 9);
    c.fillOutlined(kOrange, edge(kOrange), 4);
    c.restore();
    // Soap bubbles of radius 7, 6 and 5, placed outside the tilted frame.
    for (int i = 0; i < 3; ++i) {
        c.circle(34 + i * 16.0, 134 - (i % 2) * 10.0, 7 - i);
        c.stroke(hex(0x6ccfff), 3);
    }
}

void pump(Canvas& c) {
    c.roundRect(70, 16, 20, 30, 6);
    c.fillOutlined(kWhite, hex(0x9aa3b5), 4);
    c.roundRect(84, 20, 30, 10, 4);
    c.fillOutlined(kWhite, hex(0x9aa3b5), 3);
    c.roundRect(50, 44, 60, 104, 22);
    c.fillOutlined(hex(0xc8f7d0), edge(kGreen), 5);
    c.roundRect(56, 84, 48, 58, 16);
    c.fill(kGreen);
    // The germ gets a canvas of its own so that it can be shrunk as a whole, to 36 texels across.
    // The red line comes afterwards in order to cross it out.
    Canvas germ(120, 120);
    drawMonster(germ, "germ", 2);
    c.paintCanvas(germ, 62, 56, 0.3);
    c.line(58, 60, 102, 104, kRed, 5);
    c.shine(62, 100, 5, 14, 0.5);
}

void bubble(Canvas& c) {
    // Traces one closed outline clockwise from the top left, sized from the canvas. For 220 x 170
    // the body reaches x = 210 and y = 136, leaving the strip below for the tail.
    double w = c.width(), h = c.height();
    // Drops any path left on the context, which would otherwise be filled along with the bubble.
    cairo_new_path(c.cr());
    double r = 30;
    cairo_move_to(c.cr(), 10 + r, 8);
    cairo_line_to(c.cr(), w - 10 - r, 8);
    cairo_arc(c.cr(), w - 10 - r, 8 + r, r, -kPi / 2, 0);
    cairo_line_to(c.cr(), w - 10, h - 34 - r);
    cairo_arc(c.cr(), w - 10 - r, h - 34 - r, r, 0, kPi / 2);
    // The bottom edge runs from right to left and turns aside at x = 70 to the tip at (36, h - 6),
    // then back to 44. That return point must stay right of 10 + r, here 40, or the edge would
    // double back on itself before the corner.
    cairo_line_to(c.cr(), 70, h - 34);
    cairo_line_to(c.cr(), 36, h - 6);
    cairo_line_to(c.cr(), 44, h - 34);
    cairo_line_to(c.cr(), 10 + r, h - 34);
    cairo_arc(c.cr(), 10 + r, h - 34 - r, r, kPi / 2, kPi);
    cairo_line_to(c.cr(), 10, 8 + r);
    cairo_arc(c.cr(), 10 + r, 8 + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(c.cr());
    c.fillOutlined(kWhite, hex(0x7cc4e8), 5);
}

}  // namespace

namespace art {

// Draws any tool at any canvas size by scaling the 160 x 160 box to fit; a canvas that is not
// square stretches it. The shadow is painted first so that the tool stands on it. A number without
// a case leaves just the shadow, and the save and restore pair keeps the scale from reaching the
// caller's later drawing.
void drawTool(Canvas& c, int tool) {
    c.save();
    c.scale(c.width() / 160.0, c.height() / 160.0);
    c.shadow(80, 146, 50, 10, 0.2);
    switch (tool) {
        case 0:
            torch(c);
            break;
        case 1:
            smoker(c, kTeal);
            break;
        case 2:
            pressTool(c);
            break;
        case 3:
            bandAid(c, hex(0xf7b78a));
            break;
        case 4:
            sprayBottle(c, kBlue);
            break;
        case 5:
            showerHead(c);
            break;
        case 6:
            towel(c);
            break;
        case 7:
            tweezers(c);
            break;
        case 8:
            trimmer(c);
            break;
        case 9:
            potion(c);
            break;
        case 10:
            cottonBud(c);
            break;
        case 11:
            ointmentTube(c, kGreen);
            break;
        case 12:
            aerosol(c);
            break;
        case 13:
            clipper(c);
            break;
        case 14:
            gauzeRoll(c, kPink);
            break;
        case 15:
            gauzeRoll(c, kBlue);
            break;
        case 16:
            gauzeRoll(c, kGreen);
            break;
        case 17:
            magnifier(c);
            break;
        case 18:
            microscope(c);
            break;
        case 19:
            smoker(c, kPurple);
            break;
        case 20:
            jar(c);
            break;
        case 21:
            scrubBrush(c);
            break;
        case 22:
            pump(c);
            break;
        default:
            break;
    }
    c.restore();
}

}  // namespace art

void addTools(Catalog& cat) {
    // The lambdas here and in the next loop capture t by value, so each recipe keeps its own tool
    // number after the loop has moved on. The 23 must match the length of both name lists.
    for (int t = 0; t < 23; ++t)
        cat.picture(kSheet, std::string("item_") + kToolNames[t] + ".png", 160, 160,
                    [t](Canvas& c) { drawTool(c, t); });
    for (int t = 0; t < 23; ++t)
        cat.picture(kSheet, std::string("tips_") + kToolNames[t] + ".png", 220, 170, [t](Canvas& c) {
            // The tool, an arrow, and what it is for.
            bubble(c);
            // Drawn full size on a separate canvas and then shrunk to 88 texels, so the hint
            // always matches the item picture. It spans x from 18 to 106, which is where the arrow
            // starts.
            Canvas tool(160, 160);
            drawTool(tool, t);
            c.paintCanvas(tool, 18, 22, 0.55);
            // The height 66 is the middle of both pictures: 22 + 44 for the tool and 30 + 36 for
            // the target.
            c.line(106, 66, 126, 66, kOrange, 8);
            c.polygon({{138, 66}, {122, 54}, {122, 78}});
            c.fill(kOrange);
            // The target is shrunk from 120 to 72 texels and starts just right of the arrow's tip
            // at 138.
            Canvas target(120, 120);
            drawMonster(target, kTargets[t], 1);
            c.paintCanvas(target, 140, 30, 0.6);
        });
    cat.picture(kSheet, "fx_light_beam.png", 160, 240, [](Canvas& c) {
        // Widens from 40 texels at the top to the full 160 at the bottom while fading to nothing,
        // so the beam has no visible lower edge.
        c.polygon({{60, 0}, {100, 0}, {160, 240}, {0, 240}});
        c.fillVertical(hex(0xfff5a0, 0.9), hex(0xfff5a0, 0.0), 0, 240);
    });
    cat.picture(kSheet, "fx_spray_mist.png", 120, 120, [](Canvas& c) {
        // A constant seed gives the same droplets on every run. Adding or reordering the draws
        // from it changes all the droplets that follow.
        Rng rng(4);
        for (int i = 0; i < 30; ++i) {
            // The angle is measured from straight up, so 0.6 radians either way makes a fan above
            // the nozzle point (60, 112). With the factor 1.6 the farthest droplet reaches a
            // height of about 22.
            double a = rng.range(-0.6, 0.6), r = rng.range(10, 56);
            c.circle(60 + r * std::sin(a), 112 - r * std::cos(a) * 1.6, rng.range(2, 6));
            c.fill(hex(0xbfe9ff, rng.range(0.5, 0.9)));
        }
    });
    cat.picture(kSheet, "fx_water.png", 120, 200, [](Canvas& c) {
        Rng rng(6);
        for (int i = 0; i < 18; ++i) {
            // The ranges leave room for a whole drop, 12 wide and 18 high: one that starts at y =
            // 180 ends at 198, inside the 200.
            double x = rng.range(20, 100), y = rng.range(10, 180);
            c.smoothShape({{x, y}, {x + 6, y + 12}, {x, y + 18}, {x - 6, y + 12}});
            c.fillOutlined(hex(0x8fdcff), hex(0x3fa7ff), 2);
        }
    });
    cat.picture(kSheet, "fx_smoke.png", 100, 100, [](Canvas& c) {
        c.blob(50, 52, 40, 34, 0.15, 8, 9);
        // The gradient is centred up and to the left of the puff's own middle, so the light seems
        // to fall from there.
        c.fillRadial(hex(0xffffff, 0.95), hex(0xdfe6f5, 0.6), 44, 44, 46);
    });
}

}  // namespace assetgen
