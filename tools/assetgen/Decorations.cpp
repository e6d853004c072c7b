// The choices of the five choosers: nine band-aids, nine gauzes, nine
// adornments, nine stamp pictures and nine brush colours, and the brushes.
#include <cmath>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

// The add function at the end registers all of this file's pictures under this one sheet.
const std::string kSheet = "Picture/decorations.plist";
constexpr double kPi = 3.14159265358979323846;

// Indexed directly by the choice number, so band-aids and gauzes need i from 0 to 8. The bracelet
// and the flower crown also take their colours from here, so reordering the entries recolours
// those too.
const Rgb kPalette[9] = {kPink, kBlue, kYellow, kGreen, kPurple, kOrange, kTeal, kRed, hex(0xf7b78a)};

// The stamp motifs, shared by band-aid patterns and stamp pictures.
void motif(Canvas& c, int kind, double cx, double cy, double s, Rgb colour) {
    // The remainder wraps larger numbers round, so kind 9 draws the heart again; a negative one
    // would match no case and draw nothing. Every part is placed as a fraction of s around (cx,
    // cy), so a motif scales as a whole. The colour reaches only the main shapes: eyes, bodies and
    // the flower's centre keep their own, and the rainbow ignores it.
    switch (kind % 9) {
        case 0:
            c.heart(cx, cy, s);
            c.fill(colour);
            break;
        case 1:
            c.star(cx, cy, s * 0.55, s * 0.25);
            c.fill(colour);
            break;
        case 2:
            // Five petals 72 degrees apart reach 0.28 + 0.22 = 0.5 of s from the centre. They stop
            // 0.06 short of the middle, and the yellow disc drawn afterwards covers that hole.
            for (int i = 0; i < 5; ++i) {
                double a = i * 2 * kPi / 5;
                c.circle(cx + s * 0.28 * std::cos(a), cy + s * 0.28 * std::sin(a), s * 0.22);
                c.fill(colour);
            }
            c.circle(cx, cy, s * 0.16);
            c.fill(kYellow);
            break;
        case 3:
            c.circle(cx, cy, s * 0.48);
            c.fill(colour);
            c.face(cx, cy - s * 0.06, s * 0.4, Mood::Happy, kInk);
            break;
        case 4:  // butterfly
            // side is -1 and then 1, mirroring the wings. The lower pair starts 0.04 of s from the
            // middle, and the body, 0.05 to each side and drawn last, closes the gap.
            for (int side = -1; side <= 1; side += 2) {
                c.ellipse(cx + side * s * 0.24, cy - s * 0.12, s * 0.24, s * 0.2);
                c.fill(colour);
                c.ellipse(cx + side * s * 0.2, cy + s * 0.18, s * 0.16, s * 0.14);
                c.fill(lighter(colour, 0.3));
            }
            c.roundRect(cx - s * 0.05, cy - s * 0.3, s * 0.1, s * 0.6, s * 0.05);
            c.fill(kInk);
            break;
        case 5:  // fish
            c.ellipse(cx - s * 0.05, cy, s * 0.34, s * 0.22);
            c.fill(colour);
            // The tail's tip lies at 0.22, inside the body that ends at 0.29, so the two join
            // without a seam.
            c.polygon({{cx + s * 0.22, cy}, {cx + s * 0.5, cy - s * 0.22}, {cx + s * 0.5, cy + s * 0.22}});
            c.fill(colour);
            c.circle(cx - s * 0.2, cy - s * 0.04, s * 0.05);
            c.fill(kInk);
            break;
        case 6:  // paw
            c.ellipse(cx, cy + s * 0.12, s * 0.24, s * 0.2);
            c.fill(colour);
            for (int i = 0; i < 4; ++i) {
                // i - 1.5 spreads the toes evenly, at -0.3, -0.1, 0.1 and 0.3 of s; the middle two
                // sit higher by 0.08.
                c.circle(cx + (i - 1.5) * s * 0.2, cy - s * 0.18 - (i == 1 || i == 2 ? s * 0.08 : 0),
                         s * 0.09);
                c.fill(colour);
            }
            break;
        case 7:  // rainbow
            for (int i = 0; i < 3; ++i) {
                // The radii 0.42, 0.32 and 0.22 step by exactly the stroke width of 0.1, so the
                // bands touch without gaps. Change one and the other has to follow.
                Rgb bands[3] = {kRed, kYellow, kBlue};
                c.arcPath(cx, cy + s * 0.2, s * (0.42 - i * 0.1), 180, 360);
                c.stroke(bands[i], s * 0.1);
            }
            break;
        case 8:  // sun
            // The rays start at 0.3 of s while the disc ends at 0.24, which leaves a small gap
            // between them.
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4;
                c.line(cx + s * 0.3 * std::cos(a), cy + s * 0.3 * std::sin(a), cx + s * 0.48 * std::cos(a),
                       cy + s * 0.48 * std::sin(a), colour, s * 0.08);
            }
            c.circle(cx, cy, s * 0.24);
            c.fill(colour);
            break;
    }
}

// A stamp shows on every skin, the lightest and the darkest: deep colours
// stand out on light skin, a wide white rim round them on dark skin.
void stamp(Canvas& c, int i) {
    static const Rgb kDeep[9] = {hex(0xb71c1c), hex(0x0d47a1), hex(0x6a1b9a), hex(0x1b5e20), hex(0x283593),
                                 hex(0xad1457), hex(0x00695c), hex(0xa52a00), hex(0x8e2400)};
    const Rgb colour = kDeep[i];
    // The shared motif picks its own rainbow colours, so asking it for a white or deep one would
    // change nothing; the bands are drawn here instead.
    if (i == 7) {  // the rainbow, in bands of the deep colours
        const Rgb bands[3] = {kDeep[0], kDeep[3], kDeep[1]};
        // All the white goes down before any colour. The second white arc covers radii 21 to 37
        // and the first coloured band 36 to 44, so a single loop would paint white over that
        // band's inner edge.
        for (int k = 0; k < 3; ++k) {
            c.arcPath(50, 62, 40 - k * 11, 180, 360);
            c.stroke(kWhite, 16);
        }
        for (int k = 0; k < 3; ++k) {
            c.arcPath(50, 62, 40 - k * 11, 180, 360);
            c.stroke(bands[k], 8);
        }
        return;
    }
    // Three sizes about one centre, largest first, so that each leaves a rim of the one below. For
    // the round face the radii are 46.1, 38.4 and 35.5: nearly 8 units of white, then about 3 of
    // dark edge.
    motif(c, i, 50, 50, 96, kWhite);
    motif(c, i, 50, 50, 80, edge(colour));
    motif(c, i, 50, 50, 74, colour);
}

// Built from the bottom up: shadow, strip, motifs, pad, holes, shine. The shadow is the strip's
// own shape 2 units lower, and a corner radius of half the height makes the ends round.
void bandAid(Canvas& c, int i) {
    double w = c.width(), h = c.height();
    Rgb base = kPalette[i];
    c.roundRect(4, 6, w - 8, h - 10, (h - 10) / 2);
    c.fill(withAlpha(darker(base, 0.5), 0.25));
    c.roundRect(4, 4, w - 8, h - 10, (h - 10) / 2);
    c.fillVertical(lighter(base, 0.3), base, 4, h - 6, true);
    c.stroke(edge(base), 3);
    for (int k = 0; k < 4; ++k) {
        // Two motifs on each side of the pad: at a width of 200 they stand at 20, 38, 162 and 180.
        // Their height, h / 2 - 1, is the middle of the strip, not of the canvas.
        double x = k < 2 ? 20 + k * 18.0 : w - 38 + (k - 2) * 18.0;
        motif(c, i, x, h / 2 - 1, 16, withAlpha(kWhite, 0.85));
    }
    c.roundRect(w * 0.32, 10, w * 0.36, h - 22, 10);
    c.fill(hex(0xfff3f3));
    for (int k = 0; k < 8; ++k) {
        // Two rows of four holes. The columns follow the width, but the rows stay at 22 and 52,
        // which suits the 84 units of height this is registered with.
        const int row = k / 4;
        c.circle(w * 0.36 + (k % 4) * w * 0.09, 22 + row * 30.0, 2.5);
        c.fill(hex(0xf0c8c8));
    }
    c.shine(w * 0.25, h * 0.3, w * 0.12, h * 0.1, 0.5);
}

// The pad and its threads come first and the two tapes last, so the tapes cover the pad's top and
// bottom edges.
void gauze(Canvas& c, int i) {
    double w = c.width(), h = c.height();
    Rgb tape = kPalette[i];
    c.roundRect(10, 30, w - 20, h - 60, 14);
    c.fillOutlined(kWhite, hex(0xc8d0dc), 4);
    // The woven look of gauze.
    for (int k = 0; k < 10; ++k) {
        // Ten upright threads, and six across from the same loop. At 170 by 150 both spacings come
        // to 14, (170 - 44) / 9 and (150 - 80) / 5, so the weave is square.
        c.line(22 + k * (w - 44) / 9.0, 36, 22 + k * (w - 44) / 9.0, h - 36, hex(0xe6ebf2), 2);
        if (k < 6) c.line(16, 40 + k * (h - 80) / 5.0, w - 16, 40 + k * (h - 80) / 5.0, hex(0xe6ebf2), 2);
    }
    for (int top = 0; top < 2; ++top) {
        // top is a flag: 0 gives the lower tape, 1 the upper.
        double y = top ? 14 : h - 44;
        // Starting at -2 and running 4 wider than the canvas puts the outline of the short ends
        // outside the picture, so the tape seems to run on past both sides.
        c.roundRect(-2, y, w + 4, 30, 8);
        c.fillOutlined(withAlpha(tape, 0.92), edge(tape), 3);
        for (int k = 0; k < 4; ++k) motif(c, i, 24 + k * (w - 48) / 3.0, y + 15, 18, withAlpha(kWhite, 0.9));
    }
}

// Sizes are mostly fractions of the canvas, while line widths and a few small radii are fixed and
// would not grow with it. A number outside 0 to 8 paints nothing.
void adornment(Canvas& c, int i) {
    double w = c.width(), h = c.height();
    switch (i) {
        case 0:  // ring with a gem
            c.ellipse(w / 2, h * 0.62, w * 0.3, h * 0.22);
            c.stroke(edge(kYellow), 16);
            // The same ellipse again, narrower: 10 over 16 leaves 3 units of dark edge on both
            // sides of the band.
            c.ellipse(w / 2, h * 0.62, w * 0.3, h * 0.22);
            c.stroke(kYellow, 10);
            // The gem's lower tip, at 0.52 of the height, reaches past the band's top at 0.40, so
            // it must be drawn after the band to look set into it.
            c.polygon({{w * 0.38, h * 0.3},
                       {w * 0.62, h * 0.3},
                       {w * 0.7, h * 0.38},
                       {w / 2, h * 0.52},
                       {w * 0.3, h * 0.38}});
            c.fillOutlined(kPink, edge(kPink), 4);
            c.shine(w * 0.46, h * 0.36, 8, 4, 0.9);
            break;
        case 1:  // crown
            c.polygon({{w * 0.12, h * 0.72},
                       {w * 0.12, h * 0.3},
                       {w * 0.32, h * 0.5},
                       {w / 2, h * 0.2},
                       {w * 0.68, h * 0.5},
                       {w * 0.88, h * 0.3},
                       {w * 0.88, h * 0.72}});
            c.fillVertical(hex(0xffe680), kOrange, h * 0.2, h * 0.72, true);
            c.stroke(edge(kOrange), 5);
            for (int k = 0; k < 3; ++k) {
                c.circle(w * (0.3 + k * 0.2), h * 0.62, 8);
                c.fill(k == 1 ? kRed : kBlue);
            }
            break;
        case 2:  // bracelet of beads
            for (int k = 0; k < 12; ++k) {
                double a = k * kPi / 6;
                c.circle(w / 2 + w * 0.34 * std::cos(a), h / 2 + h * 0.2 * std::sin(a), 11);
                // Twelve beads share the first eight colours, so beads 8 to 11 repeat colours 0 to
                // 3; the last one still differs from bead 0 beside it.
                c.fillOutlined(kPalette[k % 8], edge(kPalette[k % 8]), 2);
                c.shine(w / 2 + w * 0.34 * std::cos(a) - 3, h / 2 + h * 0.2 * std::sin(a) - 3, 3, 2, 0.9);
            }
            break;
        case 3:  // wristwatch
            c.roundRect(w * 0.06, h * 0.42, w * 0.88, h * 0.18, 10);
            c.fillOutlined(kBlue, edge(kBlue), 4);
            c.circle(w / 2, h / 2, w * 0.24);
            c.fillOutlined(kYellow, edge(kOrange), 5);
            c.circle(w / 2, h / 2, w * 0.18);
            c.fill(kWhite);
            // The long hand points up and the short one right: three o'clock. Both stay within the
            // white face's radius of 0.18 of the width.
            c.line(w / 2, h / 2, w / 2, h / 2 - w * 0.13, kInk, 4);
            c.line(w / 2, h / 2, w / 2 + w * 0.09, h / 2, kInk, 4);
            break;
        case 4:
            motif(c, 4, w / 2, h / 2, w * 0.9, kPurple);
            break;
        case 5:  // bow
            for (int side = -1; side <= 1; side += 2) {
                c.smoothShape({{w / 2, h / 2},
                               {w / 2 + side * w * 0.42, h * 0.26},
                               {w / 2 + side * w * 0.42, h * 0.74}});
                c.fillOutlined(kRed, edge(kRed), 4);
            }
            // Both loops meet in a point at the centre; the knot goes on last to hide it.
            c.circle(w / 2, h / 2, w * 0.1);
            c.fillOutlined(kPink, edge(kRed), 4);
            break;
        case 6:  // heart tattoo
            c.heart(w / 2, h / 2, w * 0.7);
            c.fillOutlined(kPink, edge(kPink), 5);
            c.heart(w / 2, h / 2, w * 0.4);
            c.fill(lighter(kPink, 0.5));
            break;
        case 7:  // flower crown
            for (int k = 0; k < 5; ++k) {
                // The sine moves each flower up or down by at most 8 units. At a width of 160 they
                // stand 28.8 apart but are 40 across, so they overlap into a garland.
                double x = w * (0.14 + 0.18 * k), y = h / 2 + std::sin(k * 1.3) * 8;
                motif(c, 2, x, y, 40, kPalette[k]);
            }
            break;
        case 8:  // star sticker
            c.star(w / 2, h * 0.54, w * 0.44, w * 0.2);
            c.fillOutlined(kYellow, edge(kOrange), 5);
            c.face(w / 2, h * 0.5, w * 0.16, Mood::Happy);
            break;
    }
}

void paintPot(Canvas& c, int i) {
    // A blob of paint in one of the brush colours the drawing stage uses.
    static const Rgb kBrush[9] = {hex(0x736aec), hex(0xe86fed), hex(0xec746c), hex(0x6cecbc), hex(0xffa956),
                                  hex(0xff588a), hex(0x68f174), hex(0x68baf0), hex(0xf2ff53)};
    double w = c.width(), h = c.height();
    Rgb k = kBrush[i];
    // The dish comes first, so the paint, which reaches down to 0.82 of the height, lies over its
    // middle.
    c.ellipse(w / 2, h * 0.74, w * 0.4, h * 0.16);
    c.fillOutlined(hex(0xdfe6f0), hex(0x9aa3b5), 4);
    c.blob(w / 2, h * 0.5, w * 0.36, h * 0.32, 0.08, 400 + i, 9);
    c.fillRadial(lighter(k, 0.3), k, w * 0.42, h * 0.42, w * 0.4, true);
    c.stroke(edge(k), 4);
    c.shine(w * 0.38, h * 0.36, w * 0.1, h * 0.07, 0.8);
}

}  // namespace

// Each loop captures i by value, so every drawing keeps its own number whenever it is run. Names
// count from 1, and the zero in them is literal, so a tenth choice would come out as 010.
void addDecorations(Catalog& cat) {
    for (int i = 0; i < 9; ++i)
        cat.picture(kSheet, "chuangketie_0" + std::to_string(i + 1) + ".png", 200, 84,
                    [i](Canvas& c) { bandAid(c, i); });
    buttonPictures(cat, kSheet, "chuangketie_bg_01.png", 200, 200, [](Canvas& c, bool pressed) {
        // A soft tile; also what a missing frame is replaced by. Held, its
        // top comes down onto the picture it carries.
        double top = pressed ? 6 + kPressedSink : 6;
        // The height is 194 - top, so the bottom edge stays at 194 whether held or not; only the
        // top moves.
        c.roundRect(6, top, 188, 194 - top, 32);
        c.fillVertical(hex(0xfff6fb), hex(0xffe1ef), top, 194, true);
        c.stroke(hex(0xffb3d1), 6);
    });
    for (int i = 0; i < 9; ++i)
        cat.picture(kSheet, "shabubao_xiao_0" + std::to_string(i + 1) + ".png", 170, 150,
                    [i](Canvas& c) { gauze(c, i); });
    for (int i = 0; i < 9; ++i)
        cat.picture(kSheet, "zhuangshiwu_0" + std::to_string(i + 1) + ".png", 160, 160,
                    [i](Canvas& c) { adornment(c, i); });
    // The stamps are drawn around a fixed centre of 50, 50, so this size cannot change without
    // changing the drawing as well.
    for (int i = 0; i < 9; ++i)
        cat.picture(kSheet, "tuan_0" + std::to_string(i + 1) + ".png", 100, 100,
                    [i](Canvas& c) { stamp(c, i); });
    for (int i = 0; i < 9; ++i)
        cat.picture(kSheet, "brush_color_0" + std::to_string(i + 1) + ".png", 110, 110,
                    [i](Canvas& c) { paintPot(c, i); });
    cat.picture(kSheet, "pen_brush_1.png", 60, 60, [](Canvas& c) {
        // White, so that the chosen colour tints it.
        c.circle(30, 30, 28);
        // Opacity falls from full in the middle to 0.85 at the rim, which makes the dab slightly
        // softer at its edge.
        c.fillRadial(kWhite, hex(0xffffff, 0.85), 30, 30, 28);
    });
    cat.picture(kSheet, "clean_brush.png", 80, 80, [](Canvas& c) {
        c.circle(40, 40, 36);
        c.fillOutlined(hex(0xffc2d6), hex(0xe88aa8), 4);
        c.circle(40, 40, 20);
        c.fill(hex(0xffe0ea));
    });
}

}  // namespace assetgen
