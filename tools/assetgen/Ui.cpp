// Buttons with pictograms instead of words, panels, stars, arrows, the lock,
// the loading picture, the clock and the shake hint.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

// Hands the Catalog the interface's pictures, each as a name, a size and a callback that paints on
// a Canvas. Buttons run from roundButton through buttonPictures, which asks for a resting and a
// pressed picture, to buttonBase for the face and glyphOn for the pictogram. Glyphs are drawn
// around the origin in a box of about 100 units, and those that cut holes rely on the separate
// group glyphPass opens for them. Framed panels pair a Slices cut with a SlicedArt, so one drawing
// routine serves both the small stretchable picture and the full-size one. Callbacks capture what
// they need by value and share no changing state.
const std::string kSheet = "Picture/ui.plist";
const std::string kPanels = "Picture/panels.plist";
constexpr double kPi = 3.14159265358979323846;

// Each pass is drawn in a group of its own, so that the holes a glyph cuts
// (a door, a lens) cut the glyph and not the button under it.
void glyphPass(Canvas& c, double cx, double cy, double s, Rgb k, const Glyph& g) {
    // The group starts fully transparent, so CLEAR inside a glyph erases only what that glyph has
    // painted so far. Painting the popped group then lays the finished shape, holes included, over
    // what was already on the canvas.
    cairo_push_group(c.cr());
    c.save();
    c.translate(cx, cy);
    c.scale(s, s);
    g(c, k);
    c.restore();
    cairo_pop_group_to_source(c.cr());
    cairo_paint(c.cr());
}

// The glyph casts a short shadow on the face; pressed, the face is lower
// and the shadow shorter, as if the light now came from nearer above.
void glyphOn(Canvas& c, double cx, double cy, double size, Rgb shade, const Glyph& g, bool pressed = false) {
    // Glyphs use 100 units, so a size of 61.6 gives a scale of 0.616. The shadow then falls 0.035
    // * 61.6, about 2.2 pixels, below the glyph at rest and about 0.9 when pressed. It has to be
    // painted first, since the white glyph covers most of it.
    double s = size / 100.0;
    glyphPass(c, cx, cy + size * (pressed ? 0.015 : 0.035), s, withAlpha(darker(shade, 0.5), 0.45), g);
    glyphPass(c, cx, cy, s, kWhite, g);
}

// The callback runs for both states. A 112 by 112 button with the default scale gets a glyph of
// 61.6 pixels centred at y = 52.6, a little above the middle because the lip takes up the bottom
// edge. buttonBase undoes its own shift before returning, so the glyph has to add kPressedSink
// itself to stay on the sunken face.
void roundButton(Catalog& cat, const std::string& name, int w, int h, Rgb colour, const Glyph& g,
                 double glyphScale = 0.55, const std::string& sheet = kSheet) {
    buttonPictures(cat, sheet, name, w, h, [=](Canvas& c, bool pressed) {
        buttonBase(c, colour, pressed);
        double size = std::min(c.width(), c.height()) * glyphScale;
        glyphOn(c, c.width() / 2.0, c.height() * 0.47 + (pressed ? kPressedSink : 0), size, colour, g,
                pressed);
    });
}

}  // namespace

// An empty sheet name here means kSheet, whereas for buttonPictures it means separate files. A
// glyph button made through this function therefore always lands on a sheet.
void art::glyphButton(Catalog& cat, const std::string& name, int w, int h, Rgb colour, const Glyph& g,
                      double glyphScale, const std::string& sheet) {
    roundButton(cat, name, w, h, colour, g, glyphScale, sheet.empty() ? kSheet : sheet);
}

namespace {

// A button that cannot be pressed now (nothing to take back): the same
// button in grey with a faint glyph, the face up as at rest.
void dimmedButton(Catalog& cat, const std::string& name, int w, int h, const Glyph& g,
                  double glyphScale = 0.55) {
    // The suffix goes before the extension, so btn_undo.png becomes btn_undo_disabled.png; the
    // name is expected to have one. The picture goes straight to the catalog, not through
    // buttonPictures, so it gets no pressed twin.
    size_t dot = name.rfind('.');
    std::string dimmed = name.substr(0, dot) + "_disabled" + name.substr(dot);
    cat.picture(kSheet, dimmed, w, h, [=](Canvas& c) {
        buttonBase(c, hex(0xb4bac6), false);
        double size = std::min(c.width(), c.height()) * glyphScale;
        // One pass only: a faint glyph casts no shadow. Size and position follow roundButton's
        // resting state, so swapping the two pictures does not make the glyph jump.
        glyphPass(c, c.width() / 2.0, c.height() * 0.47, size / 100.0, withAlpha(kWhite, 0.55), g);
    });
}

// --- glyphs ---------------------------------------------------------------

void gPlay(Canvas& c, Rgb k) {
    // The corners' average x is -4, so the triangle's weight sits near the centre although its box
    // reaches further right (44) than left (-28). Filling with the path kept and then stroking it
    // in the same colour fattens the shape by 6 units and softens its corners; other glyphs here
    // do the same.
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -28, -42);
    cairo_line_to(c.cr(), 44, 0);
    cairo_line_to(c.cr(), -28, 42);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 12);
}

// Multiplying every x by d mirrors the arrow, so both directions share one set of numbers. The
// shaft ends at 30, inside the head that spans 6 to 42, which leaves no gap between them.
void gArrow(Canvas& c, Rgb k, bool right) {
    double d = right ? 1 : -1;
    c.line(-36 * d, 0, 30 * d, 0, k, 20);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 42 * d, 0);
    cairo_line_to(c.cr(), 6 * d, -34);
    cairo_line_to(c.cr(), 6 * d, 34);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 10);
}

void gBack(Canvas& c, Rgb k) {
    // A U-turn arrow: go back.
    cairo_new_path(c.cr());
    // Half a turn clockwise from (4, -24) round the right side to (4, 36), as y grows downwards.
    // The line below carries the lower end on to the left, and the head's tip lies at y = -24,
    // level with the arc's upper end.
    cairo_arc(c.cr(), 4, 6, 30, -kPi / 2, kPi / 2);
    c.stroke(k, 18);
    c.line(4, 36, -20, 36, k, 18);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -42, -24);
    cairo_line_to(c.cr(), -8, -50);
    cairo_line_to(c.cr(), -8, 2);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 8);
}

void gHome(Canvas& c, Rgb k) {
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -44, -2);
    cairo_line_to(c.cr(), 0, -42);
    cairo_line_to(c.cr(), 44, -2);
    c.stroke(k, 14);
    c.roundRect(-30, -8, 60, 48, 6);
    c.fill(k);
    c.roundRect(-9, 12, 18, 28, 4);
    // CLEAR ignores the colour and removes the paint under the door, leaving a real hole. Drawn
    // straight onto a button instead of through glyphPass, it would cut through the face as well.
    // OVER is put back so that later drawing paints again.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.fill(k);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
}

void gReplay(Canvas& c, Rgb k) {
    cairo_new_path(c.cr());
    // Sweeps 1.8 pi, or 324 degrees, leaving a 36 degree gap at the top. The arc starts near
    // (14.5, -28.5), just inside the left edge of the arrow head drawn next, so the two join.
    cairo_arc(c.cr(), 0, 0, 32, -kPi * 0.35, kPi * 1.45);
    c.stroke(k, 15);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 20, -48);
    cairo_line_to(c.cr(), 44, -20);
    cairo_line_to(c.cr(), 10, -14);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 6);
}

// The cone is common to both states; only the right side differs. Switched on, it shows two waves
// of radius 20 and 38 about the origin, each from -45 to 45 degrees; switched off, a cross takes
// their place.
void gSpeaker(Canvas& c, Rgb k, bool on) {
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -44, -14);
    cairo_line_to(c.cr(), -26, -14);
    cairo_line_to(c.cr(), -2, -36);
    cairo_line_to(c.cr(), -2, 36);
    cairo_line_to(c.cr(), -26, 14);
    cairo_line_to(c.cr(), -44, 14);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 8);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            c.arcPath(0, 0, 20 + i * 18, -45, 45);
            c.stroke(k, 9);
        }
    } else {
        c.line(14, -18, 44, 18, k, 11);
        c.line(44, -18, 14, 18, k, 11);
    }
}

void gShare(Canvas& c, Rgb k) {
    c.line(-24, 0, 24, -26, k, 9);
    c.line(-24, 0, 24, 26, k, 9);
    // The discs are centred exactly on the ends of the two lines, so they cover the line ends
    // whatever the line width.
    for (Pt p : {Pt{-24, 0}, Pt{24, -26}, Pt{24, 26}}) {
        c.circle(p.x, p.y, 15);
        c.fill(k);
    }
}

void gStar(Canvas& c, Rgb k) {
    // The centre is 4 units low on purpose. A five-pointed star with a point at the top reaches
    // its full radius upwards but only about 0.81 of it downwards, here 46 against 37, so the
    // shift balances it in the box.
    c.star(0, 4, 46, 21);
    c.fill(k, true);
    c.stroke(k, 8);
}

void gMore(Canvas& c, Rgb k) {
    for (int i = 0; i < 4; ++i) {
        // Integer division gives the row and i % 2 the column: i = 2 lands in row 1, column 0.
        // Tiles of 34 at a pitch of 42 leave gaps of 8 and fill -38 to 38 both ways.
        const int row = i / 2;
        c.roundRect(-38 + (i % 2) * 42, -38 + row * 42, 34, 34, 8);
        c.fill(k);
    }
}

void gParents(Canvas& c, Rgb k) {
    // A grown-up holding a child's hand.
    c.circle(-16, -30, 13);
    c.fill(k);
    c.roundRect(-32, -14, 32, 50, 14);
    c.fill(k);
    c.circle(24, -8, 10);
    c.fill(k);
    c.roundRect(12, 4, 24, 34, 10);
    c.fill(k);
    // The arm bridges the space between the adult's body, which ends at x = 0, and the child's,
    // which begins at 12. Both ends lie inside a body, so no seam shows.
    c.line(-2, 10, 14, 14, k, 7);
}

void gGift(Canvas& c, Rgb k) {
    c.roundRect(-38, -12, 76, 52, 6);
    c.fill(k);
    c.roundRect(-44, -28, 88, 20, 6);
    c.fill(k);
    c.ellipse(-14, -38, 14, 9);
    c.stroke(k, 7);
    c.ellipse(14, -38, 14, 9);
    c.stroke(k, 7);
}

void gCross(Canvas& c, Rgb k) {
    c.line(-30, -30, 30, 30, k, 20);
    c.line(30, -30, -30, 30, k, 20);
}

void gTick(Canvas& c, Rgb k) {
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -38, 2);
    cairo_line_to(c.cr(), -12, 28);
    cairo_line_to(c.cr(), 38, -28);
    c.stroke(k, 20);
}

void gCamera(Canvas& c, Rgb k) {
    c.roundRect(-46, -24, 92, 64, 14);
    c.fill(k);
    c.roundRect(-18, -38, 36, 20, 6);
    c.fill(k);
    // The lens takes two steps: a hole of radius 22, then a solid disc of 13 inside it, leaving a
    // see-through ring 9 units wide. The operator has to return to OVER in between, or the disc
    // would erase too and vanish.
    c.circle(0, 8, 22);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.fill(k);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    c.circle(0, 8, 13);
    c.fill(k);
}

void gMail(Canvas& c, Rgb k) {
    c.roundRect(-46, -30, 92, 62, 10);
    c.fill(k);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -40, -22);
    cairo_line_to(c.cr(), 0, 8);
    cairo_line_to(c.cr(), 40, -22);
    // The flap is an open line cut out of the solid envelope, 7 units wide, so the button's face
    // shows through it.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.stroke(k, 7);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
}

void gGallery(Canvas& c, Rgb k) {
    c.roundRect(-46, -36, 92, 72, 10);
    // Only the frame's outline is stroked. The inside stays see-through, and the sun and the hills
    // stand out against the button's face.
    c.stroke(k, 9);
    c.circle(20, -14, 9);
    c.fill(k);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -38, 30);
    cairo_line_to(c.cr(), -12, -6);
    cairo_line_to(c.cr(), 8, 18);
    cairo_line_to(c.cr(), 20, 6);
    cairo_line_to(c.cr(), 38, 30);
    cairo_close_path(c.cr());
    c.fill(k);
}

void gMenu(Canvas& c, Rgb k) {
    for (int i = -1; i <= 1; ++i) c.line(-32, i * 26, 32, i * 26, k, 15);
}

void gBrush(Canvas& c, Rgb k) {
    // Canvas angles are in degrees. Handle and bristles are laid out upright and the whole brush
    // is tilted by 40; the restore at the end keeps the tilt from reaching later drawing.
    c.save();
    c.rotate(40);
    c.roundRect(-9, -50, 18, 58, 8);
    c.fill(k);
    c.smoothShape({{-15, 12}, {15, 12}, {12, 34}, {0, 52}, {-12, 34}});
    c.fill(k);
    c.restore();
}

void gRing(Canvas& c, Rgb k) {
    c.circle(0, 12, 30);
    c.stroke(k, 12);
    // The stone's lower tip at y = 4 reaches past the top of the ring at -18, so the two overlap
    // instead of merely touching.
    c.polygon({{-18, -30}, {18, -30}, {26, -20}, {0, 4}, {-26, -20}});
    c.fill(k, true);
    c.stroke(k, 5);
}

void gPalette(Canvas& c, Rgb k) {
    c.blob(0, 2, 46, 38, 0.06, 7);
    c.fill(k);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.circle(18, 18, 9);
    c.fill(k);
    // Needed before the paint dots: still under CLEAR they would become four more holes.
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    Rgb dots[] = {kRed, kBlue, kGreen, kYellow};
    Pt at[] = {{-22, -8}, {-4, -20}, {16, -14}, {-20, 14}};
    for (int i = 0; i < 4; ++i) {
        c.circle(at[i].x, at[i].y, 8);
        // The glyph is painted twice, first as a shadow and then in white. Only a colour whose red
        // is exactly 1 gets the coloured dots, so the shadow pass keeps one even tone. The exact
        // comparison depends on glyphOn passing its white on unchanged; a face colour with less
        // red would give plain dots.
        c.fill(k.r == 1 ? dots[i] : k);
    }
}

void gStamp(Canvas& c, Rgb k) {
    c.circle(0, -30, 14);
    c.fill(k);
    c.roundRect(-8, -22, 16, 26, 4);
    c.fill(k);
    c.roundRect(-36, 2, 72, 20, 6);
    c.fill(k);
    c.star(0, 36, 16, 7);
    c.fill(k);
}

void gEraser(Canvas& c, Rgb k) {
    c.save();
    c.rotate(-35);
    c.roundRect(-40, -20, 80, 40, 10);
    c.stroke(k, 10);
    // The filled part covers the left 34 of the 80 units, over the outline of the whole block, so
    // the eraser reads as two-coloured with a single glyph colour.
    c.roundRect(-40, -20, 34, 40, 10);
    c.fill(k);
    c.restore();
    // Drawn after the restore, so the line under the tilted eraser stays level.
    c.line(-30, 40, 40, 40, k, 7);
}

void gTurnBack(Canvas& c, Rgb k, bool forward) {
    // A curved arrow over the top: to the left it takes the last step back,
    // to the right it brings it again.
    c.save();
    // Mirrors everything below about the vertical axis, so undo and redo are exact reflections and
    // the coordinates describe only the left-pointing arrow.
    if (forward) c.scale(-1, 1);
    cairo_new_path(c.cr());
    // Runs anticlockwise from 54 degrees over the top to the left side, 234 degrees in all. The
    // plain cairo_arc would take the short way, 126 degrees along the bottom. It ends at (-22,
    // 12), inside the head, whose tip points down at (-22, 36).
    cairo_arc_negative(c.cr(), 8, 12, 30, kPi * 0.3, kPi);
    c.stroke(k, 15);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -44, 4);
    cairo_line_to(c.cr(), 0, 4);
    cairo_line_to(c.cr(), -22, 36);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 6);
    c.restore();
}

// --- other pictures -------------------------------------------------------

void drawStar(Canvas& c, Rgb colour, double outline) {
    double w = c.width(), h = c.height();
    c.star(w / 2, h * 0.54, w * 0.44, w * 0.21);
    c.fillOutlined(colour, edge(colour), outline);
    c.star(w / 2, h * 0.54, w * 0.30, w * 0.14);
    c.fill(lighter(colour, 0.35));
    c.shine(w * 0.42, h * 0.38, w * 0.12, h * 0.07, 0.8);
}

void drawLock(Canvas& c) {
    double w = c.width(), h = c.height();
    c.arcPath(w / 2, h * 0.42, w * 0.26, 180, 360);
    // The shackle is stroked twice along the same arc, first dark and wide, then lighter and
    // narrower. At a width of 96 that is 16.3 and 9.6 pixels, leaving an outline of about 3.4 on
    // each side. The arc is built again because stroking uses up the path. The body comes later
    // and hides the open ends.
    c.stroke(edge(hex(0xb0b8c8)), w * 0.17);
    c.arcPath(w / 2, h * 0.42, w * 0.26, 180, 360);
    c.stroke(hex(0xc9d2e0), w * 0.1);
    c.roundRect(w * 0.1, h * 0.42, w * 0.8, h * 0.52, w * 0.14);
    c.fillVertical(hex(0xffd54a), hex(0xf0a020), h * 0.42, h * 0.94, true);
    c.stroke(edge(kOrange), 4);
    c.circle(w / 2, h * 0.62, w * 0.09);
    c.fill(hex(0x7a4a1a));
    c.roundRect(w * 0.46, h * 0.64, w * 0.08, h * 0.16, 3);
    c.fill(hex(0x7a4a1a));
    c.shine(w * 0.32, h * 0.5, w * 0.1, h * 0.04, 0.7);
}

void drawArrowMark(Canvas& c) {
    // Points up; the game turns it where it needs it.
    double w = c.width(), h = c.height();
    std::vector<Pt> p{{w / 2, h * 0.04},    {w * 0.94, h * 0.5}, {w * 0.66, h * 0.5}, {w * 0.66, h * 0.95},
                      {w * 0.34, h * 0.95}, {w * 0.34, h * 0.5}, {w * 0.06, h * 0.5}};
    c.polygon(p);
    c.fillVertical(hex(0xffe066), hex(0xff8c1a), 0, h, true);
    c.stroke(hex(0xc85a00), 5);
    c.shine(w * 0.42, h * 0.36, w * 0.12, h * 0.12, 0.6);
}

void drawClockFace(Canvas& c) {
    // Everything is measured from the width, so the canvas is expected to be square. The two bells
    // come first and the round body then covers their inner edges. No hand is drawn here;
    // clock_hand.png is a picture of its own.
    double w = c.width();
    for (int side = -1; side <= 1; side += 2) {
        c.circle(w / 2 + side * w * 0.3, w * 0.17, w * 0.13);
        c.fillOutlined(kRed, edge(kRed), 4);
    }
    c.circle(w / 2, w * 0.55, w * 0.4);
    c.fillOutlined(kRed, edge(kRed), 5);
    c.circle(w / 2, w * 0.55, w * 0.32);
    c.fillOutlined(kWhite, edge(kRed), 3);
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        // Every third mark is a longer and thicker one. At a width of 160 it runs from 35.2 to
        // 46.4 pixels from the centre, the others from 41.6; all stay inside the white dial of
        // radius 51.2.
        double r0 = w * (i % 3 == 0 ? 0.22 : 0.26), r1 = w * 0.29;
        c.line(w / 2 + r0 * std::cos(a), w * 0.55 + r0 * std::sin(a), w / 2 + r1 * std::cos(a),
               w * 0.55 + r1 * std::sin(a), kInk, i % 3 == 0 ? 5 : 3);
    }
    c.face(w / 2, w * 0.6, w * 0.2, Mood::Happy);
    c.shine(w * 0.36, w * 0.34, w * 0.1, w * 0.05, 0.6);
}

void drawPhone(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(w * 0.12, h * 0.05, w * 0.76, h * 0.9, w * 0.16);
    c.fillOutlined(kBlue, edge(kBlue), 5);
    c.roundRect(w * 0.22, h * 0.14, w * 0.56, h * 0.64, 8);
    c.fill(hex(0xd8f1ff));
    c.circle(w / 2, h * 0.86, w * 0.06);
    c.fill(lighter(kBlue, 0.5));
    c.face(w / 2, h * 0.42, w * 0.22, Mood::Cheeky);
}

void drawLoadingPicture(Canvas& c) {
    double w = c.width(), h = c.height();
    c.shadow(w / 2, h * 0.9, w * 0.34, h * 0.05);
    // A doctor's bag with a heart.
    c.arcPath(w / 2, h * 0.36, w * 0.14, 180, 360);
    c.stroke(hex(0x8a4b2a), w * 0.06);
    c.roundRect(w * 0.12, h * 0.34, w * 0.76, h * 0.52, w * 0.12);
    c.fillVertical(hex(0xff6b6b), hex(0xd93c4a), h * 0.34, h * 0.86, true);
    c.stroke(edge(kRed), 6);
    c.roundRect(w * 0.12, h * 0.46, w * 0.76, h * 0.06, 2);
    c.fill(hex(0xb82a3a, 0.5));
    c.circle(w / 2, h * 0.64, w * 0.16);
    c.fillOutlined(kWhite, edge(kRed), 4);
    // The two bars cross at the disc's centre, 0.64 of the height. One measures 0.08 by 0.22, the
    // other 0.22 by 0.08, mixing width and height, so the arms are equal only on a square canvas.
    c.roundRect(w * 0.46, h * 0.53, w * 0.08, h * 0.22, 4);
    c.fill(kRed);
    c.roundRect(w * 0.39, h * 0.6, w * 0.22, w * 0.08, 4);
    c.fill(kRed);
    c.shine(w * 0.3, h * 0.42, w * 0.12, h * 0.04, 0.6);
    c.sparkle(w * 0.85, h * 0.2, w * 0.07, kYellow);
    c.sparkle(w * 0.16, h * 0.18, w * 0.05, kWhite);
}

void drawGlow(Canvas& c) {
    double w = c.width(), h = c.height();
    for (int i = 0; i < 16; ++i) {
        // Rays of 11.25 degrees start every 22.5, so rays and gaps are equally wide.
        double a0 = i * kPi / 8, a1 = a0 + kPi / 16;
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w / 2, h / 2);
        cairo_arc(c.cr(), w / 2, h / 2, w / 2, a0, a1);
        cairo_close_path(c.cr());
        // The colour reaches zero opacity at the radius where each ray ends, so no hard edge shows
        // at the canvas border.
        c.fillRadial(hex(0xfff3a0, 0.9), hex(0xffd23f, 0.0), w / 2, h / 2, w / 2);
    }
    c.circle(w / 2, h / 2, w * 0.25);
    c.fillRadial(hex(0xffffff, 0.8), hex(0xfff3a0, 0), w / 2, h / 2, w * 0.25);
}

// A title ribbon; with `stars`, three stars on its band.
void drawRibbon(Canvas& c, Rgb colour, bool stars) {
    double w = c.width(), h = c.height();
    // The tails come before the band, which starts at 0.12 of the width and hides their inner ends
    // at 0.2. The step of 2 skips zero, giving only left and right.
    for (int side = -1; side <= 1; side += 2) {
        double x = side < 0 ? 0.02 * w : 0.98 * w;
        double in = side < 0 ? 0.2 * w : 0.8 * w;
        // Moves the middle of the outer edge inwards on either side: from 0.02 to 0.09 of the
        // width on the left, from 0.98 to 0.91 on the right. That makes the swallowtail cut.
        double notch = x - side * 0.07 * w;
        c.polygon({{x, h * 0.35}, {in, h * 0.35}, {in, h * 0.9}, {x, h * 0.9}, {notch, h * 0.62}});
        c.fillOutlined(darker(colour, 0.2), edge(colour), 4);
    }
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), w * 0.12, h * 0.2);
    cairo_curve_to(c.cr(), w * 0.4, h * 0.05, w * 0.6, h * 0.05, w * 0.88, h * 0.2);
    cairo_line_to(c.cr(), w * 0.88, h * 0.72);
    // The lower edge is the upper curve moved down by 0.52 of the height and walked backwards, so
    // the band has the same upright thickness all along.
    cairo_curve_to(c.cr(), w * 0.6, h * 0.57, w * 0.4, h * 0.57, w * 0.12, h * 0.72);
    cairo_close_path(c.cr());
    c.fillVertical(lighter(colour, 0.2), colour, 0, h * 0.7, true);
    c.stroke(edge(colour), 5);
    // The flag is part of the loop condition, so a plain ribbon skips the loop altogether. The
    // middle star sits 0.06 of the height higher to follow the arch.
    for (int i = -1; stars && i <= 1; ++i) {
        c.star(w / 2 + i * w * 0.18, h * 0.42 - (i == 0 ? h * 0.06 : 0), h * 0.2, h * 0.09);
        c.fillOutlined(kYellow, edge(kYellow), 3);
    }
}

void drawStarsRow(Canvas& c) {
    double w = c.width(), h = c.height();
    for (int i = 0; i < 3; ++i) {
        // On a canvas of 300 by 100 the middle star has radius 46 and its neighbours 36, centred
        // at x = 150, 60 and 240. The outer two sit lower and are turned by -12 and 12 degrees,
        // fanning outwards.
        double r = i == 1 ? h * 0.46 : h * 0.36;
        double cx = w * (0.2 + 0.3 * i), cy = i == 1 ? h * 0.5 : h * 0.58;
        c.star(cx, cy, r, r * 0.48, 5, (i - 1) * 12);
        c.fillOutlined(kYellow, edge(kOrange), 4);
        c.shine(cx - r * 0.2, cy - r * 0.25, r * 0.25, r * 0.15, 0.8);
    }
}

void drawBadge(Canvas& c) {
    double w = c.width();
    // Sixteen shallow points, 0.48 against 0.38 of the width, give a rosette edge. All measures
    // come from the width, so this needs a square canvas.
    c.star(w / 2, w / 2, w * 0.48, w * 0.38, 16);
    c.fillOutlined(kOrange, edge(kOrange), 4);
    c.circle(w / 2, w / 2, w * 0.33);
    c.fillVertical(hex(0xffe680), kYellow, w * 0.17, w * 0.83, true);
    c.stroke(edge(kYellow), 4);
    // A big tick: the treatment went perfectly.
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), w * 0.36, w * 0.5);
    cairo_line_to(c.cr(), w * 0.46, w * 0.61);
    cairo_line_to(c.cr(), w * 0.66, w * 0.38);
    c.stroke(kGreen, w * 0.07);
    c.shine(w * 0.4, w * 0.32, w * 0.12, w * 0.06, 0.7);
}

// The tray and the tool panel are flat across: sliced, only their middle
// columns stretch, and they are drawn the same on either canvas.
void drawTray(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(4, 14, w - 8, h - 18, 36);
    c.fillVertical(hex(0xfff2c4), hex(0xf7d27a), 14, h, true);
    c.stroke(hex(0xd39a3a), 6);
    c.roundRect(18, 26, w - 36, 16, 8);
    c.fill(hex(0xffffff, 0.5));
}

void drawToolPanel(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(4, 6, w - 8, h - 12, 60);
    c.fillVertical(hex(0xfff6fb), hex(0xffd6ea), 0, h, true);
    c.stroke(edge(kPink), 6);
}

// A sliced picture's drawing code paints the small picture the sheet keeps
// or, on a canvas of the full size, the whole picture it stands for (so a
// test can hold the two side by side). Shapes tied to the canvas edges are
// drawn from c.width() and c.height(); the rest is placed in full-size
// units and moved onto the canvas at hand.
struct SlicedArt {
    Slices slices;
    int width = 0, height = 0;  // the full size

    // Only an exact match in both directions counts as the full picture; any other canvas is taken
    // to be the small one and its positions are mapped.
    bool full(const Canvas& c) const { return c.width() == width && c.height() == height; }
    /// A point of the full picture that lies in a cap, on `c`.
    double x(const Canvas& c, double fullX) const { return full(c) ? fullX : slices.sourceX(fullX, width); }
    double y(const Canvas& c, double fullY) const { return full(c) ? fullY : slices.sourceY(fullY, height); }

    /// Fills the current path with the full picture's top-to-bottom gradient
    /// from y0 to y1: on the small canvas, stops at every point where the
    /// stretch bends, so that stretched it is that gradient again.
    void fillVertical(Canvas& c, Rgb top, Rgb bottom, double y0, double y1, bool keep = false) const {
        if (full(c)) {
            c.fillVertical(top, bottom, y0, y1, keep);
            return;
        }
        const double h = c.height(), t = slices.top, m = slices.middleHeight;
        // The stretch is linear between its bends, so exact colours at the bends and at both
        // gradient ends are enough; cairo blends correctly in between. With a middle of one row,
        // the two half-row stops fall on the same point with the same colour, which does no harm.
        std::vector<double> at{
            0, t, t + 0.5, t + m - 0.5, t + m, h, slices.sourceY(y0, height), slices.sourceY(y1, height)};
        std::sort(at.begin(), at.end());
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        for (double sy : at) {
            // A mapped gradient end can lie off the canvas. It needs no stop, because 0 and h are
            // in the list and carry the right colours for the borders.
            if (sy < 0 || sy > h) continue;
            // Turns the canvas row back into a full-picture row and takes its share of the way
            // from y0 to y1, which must differ. With a gradient from 0 to 380, a row standing for
            // 190 gets exactly the halfway colour. Clamping holds the end colours beyond the
            // gradient.
            const double f = std::clamp((slices.fullY(sy, height) - y0) / (y1 - y0), 0.0, 1.0);
            const Rgb colour = mix(top, bottom, f);
            cairo_pattern_add_color_stop_rgba(p, sy / h, colour.r, colour.g, colour.b, colour.a);
        }
        cairo_set_source(c.cr(), p);
        keep ? cairo_fill_preserve(c.cr()) : cairo_fill(c.cr());
        // cairo_set_source holds its own reference, so this only gives up ours.
        cairo_pattern_destroy(p);
    }
};

// The same Slices go to the catalog and into the SlicedArt, so the cut and the drawing cannot
// disagree. Both captures are copies and do not depend on this call's arguments staying alive.
void slicedPanel(Catalog& cat, const std::string& name, int width, int height, const Slices& slices,
                 const std::function<void(Canvas&, const SlicedArt&)>& draw) {
    const SlicedArt art{slices, width, height};
    cat.slicedPicture(kPanels, name, width, height, slices, [art, draw](Canvas& c) { draw(c, art); });
}

// Slices across only, for a picture alike along its rows there: one middle
// column; the picture is drawn as tall as it is shown, so no row stretches
// (the middle rows are only where the cut falls).
Slices acrossOnly(int left, int right, int height) {
    Slices s;
    s.left = left, s.right = right;
    s.middleWidth = 1;
    s.top = (height - s.middleHeight) / 2;
    // The bottom takes what the division left over, so the three parts add up to the height
    // exactly. With one middle row, 150 splits into 74, 1 and 75.
    s.bottom = height - s.middleHeight - s.top;
    return s;
}

// A framed panel: a rounded frame in a vertical gradient with a few polka
// dots, on a soft shadow, around a flat inner area. Sliced, its caps hold
// the rounded corners and, beside them, the dots; the stretched edges
// between the corners are plain.
constexpr int kDotRoom = 96;

// Has to be given the full size, never the small canvas's, or the small picture's corners would
// come out with another radius. panelSlices and panel both use it, which keeps the corners inside
// the caps.
double panelRadius(int width, int height) { return std::min(width, height) * 0.1; }

// For 520 by 380 the radius is 38, the inner area needs 26 + 26.6 = 52.6, and the corner becomes
// 53 + 4 = 57; the side caps are then 153 wide. For 600 by 780 the radius is 60 and the outer
// frame decides instead: 70 + 4 = 74. Anyone moving the rectangles in panel must adjust these
// numbers too.
Slices panelSlices(int width, int height) {
    const double r = panelRadius(width, height);
    // The frame's corner with its outline, the shadow's (6 lower) and the inner area's.
    const int corner = static_cast<int>(std::ceil(std::max(10 + r, 26 + r * 0.7))) + 4;
    Slices s;
    s.left = s.right = corner + kDotRoom;
    s.top = s.bottom = corner;
    // Alike along the rows; down the sides runs the gradient.
    s.middleWidth = 1;
    return s;
}

// Painted from back to front: shadow, frame, inner area, dots. Rectangles follow the canvas at
// hand, while the radius, the gradient and the dot positions come from the full size, so both
// canvases agree after stretching.
void panel(Canvas& c, const SlicedArt& art, Rgb frame, Rgb inner = kCream) {
    double w = c.width(), h = c.height();
    double r = panelRadius(art.width, art.height);
    c.roundRect(4, 10, w - 8, h - 12, r);
    c.fill(withAlpha(darker(frame, 0.5), 0.35));
    c.roundRect(4, 4, w - 8, h - 12, r);
    // The gradient's end is the full height, not h: SlicedArt maps it onto the small canvas by
    // itself.
    art.fillVertical(c, lighter(frame, 0.2), frame, 0, art.height, true);
    c.stroke(edge(frame), 6);
    c.roundRect(22, 22, w - 44, h - 48, r * 0.7);
    c.fill(inner, true);
    c.stroke(withAlpha(edge(frame), 0.4), 3);
    // Polka dots on the straight part of the frame beside each corner, three
    // slots a corner and at most one dot in a slot, so that none overlap.
    Rng rng(static_cast<uint32_t>(art.width * 7 + art.height));
    // For 520 by 380 this starts at 48 with slots 33 wide. The generator is seeded from the full
    // size, so the dots are the same on every run and on both canvases. Adding or reordering calls
    // to it would move them.
    const double from = 10 + r, slot = (art.slices.left - 6 - from) / 3;
    const int dots[4] = {3, 2, 2, 3};  // top left, top right, bottom left, bottom right
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i < dots[corner]; ++i) {
            // Three dots take slots 0, 1 and 2; two dots take 0 and 2, leaving the middle one
            // empty.
            const int at = dots[corner] == 3 ? i : i * 2;
            // Keeping to the middle part of a slot puts neighbouring centres at least 0.6 of a
            // slot apart, about 20 pixels in the example, well over the 6 of a dot's diameter. The
            // farthest dot ends near 140, inside the cap of 153.
            double x = from + slot * (at + rng.range(0.3, 0.7));
            // Odd corners are the right-hand ones; their dots are measured from the right edge and
            // so stay in the right cap.
            if (corner % 2) x = w - x;
            double y = corner < 2 ? rng.range(8, 18) : h - rng.range(12, 24);
            c.circle(x, y, 3);
            c.fill(withAlpha(kWhite, 0.5));
        }
}

void addPanel(Catalog& cat, const std::string& name, int width, int height, Rgb frame, Rgb inner = kCream) {
    slicedPanel(cat, name, width, height, panelSlices(width, height),
                [frame, inner](Canvas& c, const SlicedArt& art) { panel(c, art, frame, inner); });
}

}  // namespace

// Makes the same panel as addPanel, but on a sheet of the caller's choice instead of kPanels.
void art::panelPicture(Catalog& cat, const std::string& sheet, const std::string& name, int w, int h,
                       Rgb frame, Rgb inner) {
    const SlicedArt art{panelSlices(w, h), w, h};
    cat.slicedPicture(sheet, name, w, h, art.slices,
                      [art, frame, inner](Canvas& c) { panel(c, art, frame, inner); });
}

namespace {

// A clipboard: lines on a sheet of paper, a clip at the top. Sliced between
// the paper's left edge and the clip, and between the last line and the
// paper's bottom corners, it looks the same stretched.
void drawClipboard(Canvas& c, const SlicedArt& art) {
    double w = c.width(), h = c.height();
    c.roundRect(10, 40, w - 20, h - 50, 40);
    c.fillOutlined(hex(0xc98a4b), edge(hex(0xc98a4b)), 6);
    c.roundRect(40, 80, w - 80, h - 130, 20);
    c.fill(kWhite);
    // Neither the rows nor the left end are mapped: they lie in the top and left caps, where
    // canvas and full-picture coordinates are the same. The right end follows w.
    for (int i = 0; i < 8; ++i) c.line(80, 140 + i * 58.0, w - 80, 140 + i * 58.0, hex(0xd7e8ff), 4);
    // The whole clip lies in the right cap, which is moved but not stretched. Mapping its left
    // edge is therefore enough, and its width stays that of the full picture.
    c.roundRect(art.x(c, art.width * 0.3), 8, art.width * 0.4, 76, 20);
    c.fillOutlined(hex(0xb0b8c8), edge(hex(0xb0b8c8)), 5);
    c.circle(art.x(c, art.width / 2.0), 34, 12);
    c.fill(hex(0x6c7588));
}

// An instant-photo frame: a wide white margin at the bottom with sparkles.
// Sliced between the first two sparkles and down the photo's side.
void drawPhotoFrame(Canvas& c, const SlicedArt& art) {
    double w = c.width(), h = c.height();
    c.save();
    // The same outline, moved down by 8 and filled in faint black, makes the shadow; the restore
    // brings the frame itself back to its place.
    c.translate(0, 8);
    c.roundRect(10, 10, w - 20, h - 20, 18);
    c.fill(hex(0x000000, 0.2));
    c.restore();
    c.roundRect(10, 10, w - 20, h - 20, 18);
    c.fillOutlined(kWhite, hex(0xd0c8d8), 4);
    c.roundRect(40, 40, w - 80, h - 220, 8);
    c.fill(hex(0xe8eef6));
    // Each centre is mapped separately because the cut runs between the first sparkle and the
    // second: one stays in the left cap, the other four move with the right.
    for (int i = 0; i < 5; ++i) c.sparkle(art.x(c, 80 + i * 110.0), h - 100, 18, i % 2 ? kPink : kYellow);
}

}  // namespace

namespace art {

// Inserts before the last dot only: btn_play.png gives btn_play_down.png, and a.b.png gives
// a.b_down.png. A name without a dot gets the suffix at its end.
std::string pressedName(const std::string& normal) {
    size_t dot = normal.rfind('.');
    if (dot == std::string::npos) return normal + "_down";
    return normal.substr(0, dot) + "_down" + normal.substr(dot);
}

// Every button yields two pictures of equal size from one drawing function, under the given name
// and its pressedName. An empty sheet name makes them separate files instead of sheet entries.
void buttonPictures(Catalog& cat, const std::string& sheet, const std::string& name, int width, int height,
                    const std::function<void(Canvas&, bool pressed)>& draw) {
    auto normal = [draw](Canvas& c) { draw(c, false); };
    auto pressed = [draw](Canvas& c) {
        draw(c, true);
        // A shade darker where there is paint; what is see-through stays so.
        c.save();
        cairo_set_operator(c.cr(), CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(c.cr(), 0.1, 0.02, 0.12, 0.09);
        // Painting covers the whole canvas whatever transform the drawing left behind, so a
        // callback may sink its face with translate and not undo it.
        cairo_paint(c.cr());
        c.restore();
    };
    if (sheet.empty()) {
        cat.file(name, width, height, normal);
        cat.file(pressedName(name), width, height, pressed);
    } else {
        cat.picture(sheet, name, width, height, normal);
        cat.picture(sheet, pressedName(name), width, height, pressed);
    }
}

// On a 112 pixel button r is 53. The lip's lower edge reaches about 111 and the resting face's
// about 104, so some 7 pixels of lip show, less the outline. With unequal sides the shorter one
// sets the size and the button stays centred.
void buttonBase(Canvas& c, Rgb colour, bool pressed) {
    double w = c.width(), h = c.height();
    double r = std::min(w, h) / 2 - 3;
    c.ellipse(w / 2, h / 2 + r * 0.08, r, r * 0.96);
    c.fill(edge(colour));
    // The lip stays; the face sinks onto it.
    c.save();
    // The restore below ends this shift, so whatever the caller puts on the face has to be moved
    // by the same amount.
    if (pressed) c.translate(0, kPressedSink);
    c.ellipse(w / 2, h / 2 - r * 0.02, r * 0.97, r * 0.93);
    c.fillVertical(lighter(colour, 0.25), colour, h / 2 - r, h / 2 + r, true);
    c.stroke(edge(colour), std::max(3.0, r * 0.06));
    c.shine(w / 2 - r * 0.3, h / 2 - r * 0.5, r * 0.42, r * 0.22, 0.5);
    c.restore();
}

}  // namespace art

// NOLINTNEXTLINE(readability-function-size): a table: one line per picture of the user interface.
void addUi(Catalog& cat) {
    roundButton(cat, "btn_play.png", 220, 220, kGreen, gPlay, 0.5);
    roundButton(cat, "btn_back.png", 112, 112, kOrange, gBack);
    roundButton(cat, "btn_home.png", 112, 112, kBlue, gHome);
    roundButton(cat, "btn_next.png", 112, 112, kGreen, [](Canvas& c, Rgb k) { gArrow(c, k, true); });
    roundButton(cat, "btn_prev.png", 112, 112, kOrange, [](Canvas& c, Rgb k) { gArrow(c, k, false); });
    roundButton(cat, "btn_replay.png", 112, 112, kTeal, gReplay);
    roundButton(cat, "btn_sound_on.png", 112, 112, kPurple, [](Canvas& c, Rgb k) { gSpeaker(c, k, true); });
    roundButton(cat, "btn_sound_off.png", 112, 112, hex(0x9aa3b5),
                [](Canvas& c, Rgb k) { gSpeaker(c, k, false); });
    roundButton(cat, "btn_share.png", 112, 112, kTeal, gShare);
    roundButton(cat, "btn_rate.png", 112, 112, kYellow, gStar);
    roundButton(cat, "btn_more.png", 112, 112, kPink, gMore);
    roundButton(cat, "btn_parents.png", 112, 112, kPink, gParents);
    roundButton(cat, "btn_dev.png", 112, 112, kRed, gGift);
    roundButton(cat, "btn_close.png", 112, 112, kRed, gCross, 0.5);
    roundButton(cat, "btn_yes.png", 112, 112, kGreen, gTick);
    roundButton(cat, "btn_no.png", 112, 112, kRed, gCross, 0.5);
    roundButton(cat, "btn_camera.png", 112, 112, kBlue, gCamera);
    roundButton(cat, "btn_email.png", 112, 112, kOrange, gMail);
    roundButton(cat, "btn_gallery.png", 112, 112, kTeal, gGallery);
    roundButton(cat, "btn_menu.png", 112, 112, kPurple, gMenu);
    roundButton(cat, "btn_draw.png", 112, 112, kPink, gBrush);
    roundButton(cat, "btn_ornament.png", 112, 112, kPurple, gRing);
    roundButton(cat, "btn_brushes.png", 112, 112, kYellow, gPalette);
    roundButton(cat, "btn_stamp.png", 112, 112, kBlue, gStamp);
    roundButton(cat, "btn_eraser.png", 112, 112, kTeal, gEraser);
    // Each of the two names yields three pictures: resting, pressed and disabled. The same glyph
    // callback goes to both helpers, so the arrow is identical in all of them.
    for (bool forward : {false, true}) {
        const char* name = forward ? "btn_redo.png" : "btn_undo.png";
        auto glyph = [forward](Canvas& c, Rgb k) { gTurnBack(c, k, forward); };
        roundButton(cat, name, 104, 104, forward ? kGreen : kOrange, glyph);
        dimmedButton(cat, name, 104, 104, glyph);
    }
    for (bool right : {false, true}) {
        buttonPictures(cat, kSheet, right ? "btn_arrow_right.png" : "btn_arrow_left.png", 104, 132,
                       [right](Canvas& c, bool pressed) {
                           // The factor d mirrors the outline about the centre line. On the 104
                           // wide canvas, pointing right, the tip is at 96 and the tail at 8.
                           double w = c.width(), h = c.height(), d = right ? 1 : -1, cx = w / 2;
                           std::vector<Pt> p{{cx + d * 44, h / 2},    {cx - d * 24, h * 0.1},
                                             {cx - d * 24, h * 0.34}, {cx - d * 44, h * 0.34},
                                             {cx - d * 44, h * 0.66}, {cx - d * 24, h * 0.66},
                                             {cx - d * 24, h * 0.9}};
                           c.save();
                           // The lip is the same outline 5 pixels lower. It is painted before the
                           // pressed shift, so it stays put while the face sinks towards it.
                           c.translate(0, 5);
                           c.polygon(p);
                           c.fill(withAlpha(edge(kOrange), 0.8));
                           c.restore();
                           if (pressed) c.translate(0, kPressedSink);
                           c.polygon(p);
                           c.fillVertical(hex(0xffd166), kOrange, 0, h, true);
                           c.stroke(edge(kOrange), 6);
                           c.shine(cx - d * 8, h * 0.36, 14, 10, 0.6);
                       });
    }

    addPanel(cat, "panel_dialog.png", 520, 380, kBlue);
    addPanel(cat, "panel_chooser.png", 600, 780, kPink);
    {
        // Left, top, right, bottom; one flat middle texel each way.
        Slices clipboard{90, 552, 400, 74, 1, 1};
        // The full picture is 560 wide, so the right cap begins at 160, left of the clip's edge at
        // 168, and the left cap of 90 holds the lines' starts at 80. Downwards, the last line ends
        // at 548, above the cut at 552, and the paper's lower corners begin at 630, below the
        // bottom cap's start at 626. Moving any of these in drawClipboard means checking the cut
        // again.
        slicedPanel(cat, "panel_case.png", 560, 700, clipboard, drawClipboard);
    }
    addPanel(cat, "panel_perfect.png", 560, 700, kOrange, hex(0xfffbe8));
    addPanel(cat, "panel_welldone.png", 560, 620, kPurple, hex(0xf8f2ff));
    addPanel(cat, "panel_video.png", 520, 480, kTeal);
    {
        Slices photo{100, 52, 430, 190, 1, 1};  // as the clipboard's
        // The first sparkle ends at 98, inside the left cap of 100, and the second starts at 172,
        // past the right cap's start at 170. The photo's rounded corners end at 48 and begin again
        // at 612, outside the stretched rows between 52 and 610.
        slicedPanel(cat, "panel_photo.png", 600, 800, photo, drawPhotoFrame);
    }
    // The side caps must hold the rounded ends: 4 + 60 = 64 fits in 70 here, and 4 + 36 = 40 fits
    // in 48 for the tray below. Larger radii in the drawing functions need wider caps.
    cat.slicedPicture(kPanels, "panel_tools.png", 600, 150, acrossOnly(70, 70, 150), drawToolPanel);
    cat.slicedPicture(kPanels, "tray_bg.png", 640, 170, acrossOnly(48, 48, 170), drawTray);
    cat.picture(kSheet, "title_ribbon.png", 460, 130, [](Canvas& c) { drawRibbon(c, kRed, true); });
    // For a title that brings its own stars (the well-done screen's).
    cat.picture(kSheet, "title_ribbon_plain.png", 460, 130, [](Canvas& c) { drawRibbon(c, kRed, false); });
    cat.picture(kSheet, "title_stars.png", 300, 100, drawStarsRow);
    cat.picture(kPanels, "glow.png", 520, 520, drawGlow);
    cat.picture(kSheet, "perfect_badge.png", 300, 300, drawBadge);
    cat.picture(kSheet, "star.png", 64, 64, [](Canvas& c) { drawStar(c, kYellow, 3); });
    cat.picture(kSheet, "star_big.png", 128, 128, [](Canvas& c) { drawStar(c, kYellow, 5); });
    cat.picture(kSheet, "xingxingbiaoshi.png", 56, 56, [](Canvas& c) {
        // The finished mark on a tool: a star in a green ring.
        double w = c.width();
        // The radius leaves 3 pixels to the border, enough for the outer half of the outline.
        c.circle(w / 2, w / 2, w / 2 - 3);
        c.fillOutlined(kGreen, edge(kGreen), 3);
        c.star(w / 2, w * 0.54, w * 0.34, w * 0.15);
        c.fill(kYellow, true);
        c.stroke(edge(kOrange), 2);
    });
    cat.picture(kSheet, "Ani_jiantou.png", 80, 96, drawArrowMark);
    cat.picture(kSheet, "lock.png", 96, 112, drawLock);
    cat.picture(kSheet, "select_shade.png", 300, 60, [](Canvas& c) {
        c.shadow(c.width() / 2.0, c.height() / 2.0, c.width() / 2.0 - 4, c.height() / 2.0 - 4, 0.35);
    });
    cat.picture(kSheet, "loading_picture.png", 420, 420, drawLoadingPicture);
    cat.picture(kSheet, "loading_heart.png", 96, 96, [](Canvas& c) {
        double w = c.width();
        c.heart(w / 2, w * 0.52, w * 0.8);
        c.fillOutlined(kRed, edge(kRed), 4);
        c.shine(w * 0.34, w * 0.36, w * 0.12, w * 0.08, 0.7);
    });
    cat.picture(kSheet, "loading_dot.png", 32, 32, [](Canvas& c) {
        c.circle(16, 16, 13);
        c.fillOutlined(kYellow, edge(kYellow), 2);
        c.shine(12, 11, 5, 3, 0.8);
    });
    cat.picture(kSheet, "photos_logo.png", 160, 80, [](Canvas& c) {
        double w = c.width(), h = c.height();
        c.roundRect(4, 4, w - 8, h - 8, 30);
        c.fillOutlined(withAlpha(kWhite, 0.85), kPink, 4);
        c.heart(w * 0.24, h * 0.52, h * 0.55);
        c.fill(kRed);
        c.roundRect(w * 0.44, h * 0.3, w * 0.1, h * 0.42, 4);
        c.fill(kBlue);
        c.roundRect(w * 0.38, h * 0.44, w * 0.22, h * 0.14, 4);
        c.fill(kBlue);
        c.star(w * 0.78, h * 0.5, h * 0.28, h * 0.13);
        c.fill(kYellow, true);
        c.stroke(edge(kOrange), 2);
    });
    cat.picture(kSheet, "clock_face.png", 160, 160, drawClockFace);
    // Kept apart from the clock face so that it can be placed and turned on its own.
    cat.picture(kSheet, "clock_hand.png", 16, 64, [](Canvas& c) {
        c.roundRect(3, 3, 10, 58, 5);
        c.fill(kInk);
    });
    cat.picture(kSheet, "shake_phone.png", 120, 180, drawPhone);
    cat.picture(kSheet, "shake_lines.png", 60, 120, [](Canvas& c) {
        for (int i = 0; i < 3; ++i) {
            // The arcs share a centre 20 pixels left of the canvas, so only their right-hand bends
            // show. The largest, of radius 62, reaches x = 42 and stays inside the 60 pixel width.
            c.arcPath(-20, 60, 30 + i * 16.0, -35, 35);
            c.stroke(kOrange, 7);
        }
    });

    cat.file("video_icon.png", 72, 72, [](Canvas& c) {
        // A film clapper: watch a video to unlock.
        double w = c.width();
        c.roundRect(6, 24, w - 12, w - 30, 10);
        c.fillOutlined(kRed, edge(kRed), 3);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.4, w * 0.44);
        cairo_line_to(c.cr(), w * 0.66, w * 0.6);
        cairo_line_to(c.cr(), w * 0.4, w * 0.76);
        cairo_close_path(c.cr());
        c.fill(kWhite);
        c.save();
        c.translate(6, 22);
        // Tilts the clapper's upper bar about its left end, which the translate has just put at
        // the board's top left corner. The stripes are drawn in the same tilted frame and stay on
        // the bar.
        c.rotate(-14);
        c.roundRect(0, -12, w - 14, 14, 4);
        c.fillOutlined(kInk, kInk, 2);
        for (int i = 0; i < 4; ++i) c.line(8 + i * 14.0, -11, 16 + i * 14.0, 1, kWhite, 4);
        c.restore();
    });
    // The empty sheet name makes this a pair of separate files, btn_free_1.png and
    // btn_free_1_down.png.
    buttonPictures(cat, "", "btn_free_1.png", 240, 110, [](Canvas& c, bool pressed) {
        double w = c.width(), h = c.height();
        c.roundRect(6, 12, w - 12, h - 16, h / 2 - 8);
        c.fill(edge(kGreen));
        // Stays in force to the end of the callback, so the face, the screen and the gift sink
        // together over the lip already painted.
        if (pressed) c.translate(0, kPressedSink);
        c.roundRect(6, 6, w - 12, h - 18, h / 2 - 8);
        c.fillVertical(lighter(kGreen, 0.3), kGreen, 6, h - 12, true);
        c.stroke(edge(kGreen), 5);
        c.shine(w * 0.35, h * 0.28, w * 0.22, h * 0.1, 0.5);
        // Play triangle inside a screen, and a gift: a video gives a present.
        c.roundRect(w * 0.14, h * 0.22, w * 0.34, h * 0.5, 10);
        c.fill(kWhite);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w * 0.26, h * 0.32);
        cairo_line_to(c.cr(), w * 0.38, h * 0.47);
        cairo_line_to(c.cr(), w * 0.26, h * 0.62);
        cairo_close_path(c.cr());
        c.fill(kGreen);
        c.save();
        c.translate(w * 0.72, h * 0.47);
        c.scale(0.42, 0.42);
        // Called directly, without glyphPass and so without a shadow. The scale of 0.42 makes the
        // 100-unit glyph about 42 pixels across.
        gGift(c, kWhite);
        c.restore();
    });
}

}  // namespace assetgen
