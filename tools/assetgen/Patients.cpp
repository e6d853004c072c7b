// The six patients (big hands, heads, bodies, shared face parts), their
// cards for the selection carousel, case and perfect pictures, and the two
// doctors of the home screen.
#include <cmath>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

// Paints cartoon people and the pictures built from them, and registers the drawings with a
// catalog under a sheet, a frame name and a size. addPatients is the way in: its lambdas run the
// painters below on the canvas they are given. Composite pictures draw a portrait, body or hand on
// a canvas of its own and paste it in scaled. Head frames carry no eyes or mouth, which are
// separate frames, while portraits have them painted in. A role from 0 to 5 picks the look and the
// skin. Painting goes back to front, so the order of calls decides what hides what.
constexpr double kPi = 3.14159265358979323846;

// Colours of one role. Skin is not among them: it comes from skinOf, which is also used for the
// doctors.
struct Look {
    Rgb hair;
    Rgb shirt;
    // Ground of the selection card and of the disc in the perfect picture.
    Rgb card;
};

// Indexed by role without wrapping, so a role must be 0 to 5 here. The order has to match the
// skins in skinOf and the role tests in the hair and body painters.
const Look kLooks[6] = {
    {hex(0x8a5a2b), kBlue, hex(0x9fdcff)},          // boy
    {hex(0xe0662a), kPink, hex(0xffc4e1)},          // girl
    {hex(0x4a3426), hex(0x33384a), hex(0xffe39a)},  // waiter
    {hex(0x241a16), kGreen, hex(0xb8f0c0)},         // boy with dark skin
    {hex(0x5b3a22), hex(0x6c8ebf), hex(0xc9d4ff)},  // man
    {hex(0xf2c14e), kPurple, hex(0xe2d0ff)},        // woman
};

// Eyes and mouth sit here on every head, as fractions of the head's size.
constexpr double kEyeX = 0.17, kEyeY = 0.53, kMouthY = 0.72;

// A finger: a capsule standing on (x, y), `len` long, leaning `angle` degrees.
void capsule(Canvas& c, double x, double y, double len, double width, double angle) {
    // The rectangle runs from -len to width / 2 with corner radius width / 2, so its lower round
    // end is centred on (x, y) and turning leaves that end in place. The thumb, 78 wide and 160
    // long, spans -160 to 39 before it is turned. This only builds the path: callers paint after
    // the restore, in unturned coordinates.
    c.save();
    c.translate(x, y);
    c.rotate(angle);
    c.roundRect(-width / 2, -len, width, len + width / 2, width / 2);
    c.restore();
}

// Measured in texels of the 560 x 720 hand picture. The point (x, y) is the knuckle end, and a
// negative angle leans the tip to the left.
struct Finger {
    double x, y, len, width, angle;
};

// The thumb must stay first: drawHandAt gives the entries from 1 on a nail and two creases, and
// treats entry 0 apart. The thumb's tip lands near (55, 377), as 178 - 160 sin 50 and 480 - 160
// cos 50.
const Finger kFingers[5] = {
    {178, 480, 160, 78, -50},  // thumb
    {186, 380, 255, 70, -9},   // index
    {262, 370, 290, 72, -2},   // middle
    {338, 378, 265, 70, 5},    // ring
    {404, 400, 205, 62, 14},   // little finger
};

// Builds the fingers, the palm and the wrist one after another and calls `paint` while that shape
// is the current path. `paint` must therefore use up the path, and must suit being run once per
// shape.
void handShapes(Canvas& c, const std::function<void()>& paint) {
    for (const Finger& f : kFingers) {
        capsule(c, f.x, f.y, f.len, f.width, f.angle);
        paint();
    }
    c.smoothShape(
        {{150, 360}, {280, 330}, {430, 370}, {440, 520}, {390, 640}, {280, 670}, {170, 640}, {120, 520}});
    paint();
    c.roundRect(180, 600, 200, 140, 40);
    paint();
}

// Works in fixed texels, not fractions, so the canvas has to be 560 x 720; a smaller hand is drawn
// at that size and scaled when pasted, as drawCase does.
void drawHandAt(Canvas& c, Rgb skin) {
    Rgb line = edge(skin);
    c.shadow(285, 520, 260, 230, 0.12);
    // Two full passes: all outlines first, then all fills. The fills cover the inner half of the
    // strokes and the lines where fingers meet the palm, which leaves one outline about 6 texels
    // wide around the whole hand. Stroking and filling shape by shape would leave seams.
    handShapes(c, [&] { c.stroke(line, 12); });
    // The gradient has the same centre and radius for all shapes. As capsule has undone its turn
    // by now, the shading runs on from finger to palm without a step.
    handShapes(c, [&] { c.fillRadial(lighter(skin, 0.18), skin, 280, 480, 340); });
    // Finger tips show the nails' edges; joint creases across each finger.
    for (int i = 1; i < 5; ++i) {
        const Finger& f = kFingers[i];
        // The same move and turn as in capsule, so nail and creases follow the finger if its entry
        // in kFingers changes.
        c.save();
        c.translate(f.x, f.y);
        c.rotate(f.angle);
        c.ellipse(0, -f.len + 6, f.width * 0.3, 9);
        c.fill(withAlpha(lighter(hex(0xffc2c8), 0.2), 0.9));
        for (double k : {0.34, 0.64}) {
            // With y down, 60 to 120 degrees is the bottom of the circle, so the crease is a
            // shallow sagging arc. The centre is 30 above the chosen spot and the radius 26, which
            // puts its lowest point 4 texels nearer the tip than len * k.
            c.arcPath(0, -f.len * k - 30, 26, 60, 120);
            c.stroke(withAlpha(line, 0.45), 4);
        }
        c.restore();
    }
    // The thumb gets a single crease, halfway along, and no nail.
    c.save();
    c.translate(kFingers[0].x, kFingers[0].y);
    c.rotate(kFingers[0].angle);
    c.arcPath(0, -kFingers[0].len * 0.5 - 30, 28, 60, 120);
    c.stroke(withAlpha(line, 0.45), 4);
    c.restore();
    // Palm lines.
    c.curve({{190, 440}, {270, 425}, {400, 440}}, withAlpha(line, 0.4), 5);
    c.curve({{175, 485}, {260, 490}, {340, 520}}, withAlpha(line, 0.4), 5);
    c.curve({{215, 420}, {200, 520}, {235, 620}}, withAlpha(line, 0.4), 5);
    c.shine(240, 430, 70, 32, 0.12);
}

// Hair that belongs behind the head: drawHeadAt calls this first, and ears and face then cover
// most of it. Roles 0, 3 and 4 have none.
void hairBack(Canvas& c, int role, double w) {
    const Look& look = kLooks[role];
    Rgb h = look.hair;
    if (role == 1) {
        for (int side = -1; side <= 1; side += 2) {
            c.blob(w / 2 + side * w * 0.42, w * 0.62, w * 0.12, w * 0.2, 0.1, 3 + side, 7);
            c.fillOutlined(h, edge(h), 4);
        }
    } else if (role == 5) {
        c.roundRect(w * 0.08, w * 0.2, w * 0.84, w * 0.72, w * 0.3);
        c.fillOutlined(h, edge(h), 4);
    } else if (role == 2) {
        c.circle(w / 2, w * 0.12, w * 0.14);
        c.fillOutlined(h, edge(h), 4);
    }
}

// Hair over the forehead, drawn after the face but before eyes are added, so hair that hangs lower
// would end up behind the eyes.
void hairFront(Canvas& c, int role, double w) {
    const Look& look = kLooks[role];
    Rgb h = look.hair;
    switch (role) {
        case 0: {  // spiky
            std::vector<Pt> p;
            // Eleven points from left to right over the top, with y down. Odd ones lie further out
            // and make five spikes: i = 5 gives an angle of 1.5 pi and a radius of 0.46 w, so the
            // point is (w / 2, 0), right at the picture's top edge.
            for (int i = 0; i <= 10; ++i) {
                double a = kPi + i * kPi / 10;
                double r = (i % 2) ? w * 0.46 : w * 0.38;
                p.push_back({w / 2 + r * std::cos(a), w * 0.5 + r * std::sin(a) - w * 0.04});
            }
            // Back from right to left along the hairline, so that the outline closes without
            // crossing itself.
            p.push_back({w * 0.86, w * 0.42});
            p.push_back({w / 2, w * 0.3});
            p.push_back({w * 0.14, w * 0.42});
            c.smoothShape(p);
            c.fillOutlined(h, edge(h), 4);
            break;
        }
        case 3: {  // short curls
            // Thirteen circles along the upper half of a ring. Neighbours are about 0.09 w apart
            // and 0.22 w across, so they overlap into a row of curls.
            for (int i = 0; i < 13; ++i) {
                double a = kPi * (1.02 + i * 0.96 / 12);
                c.circle(w / 2 + w * 0.37 * std::cos(a), w * 0.5 + w * 0.37 * std::sin(a), w * 0.11);
                c.fillOutlined(h, edge(h), 3);
            }
            // No outline here: the plain ellipse hides the curls' inner outlines above the
            // forehead.
            c.ellipse(w / 2, w * 0.25, w * 0.3, w * 0.12);
            c.fill(h);
            break;
        }
        case 4: {  // side parting
            c.smoothShape({{w * 0.12, w * 0.5},
                           {w * 0.2, w * 0.2},
                           {w * 0.55, w * 0.1},
                           {w * 0.88, w * 0.3},
                           {w * 0.88, w * 0.48},
                           {w * 0.6, w * 0.3},
                           {w * 0.3, w * 0.34}});
            c.fillOutlined(h, edge(h), 4);
            break;
        }
        default: {  // fringe for the girl, the waiter and the woman
            // The first five points go over the top from temple to temple, the last three come
            // back as the fringe. Those lie at 0.34 w to 0.4 w, clear of an open eye, which starts
            // at 0.46 w (kEyeY less its 0.07 w half height).
            c.smoothShape({{w * 0.11, w * 0.56},
                           {w * 0.16, w * 0.22},
                           {w * 0.5, w * 0.08},
                           {w * 0.84, w * 0.22},
                           {w * 0.89, w * 0.56},
                           {w * 0.75, w * 0.36},
                           {w * 0.5, w * 0.4},
                           {w * 0.27, w * 0.34}});
            c.fillOutlined(h, edge(h), 4);
            break;
        }
    }
    // Comes before the bow and the cap, so the gloss lies on the hair and not on them.
    c.shine(w * 0.38, w * 0.2, w * 0.12, w * 0.05, 0.35);
    if (role == 1) {  // a bow
        c.save();
        c.translate(w * 0.78, w * 0.2);
        for (int side = -1; side <= 1; side += 2) {
            c.polygon({{0, 0}, {side * w * 0.12, -w * 0.07}, {side * w * 0.12, w * 0.07}});
            c.fillOutlined(kYellow, edge(kYellow), 3);
        }
        c.circle(0, 0, w * 0.035);
        c.fill(kOrange);
        c.restore();
    }
    if (role == 2) {  // a little white cap
        c.roundRect(w * 0.3, w * 0.08, w * 0.4, w * 0.12, w * 0.05);
        c.fillOutlined(kWhite, hex(0xb0b0c0), 3);
        c.line(w * 0.32, w * 0.17, w * 0.68, w * 0.17, kRed, 4);
    }
}

// Takes heights as fractions of the width too, so the canvas must be square. Leaves eyes and mouth
// out: portraitAt adds them, and the face sheet has them as separate frames.
void drawHeadAt(Canvas& c, int role) {
    double w = c.width();
    Rgb skin = skinOf(role);
    hairBack(c, role, w);
    for (int side = -1; side <= 1; side += 2) {
        // The ears are centred on the sides of the face ellipse, drawn next, which hides their
        // inner halves.
        c.circle(w / 2 + side * w * 0.4, w * 0.56, w * 0.09);
        c.fillOutlined(skin, edge(skin), 4);
    }
    c.ellipse(w / 2, w * 0.55, w * 0.4, w * 0.39);
    c.fillOutlined(skin, edge(skin), 5);
    hairFront(c, role, w);
    // Nose: a small soft dot between eyes and mouth.
    c.ellipse(w / 2, w * 0.63, w * 0.035, w * 0.025);
    c.fill(withAlpha(darker(skin, 0.2), 0.6));
}

void eyeWhite(Canvas& c, double cx, double cy, double rx, double ry) {
    c.ellipse(cx, cy, rx, ry);
    // The floor of 2 keeps the outline visible on small eyes: a 240 wide portrait has rx = 14.4,
    // where 12 % would be 1.7, while the sheet's eye with rx = 24 gets 2.9.
    c.fillOutlined(kWhite, kInk, std::max(2.0, rx * 0.12));
}

void eyeball(Canvas& c, double cx, double cy, double r) {
    c.circle(cx, cy, r);
    c.fill(hex(0x3b2a26));
    c.circle(cx, cy, r * 0.55);
    c.fill(hex(0x1a1210));
    // The highlight reaches about 0.82 r from the centre, so it stays within the eyeball.
    c.circle(cx - r * 0.35, cy - r * 0.35, r * 0.32);
    c.fill(kWhite);
}

// (cx, cy) is an anchor near the upper edge, not the middle: the shapes hang mostly below it.
// Moods other than Happy and Sad, Sleepy among them, get the plain smile of the last branch.
void mouth(Canvas& c, double cx, double cy, double w, Mood mood) {
    if (mood == Mood::Happy) {
        // Drops whatever path is left on the context; otherwise it would be filled along with the
        // mouth.
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), cx - w / 2, cy - w * 0.12);
        // Halfway along, the curve is at cy + 0.38 w, from 2/8 of -0.12 and 6/8 of 0.55. The
        // tongue below ends at 0.33 w and so stays above the lip.
        cairo_curve_to(c.cr(), cx - w * 0.3, cy + w * 0.55, cx + w * 0.3, cy + w * 0.55, cx + w / 2,
                       cy - w * 0.12);
        cairo_close_path(c.cr());
        c.fillOutlined(hex(0xa4283c), kInk, std::max(2.0, w * 0.06));
        c.ellipse(cx, cy + w * 0.24, w * 0.2, w * 0.09);
        c.fill(hex(0xff8fa0));
    } else if (mood == Mood::Sad) {
        // Degrees 210 to 330 are the top of the circle with y down, which gives a frown; the smile
        // below uses 35 to 145, the bottom.
        c.arcPath(cx, cy + w * 0.4, w * 0.38, 210, 330);
        c.stroke(kInk, std::max(2.5, w * 0.08));
    } else {
        c.arcPath(cx, cy - w * 0.25, w * 0.4, 35, 145);
        c.stroke(kInk, std::max(2.5, w * 0.08));
    }
}

// A whole face in one picture, for places that show a still portrait. Needs a square canvas, like
// drawHeadAt.
void portraitAt(Canvas& c, int role, Mood mood) {
    double w = c.width();
    drawHeadAt(c, role);
    for (int side = -1; side <= 1; side += 2) {
        double x = w / 2 + side * w * kEyeX, y = w * kEyeY;
        // Happy and Sleepy share closed, arched eyes; the mouth tells them apart.
        if (mood == Mood::Sleepy || mood == Mood::Happy) {
            c.arcPath(x, y + w * 0.02, w * 0.06, 200, 340);
            c.stroke(kInk, w * 0.02);
        } else {
            eyeWhite(c, x, y, w * 0.06, w * 0.07);
            eyeball(c, x + w * 0.01, y + w * 0.01, w * 0.035);
        }
        c.ellipse(w / 2 + side * w * 0.27, w * 0.66, w * 0.06, w * 0.035);
        c.fill(hex(0xff6f8a, 0.4));
    }
    mouth(c, w / 2, w * kMouthY, w * 0.2, mood);
    if (mood == Mood::Sad) {
        // One tear, on the left. Its top at 0.605 w is just under the eye white, which ends at 0.6
        // w.
        c.ellipse(w / 2 - w * 0.2, w * 0.64, w * 0.02, w * 0.035);
        c.fill(hex(0x7fd0ff));
    }
}

void drawBody(Canvas& c, int role) {
    double w = c.width(), h = c.height();
    const Look& look = kLooks[role];
    Rgb skin = skinOf(role);
    // The neck starts at the picture's top edge so that a head placed above can overlap it, and
    // the shirt, painted next, covers its lower end.
    c.roundRect(w * 0.42, 0, w * 0.16, h * 0.3, 10);
    c.fillOutlined(skin, edge(skin), 4);
    c.smoothShape({{w * 0.5, h * 0.12},
                   {w * 0.86, h * 0.3},
                   {w * 0.98, h * 0.95},
                   {w * 0.5, h * 1.0},
                   {w * 0.02, h * 0.95},
                   {w * 0.14, h * 0.3}});
    c.fillOutlined(look.shirt, edge(look.shirt), 5);
    c.shine(w * 0.32, h * 0.45, w * 0.12, h * 0.1, 0.25);
    if (role == 2) {  // white shirt and bow tie under the vest
        // The shape already painted in the shirt colour serves as the vest; the white panel is
        // laid over its middle.
        c.polygon({{w * 0.4, h * 0.16}, {w * 0.6, h * 0.16}, {w * 0.56, h * 0.9}, {w * 0.44, h * 0.9}});
        c.fill(kWhite);
        c.polygon({{w * 0.5, h * 0.25}, {w * 0.4, h * 0.18}, {w * 0.4, h * 0.32}});
        c.fill(kRed);
        c.polygon({{w * 0.5, h * 0.25}, {w * 0.6, h * 0.18}, {w * 0.6, h * 0.32}});
        c.fill(kRed);
    } else if (role == 4) {  // shirt and tie
        c.polygon({{w * 0.42, h * 0.16}, {w * 0.58, h * 0.16}, {w * 0.5, h * 0.3}});
        c.fill(kWhite);
        c.polygon({{w * 0.47, h * 0.28},
                   {w * 0.53, h * 0.28},
                   {w * 0.56, h * 0.8},
                   {w * 0.5, h * 0.88},
                   {w * 0.44, h * 0.8}});
        c.fill(kRed);
    } else if (role == 3) {  // a sporty stripe and number
        c.roundRect(w * 0.1, h * 0.5, w * 0.8, h * 0.1, 4);
        c.fill(withAlpha(kYellow, 0.9));
        c.star(w / 2, h * 0.76, h * 0.12, h * 0.05);
        c.fill(kYellow);
    } else {
        // Roles 0, 1 and 5 share a collar line and three buttons at 0.3, 0.5 and 0.7 of the width.
        c.arcPath(w / 2, h * 0.14, w * 0.1, 20, 160);
        c.stroke(withAlpha(kWhite, 0.8), 6);
        for (int i = 0; i < 3; ++i) {
            c.circle(w * (0.3 + 0.2 * i), h * 0.7, h * 0.04);
            c.fill(withAlpha(kWhite, 0.6));
        }
    }
}

void drawCard(Canvas& c, int role, bool selected) {
    double w = c.width(), h = c.height();
    const Look& look = kLooks[role];
    if (selected) {
        // A yellow plate behind the card. It starts at 2, while the selected border, 10 wide
        // around a line at 10, starts at 5, so a 3 texel rim of yellow shows.
        c.roundRect(2, 2, w - 4, h - 4, 36);
        c.fill(hex(0xffe066));
    }
    c.roundRect(10, 10, w - 20, h - 20, 30);
    c.fillVertical(lighter(look.card, 0.3), look.card, 10, h, true);
    // Outlines the rectangle filled just above, so no other path may be built between the two
    // calls.
    c.stroke(selected ? hex(0xffa200) : kWhite, selected ? 10 : 12);
    // Drawn at the size of the body frame and then scaled: outline widths are fixed in texels, so
    // a smaller canvas would give lines too thick for the figure. At 0.7 the body is 210 wide,
    // hence the 105 to centre it.
    Canvas body(300, 200);
    drawBody(body, role);
    c.paintCanvas(body, w / 2 - 105, h - 160, 0.7);
    Canvas face(240, 240);
    portraitAt(face, role, selected ? Mood::Happy : Mood::Normal);
    // Pasted after the body so that the chin covers the neck: the face spans 80 to 320 on a 400
    // high card and the body starts at 240.
    c.paintCanvas(face, w / 2 - 120, h * 0.2, 1.0);
    // Four sparkles, one near each corner: i % 2 picks the side and the colour, i < 2 the upper or
    // lower row.
    if (selected)
        for (int i = 0; i < 4; ++i)
            c.sparkle(i % 2 ? w - 40 : 40, i < 2 ? 48 : h - 60, 16, i % 2 ? kWhite : kYellow);
}

void drawCase(Canvas& c, int role) {
    double w = c.width(), h = c.height();
    c.roundRect(6, 6, w - 12, h - 12, 26);
    c.fillOutlined(kWhite, hex(0xbfd9ff), 6);
    Canvas face(240, 240);
    portraitAt(face, role, Mood::Sad);
    // 240 x 0.75 is 180, so taking off 90 centres the face vertically. It ends at x = 194, just
    // before the arrow starts at 200.
    c.paintCanvas(face, 14, h / 2 - 90, 0.75);
    // An arrow from the face to the sore hand.
    c.line(200, h / 2, 236, h / 2, kOrange, 10);
    c.polygon({{250, h / 2}, {228, h / 2 - 18}, {228, h / 2 + 18}});
    c.fill(kOrange);
    Canvas hand(560, 720);
    drawHandAt(hand, skinOf(role));
    c.paintCanvas(hand, 256, 40, 0.3);
    const char* kinds[] = {"scrape", "germ", "dirt", "pustule"};
    for (int i = 0; i < 3; ++i) {
        Canvas m(120, 120);
        // Three neighbouring kinds, starting at the role and wrapping round: role 2 shows dirt,
        // pustule and scrape. With four kinds, roles 0 and 4 show the same three, as do 1 and 5.
        drawMonster(m, kinds[(role + i) % 4], 1 + i % 3);
        c.paintCanvas(m, 280 + i * 24.0, 120 + (i % 2) * 40.0, 0.35);
    }
}

void drawPerfect(Canvas& c, int role) {
    double w = c.width();
    for (int i = 0; i < 12; ++i) {
        double a = i * kPi / 6;
        cairo_new_path(c.cr());
        cairo_move_to(c.cr(), w / 2, w / 2);
        // After the move to the centre the arc brings its own joining line, and closing the path
        // makes a slice. Twelve slices of 15 degrees, one every 30, give rays and gaps of equal
        // width.
        cairo_arc(c.cr(), w / 2, w / 2, w / 2, a, a + kPi / 12);
        cairo_close_path(c.cr());
        c.fill(hex(0xffe680, 0.8));
    }
    // Covers the rays up to 0.42 of the width, so they show as a rim around the disc.
    c.circle(w / 2, w / 2, w * 0.42);
    c.fillOutlined(kLooks[role].card, kWhite, 8);
    Canvas face(240, 240);
    portraitAt(face, role, Mood::Happy);
    c.paintCanvas(face, w / 2 - 110, w / 2 - 120, 0.92);
    c.sparkle(w * 0.82, w * 0.2, 20, kWhite);
    c.sparkle(w * 0.16, w * 0.78, 16, kWhite);
}

// Borrows the skin of role 5 or 4 but has hair of its own. Like the patients' heads it needs a
// square canvas and has a nose but no eyes or mouth.
void drawDoctorHead(Canvas& c, bool nurse) {
    double w = c.width();
    Rgb skin = nurse ? skinOf(5) : skinOf(4);
    Rgb hair = nurse ? hex(0x6b3e26) : hex(0x3b2a20);
    if (nurse) {
        c.blob(w / 2, w * 0.6, w * 0.46, w * 0.36, 0.05, 4, 10);
        c.fillOutlined(hair, edge(hair), 4);
    }
    for (int side = -1; side <= 1; side += 2) {
        c.circle(w / 2 + side * w * 0.4, w * 0.58, w * 0.09);
        c.fillOutlined(skin, edge(skin), 4);
    }
    c.ellipse(w / 2, w * 0.57, w * 0.4, w * 0.38);
    c.fillOutlined(skin, edge(skin), 5);
    c.smoothShape({{w * 0.12, w * 0.52},
                   {w * 0.18, w * 0.24},
                   {w * 0.5, w * 0.14},
                   {w * 0.82, w * 0.24},
                   {w * 0.88, w * 0.52},
                   {w * 0.7, w * 0.34},
                   {w * 0.3, w * 0.36}});
    c.fillOutlined(hair, edge(hair), 4);
    if (nurse) {  // cap with a red cross
        c.polygon({{w * 0.24, w * 0.2}, {w * 0.76, w * 0.2}, {w * 0.7, w * 0.02}, {w * 0.3, w * 0.02}});
        c.fillOutlined(kWhite, hex(0xb8c0d0), 4);
        // Both bars of the cross are centred on (0.5 w, 0.115 w); move them together.
        c.roundRect(w * 0.46, w * 0.05, w * 0.08, w * 0.13, 2);
        c.fill(kRed);
        c.roundRect(w * 0.43, w * 0.08, w * 0.14, w * 0.07, 2);
        c.fill(kRed);
    } else {  // head mirror
        c.line(w * 0.16, w * 0.3, w * 0.84, w * 0.3, hex(0x9aa3b5), 6);
        c.circle(w * 0.5, w * 0.26, w * 0.1);
        c.fillOutlined(hex(0xdfe9f5), hex(0x7c8799), 4);
        c.circle(w * 0.5, w * 0.26, w * 0.035);
        c.fill(hex(0x2b3340));
    }
    c.ellipse(w / 2, w * 0.65, w * 0.035, w * 0.025);
    c.fill(withAlpha(darker(skin, 0.2), 0.6));
}

void drawDoctorBody(Canvas& c, bool nurse) {
    double w = c.width(), h = c.height();
    Rgb coat = nurse ? hex(0xffe3ef) : kWhite;
    Rgb skin = nurse ? skinOf(5) : skinOf(4);
    c.roundRect(w * 0.42, 0, w * 0.16, h * 0.2, 10);
    c.fillOutlined(skin, edge(skin), 4);
    c.smoothShape({{w * 0.5, h * 0.08},
                   {w * 0.82, h * 0.18},
                   {w * 0.92, h * 0.98},
                   {w * 0.08, h * 0.98},
                   {w * 0.18, h * 0.18}});
    c.fillOutlined(coat, hex(0xaeb8c8), 5);
    for (int side = -1; side <= 1; side += 2) {  // arms along the coat
        // An angle of 165 turns the upright capsule almost straight down and a little outward; the
        // sign of `side` mirrors it for the other arm.
        capsule(c, w / 2 + side * w * 0.3, h * 0.22, h * 0.3, w * 0.16, side * 165.0);
        c.fillOutlined(coat, hex(0xaeb8c8), 4);
        c.save();
        // The same pivot and turn as the arm, so the hand, at 0.31 h along it, sits on the arm's
        // end at 0.3 h. Change both together.
        c.translate(w / 2 + side * w * 0.3, h * 0.22);
        c.rotate(side * 165.0);
        c.circle(0, -h * 0.31, w * 0.08);
        c.fillOutlined(skin, edge(skin), 4);
        c.restore();
    }
    c.line(w / 2, h * 0.14, w / 2, h * 0.97, hex(0xc8d0dc), 4);
    // Stethoscope or a little heart badge.
    if (!nurse) {
        c.curve({{w * 0.38, h * 0.12},
                 {w * 0.34, h * 0.36},
                 {w * 0.5, h * 0.46},
                 {w * 0.62, h * 0.38},
                 {w * 0.62, h * 0.12}},
                hex(0x3c4a60), 6);
        c.circle(w * 0.5, h * 0.48, w * 0.05);
        c.fillOutlined(hex(0xc9d2e0), hex(0x3c4a60), 3);
    } else {
        c.heart(w * 0.66, h * 0.32, w * 0.12);
        c.fill(kRed);
    }
    c.roundRect(w * 0.22, h * 0.6, w * 0.18, h * 0.14, 4);
    c.stroke(hex(0xc8d0dc), 4);
    c.line(w * 0.27, h * 0.58, w * 0.27, h * 0.66, kBlue, 4);
}

void drawTitle(Canvas& c) {
    double w = c.width(), h = c.height();
    c.roundRect(10, 40, w - 20, h - 70, 80);
    c.fillVertical(hex(0xff9ec4), hex(0xff6b9d), 40, h - 30, true);
    c.stroke(kWhite, 10);
    // Written twice: first with a wide outline, then plain white on top, so the outline cannot eat
    // into the letters. The shift of 48 to the right leaves room for the heart.
    c.text("Mendora", w / 2 + 48, h * 0.48, 64, kWhite, hex(0xd6336c), 14);
    c.text("Mendora", w / 2 + 48, h * 0.48, 64, kWhite);
    // A heart with a cross, the game's sign.
    c.heart(86, h * 0.46, 120);
    c.fillOutlined(kRed, kWhite, 8);
    c.roundRect(76, h * 0.46 - 36, 20, 62, 5);
    c.fill(kWhite);
    c.roundRect(56, h * 0.46 - 16, 60, 20, 5);
    c.fill(kWhite);
    c.sparkle(w - 40, 40, 22, kYellow);
    c.sparkle(w - 90, h - 40, 14, kWhite);
}

}  // namespace

namespace art {

// Accepts any role, as the double remainder also brings negative ones into 0 to 5: -1 gives 5 and
// 6 gives 0.
Rgb skinOf(int role) {
    static const Rgb kSkins[6] = {hex(0xffd7b5), hex(0xffe0c8), hex(0xf2c39a),
                                  hex(0x8d5a3b), hex(0xe8b48a), hex(0xfbd2b4)};
    return kSkins[((role % 6) + 6) % 6];
}

void drawHand(Canvas& c, int role) { drawHandAt(c, skinOf(role)); }
void drawHead(Canvas& c, int role) { drawHeadAt(c, role); }
void drawPortrait(Canvas& c, int role, Mood mood) { portraitAt(c, role, mood); }

}  // namespace art

// Registers the frames sheet by sheet: shared face parts, one sheet per role, then cards, cases
// and the home screen. Sizes are part of the drawings: hands need 560 x 720 and heads a square.
void addPatients(Catalog& cat) {
    const std::string face = "Picture/face.plist";
    cat.picture(face, "eye_white.png", 56, 64, [](Canvas& c) { eyeWhite(c, 28, 32, 24, 28); });
    cat.picture(face, "eyeball.png", 28, 28, [](Canvas& c) { eyeball(c, 14, 14, 12); });
    cat.picture(face, "eye_closed.png", 56, 24, [](Canvas& c) {
        c.arcPath(28, 4, 22, 25, 155);
        c.stroke(kInk, 5);
    });
    cat.picture(face, "mouth_normal.png", 70, 30, [](Canvas& c) { mouth(c, 35, 12, 60, Mood::Normal); });
    // The anchor is near the top because the mouth hangs below it: 70 wide at y = 12, it spans
    // about 4 to 39 of the 50 rows, plus the outline.
    cat.picture(face, "mouth_happy.png", 80, 50, [](Canvas& c) { mouth(c, 40, 12, 70, Mood::Happy); });
    cat.picture(face, "mouth_sad.png", 70, 36, [](Canvas& c) { mouth(c, 35, 8, 60, Mood::Sad); });
    cat.picture(face, "brow.png", 50, 14, [](Canvas& c) { c.curve({{5, 10}, {25, 4}, {45, 10}}, kInk, 6); });
    cat.picture(face, "blush.png", 40, 24, [](Canvas& c) {
        c.ellipse(20, 12, 18, 10);
        c.fill(hex(0xff6f8a, 0.45));
    });
    cat.picture(face, "tear.png", 20, 30, [](Canvas& c) {
        c.smoothShape({{10, 2}, {17, 18}, {10, 28}, {3, 18}});
        c.fillOutlined(hex(0x8fd8ff), hex(0x3fa7ff), 2);
    });

    for (int r = 0; r < 6; ++r) {
        std::string sheet = "Picture/Role" + std::to_string(r) + ".plist";
        std::string p = "role" + std::to_string(r);
        // The role is captured by value, so a drawing keeps its own role even if it runs after the
        // loop has moved on.
        cat.picture(sheet, p + "_hand.png", 560, 720, [r](Canvas& c) { drawHand(c, r); });
        cat.picture(sheet, p + "_head.png", 240, 240, [r](Canvas& c) { drawHead(c, r); });
        cat.picture(sheet, p + "_body.png", 300, 200, [r](Canvas& c) { drawBody(c, r); });
    }
    for (int r = 0; r < 6; ++r) {
        std::string p = "role" + std::to_string(r);
        cat.picture("Picture/cards.plist", p + "_card_on.png", 300, 400,
                    [r](Canvas& c) { drawCard(c, r, true); });
        cat.picture("Picture/cards.plist", p + "_card_off.png", 300, 400,
                    [r](Canvas& c) { drawCard(c, r, false); });
    }
    for (int r = 0; r < 6; ++r) {
        std::string n = std::to_string(r);
        cat.picture("Picture/cases.plist", "case_role" + n + ".png", 400, 300,
                    [r](Canvas& c) { drawCase(c, r); });
        cat.picture("Picture/cases.plist", "perfect_role" + n + ".png", 300, 300,
                    [r](Canvas& c) { drawPerfect(c, r); });
    }
    const std::string home = "Picture/home.plist";
    cat.picture(home, "home_title.png", 520, 260, drawTitle);
    cat.picture(home, "home_doctor_head.png", 200, 200, [](Canvas& c) { drawDoctorHead(c, false); });
    cat.picture(home, "home_doctor_body.png", 220, 300, [](Canvas& c) { drawDoctorBody(c, false); });
    cat.picture(home, "home_nurse_head.png", 200, 200, [](Canvas& c) { drawDoctorHead(c, true); });
    cat.picture(home, "home_nurse_body.png", 220, 300, [](Canvas& c) { drawDoctorBody(c, true); });
    cat.picture(home, "start_glow.png", 260, 260, [](Canvas& c) {
        double w = c.width();
        for (int i = 0; i < 3; ++i) {
            // Rings at 0.48, 0.40 and 0.32 of the width, more opaque towards the middle. With half
            // its 10 texel stroke the outer one reaches 129.8 of 130, so a larger ring or stroke
            // would be cut off.
            c.circle(w / 2, w / 2, w * (0.48 - i * 0.08));
            c.stroke(withAlpha(kYellow, 0.35 + i * 0.2), 10);
        }
        // Eight sparkles 45 degrees apart, at 0.44 of the width, midway between the two outer
        // rings.
        for (int i = 0; i < 8; ++i) {
            double a = i * kPi / 4;
            c.sparkle(w / 2 + w * 0.44 * std::cos(a), w / 2 + w * 0.44 * std::sin(a), 12, kWhite);
        }
    });
}

}  // namespace assetgen
