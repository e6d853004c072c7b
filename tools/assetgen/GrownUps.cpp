// Pictures of the grown-ups' corner: the gate's panel and number keys, the
// home screen's corner button, the parents' page and its switches, the
// album's frame, and the resting screen's sleeping patient.
#include <cmath>
#include <string>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

const std::string kSheet = "Picture/grownups.plist";
constexpr double kPi = 3.14159265358979323846;

// The keys' faces go round the rainbow, so neighbours never look alike.
constexpr Rgb kKeyColours[] = {kBlue, kRed, kOrange, kGreen, kTeal, kPurple, kPink, kBlue, kOrange, kGreen};

void gDigit(Canvas& c, Rgb k, int digit) { c.text(std::to_string(digit), 0, 2, 92, k); }

// A key: what only a grown-up carries.
void gKey(Canvas& c, Rgb k) {
    c.circle(-20, -16, 24);
    c.fill(k);
    c.circle(-20, -16, 10);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.fill(k);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    c.line(-4, 0, 38, 42, k, 14);
    c.line(22, 26, 34, 14, k, 11);
    c.line(32, 36, 42, 26, k, 11);
}

void gNote(Canvas& c, Rgb k, bool on) {
    c.ellipse(-22, 26, 17, 13);
    c.fill(k);
    c.ellipse(24, 18, 17, 13);
    c.fill(k);
    c.line(-7, 24, -7, -34, k, 8);
    c.line(39, 16, 39, -42, k, 8);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -10, -36);
    cairo_line_to(c.cr(), 42, -46);
    cairo_line_to(c.cr(), 42, -30);
    cairo_line_to(c.cr(), -10, -20);
    cairo_close_path(c.cr());
    c.fill(k);
    if (!on) c.line(-44, -44, 44, 44, k, 10);
}

// A bell with two rings: the game's little sounds.
void gBell(Canvas& c, Rgb k, bool on) {
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), -30, 22);
    cairo_curve_to(c.cr(), -26, -4, -28, -34, 0, -36);
    cairo_curve_to(c.cr(), 28, -34, 26, -4, 30, 22);
    cairo_close_path(c.cr());
    c.fill(k, true);
    c.stroke(k, 6);
    c.roundRect(-38, 18, 76, 12, 6);
    c.fill(k);
    c.circle(0, 38, 8);
    c.fill(k);
    c.circle(0, -40, 6);
    c.fill(k);
    if (on) {
        for (int side = -1; side <= 1; side += 2) {
            c.arcPath(0, -4, 46, side < 0 ? 200 : -20, side < 0 ? 230 : 10);
            c.stroke(k, 6);
        }
    } else {
        c.line(-44, -44, 44, 44, k, 10);
    }
}

// An open padlock: everything unlocked.
void gOpenLock(Canvas& c, Rgb k) {
    c.arcPath(18, -16, 20, 180, 360);
    c.stroke(k, 11);
    c.line(38, -16, 38, -4, k, 11);
    c.roundRect(-40, -6, 62, 48, 10);
    c.fill(k);
    c.circle(-9, 14, 7);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.fill(k);
    c.line(-9, 14, -9, 30, k, 6);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
}

// Round arrow back to the start, with the first patient's dot.
void gStartAgain(Canvas& c, Rgb k) {
    c.arcPath(0, 2, 34, -60, 220);
    c.stroke(k, 13);
    cairo_new_path(c.cr());
    cairo_move_to(c.cr(), 4, -48);
    cairo_line_to(c.cr(), 32, -30);
    cairo_line_to(c.cr(), 4, -12);
    cairo_close_path(c.cr());
    c.fill(k);
    c.circle(0, 2, 11);
    c.fill(k);
}

// A clock face with the asked part of an hour filled in (0: none, a clock with a cross).
void gTimer(Canvas& c, Rgb k, int minutes) {
    c.circle(0, 4, 40);
    c.stroke(k, 8);
    if (minutes > 0) {
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), 0, 4);
        cairo_arc(c.cr(), 0, 4, 32, -kPi / 2, -kPi / 2 + 2 * kPi * minutes / 60.0);
        cairo_close_path(c.cr());
        c.fill(k);
    } else {
        c.line(0, 4, 0, -22, k, 7);
        c.line(0, 4, 18, 4, k, 7);
        c.line(-30, -26, 30, 34, k, 9);
    }
    c.roundRect(-10, -50, 20, 10, 4);
    c.fill(k);
}

void gAlbum(Canvas& c, Rgb k) {
    c.roundRect(-40, -40, 80, 80, 10);
    c.stroke(k, 9);
    c.circle(16, -14, 9);
    c.fill(k);
    c.polygon({{-32, 32}, {-10, -2}, {6, 18}, {16, 8}, {32, 32}});
    c.fill(k);
}

void gTrash(Canvas& c, Rgb k) {
    c.roundRect(-30, -22, 60, 64, 8);
    c.fill(k);
    c.roundRect(-40, -36, 80, 12, 5);
    c.fill(k);
    c.roundRect(-12, -46, 24, 12, 4);
    c.fill(k);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    for (double x : {-14.0, 0.0, 14.0}) c.line(x, -10, x, 30, k, 5);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
}

// The slot a typed digit shows in: a soft cream card with a line under it.
void drawSlot(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.roundRect(4, 4, w - 8, h - 8, 16);
    c.fillOutlined(kWhite, hex(0xc9b8e0), 4);
    c.line(w * 0.22, h * 0.8, w * 0.78, h * 0.8, hex(0xc9b8e0), 5);
}

// The thumbnail frame of the album: white card with a soft shadow.
void drawPhotoCard(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.shadow(w / 2, h - 8, w * 0.42, 7, 0.22);
    c.roundRect(6, 6, w - 12, h - 16, 10);
    c.fillOutlined(kWhite, hex(0xd0c8d8), 3);
}

// The resting screen: a patient asleep under a blanket, the moon and stars.
void drawSleeper(Canvas& c) {
    const double w = c.width(), h = c.height();
    c.circle(w * 0.82, h * 0.14, w * 0.1);
    c.fill(hex(0xfff1b8));
    c.circle(w * 0.87, h * 0.11, w * 0.09);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_CLEAR);
    c.fill(kWhite);
    cairo_set_operator(c.cr(), CAIRO_OPERATOR_OVER);
    for (Pt p : {Pt{0.14, 0.12}, Pt{0.3, 0.24}, Pt{0.55, 0.1}, Pt{0.9, 0.4}, Pt{0.08, 0.42}})
        c.sparkle(w * p.x, h * p.y, w * 0.025, kYellow);
    // The pillow and the sleeping face.
    c.ellipse(w * 0.36, h * 0.6, w * 0.2, h * 0.08);
    c.fillOutlined(kWhite, hex(0xc9d2e0), 4);
    Canvas face(static_cast<int>(w * 0.4), static_cast<int>(w * 0.4));
    drawPortrait(face, 0, Mood::Sleepy);
    c.paintCanvas(face, w * 0.16, h * 0.34);
    // The blanket up to the chin.
    c.roundRect(w * 0.08, h * 0.64, w * 0.84, h * 0.3, w * 0.08);
    c.fillVertical(lighter(kBlue, 0.2), kBlue, h * 0.64, h * 0.94, true);
    c.stroke(edge(kBlue), 5);
    for (int i = 0; i < 4; ++i) {
        c.star(w * (0.22 + 0.19 * i), h * 0.78, w * 0.03, w * 0.013);
        c.fill(lighter(kBlue, 0.55));
    }
    // "z z z" drawn as shapes, rising to the right.
    for (int i = 0; i < 3; ++i) {
        const double s = w * (0.025 + 0.01 * i), x = w * (0.56 + 0.07 * i), y = h * (0.46 - 0.08 * i);
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), x - s, y - s);
        cairo_line_to(c.cr(), x + s, y - s);
        cairo_line_to(c.cr(), x - s, y + s);
        cairo_line_to(c.cr(), x + s, y + s);
        c.stroke(withAlpha(kWhite, 0.85), s * 0.32);
    }
}

}  // namespace

void addGrownUps(Catalog& cat) {
    panelPicture(cat, kSheet, "panel_gate.png", 560, 660, kPurple, hex(0xf8f2ff));
    panelPicture(cat, kSheet, "panel_parents.png", 600, 880, kTeal, kCream);
    for (int d = 0; d <= 9; ++d) {
        glyphButton(
            cat, "gate_key_" + std::to_string(d) + ".png", 100, 100, kKeyColours[d],
            [d](Canvas& c, Rgb k) { gDigit(c, k, d); }, 0.62, kSheet);
    }
    cat.picture(kSheet, "gate_slot.png", 100, 120, drawSlot);
    glyphButton(cat, "btn_grownups.png", 88, 88, hex(0x8a94a8), gKey, 0.6, kSheet);
    for (bool on : {true, false}) {
        const Rgb off = hex(0x9aa3b5);
        const std::string tail = on ? "_on.png" : "_off.png";
        glyphButton(
            cat, "btn_music" + tail, 120, 120, on ? kPurple : off,
            [on](Canvas& c, Rgb k) { gNote(c, k, on); }, 0.55, kSheet);
        glyphButton(
            cat, "btn_effects" + tail, 120, 120, on ? kOrange : off,
            [on](Canvas& c, Rgb k) { gBell(c, k, on); }, 0.55, kSheet);
    }
    glyphButton(cat, "btn_open_all.png", 120, 120, kGreen, gOpenLock, 0.55, kSheet);
    glyphButton(cat, "btn_start_again.png", 120, 120, kRed, gStartAgain, 0.55, kSheet);
    glyphButton(cat, "btn_album.png", 120, 120, kTeal, gAlbum, 0.55, kSheet);
    glyphButton(cat, "btn_delete.png", 112, 112, kRed, gTrash, 0.55, kSheet);
    for (int minutes : {0, 15, 30, 45}) {
        const Rgb face = minutes == 0 ? hex(0x9aa3b5) : kBlue;
        glyphButton(
            cat, "btn_timer_" + std::to_string(minutes) + ".png", 100, 100, face,
            [minutes](Canvas& c, Rgb k) { gTimer(c, k, minutes); }, 0.55, kSheet);
    }
    cat.picture(kSheet, "album_card.png", 150, 200, drawPhotoCard);
    cat.picture(kSheet, "rest_sleeper.png", 460, 460, drawSleeper);
}

}  // namespace assetgen
