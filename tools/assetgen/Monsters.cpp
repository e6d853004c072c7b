// The blemishes ("monsters"): scrapes, scratches, pustules, dirt, bruises,
// bites, cuts, rashes, wounds, long nails, mites, germs with faces, water
// drops and hairs, the view markers, and the overlays treatments lay on them.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalog.h"

namespace assetgen {

using namespace art;

namespace {

// Draws the small cartoon blemishes and their overlays, and registers a picture of each variant
// for one sheet. addMonsters gives the catalog a file name, a size and a closure; most closures
// call drawMonster, which picks a drawing function by its kind string, while the ointment, smear,
// iodine and clipped-nail pictures bypass it. Most drawing functions work in a fixed 120 unit box
// that drawMonster scales to the canvas, whereas water, hair, the markers and ointmentBlob measure
// the canvas themselves. The variant or stage number feeds sizes, counts, colours, angles and
// seeds.
const std::string kSheet = "Picture/monsters.plist";
constexpr double kPi = 3.14159265358979323846;

const Rgb kWoundRed = hex(0xe8394d);
const Rgb kSorePink = hex(0xff9aa8);

// Every monster is drawn in a 120 x 120 box unless said otherwise.
void scrape(Canvas& c, int v) {
    // Higher variants are narrower and taller: the halo goes from 41 x 36 at v = 1 to 35 x 40 at v
    // = 3 and the core from 29 x 23 to 23 x 25, which leaves a pink rim at every v.
    c.blob(60, 60, 44 - v * 3, 34 + v * 2, 0.18, 10 + v, 11);
    c.fill(withAlpha(kSorePink, 0.8));
    c.blob(60, 60, 32 - v * 3, 22 + v, 0.25, 20 + v, 10);
    c.fillRadial(hex(0xff6b7a), kWoundRed, 56, 56, 34);
    Rng rng(30 + v);
    for (int i = 0; i < 10; ++i) {
        c.circle(rng.range(36, 84), rng.range(44, 76), rng.range(1.5, 3.5));
        c.fill(hex(0xb01e34, 0.8));
    }
    c.shine(50, 50, 10, 5, 0.4);
}

void scratch(Canvas& c, int v) {
    int lines = 1 + v;
    for (int i = 0; i < lines; ++i) {
        // Spreads the strokes evenly about the middle, 15 apart. Dividing by 2.0 keeps the halves:
        // v = 1 gives two strokes at -7.5 and 7.5, v = 3 gives four from -22.5 to 22.5.
        double dx = (i - (lines - 1) / 2.0) * 15;
        std::vector<Pt> p{{30 + dx, 94}, {54 + dx, 62}, {88 + dx, 26}};
        c.curve(p, withAlpha(kSorePink, 0.8), 16);
        c.curve(p, kWoundRed, 6);
    }
}

void pustule(Canvas& c, int v) {
    Pt at[3] = {{60, 64}, {36, 48}, {84, 82}};
    double r[3] = {26, 16, 14};
    // The cap at 3 keeps the index inside both arrays, so a larger v draws no more than three.
    for (int i = 0; i < std::min(v, 3); ++i) {
        c.circle(at[i].x, at[i].y, r[i] * 1.5);
        c.fill(withAlpha(kSorePink, 0.7));
        c.circle(at[i].x, at[i].y, r[i]);
        c.fillRadial(hex(0xfffbd6), hex(0xffd86a), at[i].x - r[i] * 0.3, at[i].y - r[i] * 0.3, r[i] * 1.2,
                     true);
        c.stroke(hex(0xe89a3a), 3);
        c.shine(at[i].x - r[i] * 0.35, at[i].y - r[i] * 0.4, r[i] * 0.3, r[i] * 0.2, 0.9);
    }
    // Only the single pustule has a face; its centre must follow at[0] if that moves.
    if (v == 1) c.face(60, 64, 14, Mood::Cheeky, hex(0x8a5a1a));
}

void dirt(Canvas& c, int v) {
    Rng rng(50 + v);
    Rgb mud = hex(0x8a5a2b);
    c.blob(60, 62, 30, 24, 0.3, 60 + v, 9);
    c.fillOutlined(mud, darker(mud, 0.3), 3);
    for (int i = 0; i < 6 + v * 2; ++i) {
        // Places the specks by angle and distance round the main blob. Distances start at 32, just
        // past its radius of 30, so they read as crumbs beside it rather than lumps on it.
        double a = rng.range(0, 2 * kPi), d = rng.range(32, 50);
        c.blob(60 + d * std::cos(a), 62 + d * std::sin(a) * 0.9, rng.range(4, 9), rng.range(3, 8), 0.3, i, 6);
        c.fill(withAlpha(mud, 0.9));
    }
    c.face(60, 58, 16, v == 2 ? Mood::Cheeky : Mood::Normal, hex(0x2a1a10));
}

void bruise(Canvas& c, int v) {
    c.blob(60, 60, 48, 40, 0.12, 70 + v, 9);
    // The outer colour has alpha 0, so the bruise fades into the skin instead of ending at a hard
    // edge.
    c.fillRadial(hex(0x7b4fc9, 0.95), hex(0x9fa0ff, 0.0), 58, 58, 50);
    c.blob(58, 58, 24, 20, 0.2, 80 + v, 8);
    c.fill(hex(0x5e3aa8, 0.45));
    if (v == 3) c.face(58, 56, 16, Mood::Sad, hex(0x3a2470));
}

void bite(Canvas& c, int v) {
    Pt at[3] = {{60, 60}, {34, 40}, {86, 84}};
    for (int i = 0; i < std::min(v, 3); ++i) {
        double r = i == 0 ? 26 : 16;
        c.circle(at[i].x, at[i].y, r);
        c.fillRadial(hex(0xff8fa0), hex(0xffc0c8, 0.3), at[i].x, at[i].y, r);
        c.circle(at[i].x, at[i].y, r * 0.22);
        c.fill(kWoundRed);
    }
}

void cut(Canvas& c, int v) {
    c.save();
    // Moving the origin to the middle first makes the rotation turn the cut about its own centre,
    // and lets the shapes below be written around (0, 0). The restore keeps both from reaching the
    // caller's later drawing.
    c.translate(60, 60);
    // Variants 1 to 3 lie at -5, 20 and 45.
    c.rotate(-30 + v * 25);
    c.ellipse(0, 0, 50, 16);
    c.fill(withAlpha(kSorePink, 0.8));
    c.smoothShape({{-44, 0}, {0, -6}, {44, 0}, {0, 6}});
    c.fill(kWoundRed);
    c.line(-30, 0, 30, 0, hex(0xa0182c), 3);
    c.restore();
}

void rash(Canvas& c, int v) {
    c.blob(60, 60, 46, 40, 0.15, 90 + v, 10);
    c.fill(withAlpha(kSorePink, 0.6));
    Rng rng(100 + v);
    for (int i = 0; i < 16 + v * 4; ++i) {
        // An even spread of distances crowds the spots towards the centre, as the inner rings are
        // smaller. There are 20, 24 or 28 of them for v = 1 to 3.
        double a = rng.range(0, 2 * kPi), d = rng.range(0, 36);
        double x = 60 + d * std::cos(a), y = 60 + d * std::sin(a);
        c.circle(x, y, rng.range(3, 6));
        c.fill(hex(0xf05064));
        c.circle(x - 1, y - 1, 1.3);
        c.fill(withAlpha(kWhite, 0.7));
    }
}

void wound(Canvas& c, int v) {
    // The sizes are the same for every variant; only the numbers 110 + v and 120 + v given to the
    // two blobs differ.
    c.blob(60, 60, 52, 44, 0.1, 110 + v, 10);
    c.fill(withAlpha(kSorePink, 0.75));
    c.blob(60, 60, 38, 28, 0.2, 120 + v, 9);
    c.fillRadial(hex(0xff5a6e), hex(0xc8203a), 54, 54, 40);
    c.curve({{36, 64}, {60, 54}, {86, 62}}, hex(0x9a1428, 0.6), 4);
    c.shine(48, 48, 12, 6, 0.4);
}

void longNail(Canvas& c, int v) {
    // The overgrown tip of a fingernail with grime under it.
    c.save();
    c.translate(60, 70);
    // Variant 2 stands upright, 1 and 3 lean 15 either way.
    c.rotate((v - 2) * 15);
    c.smoothShape({{-34, 12}, {-30, -20}, {0, -38}, {30, -20}, {34, 12}, {0, 4}});
    c.fillOutlined(hex(0xfff4ec), hex(0xd0b0a0), 4);
    c.smoothShape({{-28, 6}, {0, -4}, {28, 6}, {0, 14}});
    c.fill(hex(0x8a6a4a, 0.7));
    c.shine(-10, -18, 10, 6, 0.8);
    c.restore();
}

void mite(Canvas& c, int v) {
    Rgb body = v == 1 ? kPurple : v == 2 ? kOrange : kPink;
    // The step of 2 visits only -1 and 1, the left and right sides, with three legs each. Legs
    // come before the body so that it covers their inner ends.
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 3; ++i)
            c.curve({{60 + side * 20.0, 60.0 + (i - 1) * 14},
                     {60 + side * 40.0, 54.0 + (i - 1) * 20},
                     {60 + side * 48.0, 66.0 + (i - 1) * 22}},
                    edge(body), 5);
    c.ellipse(60, 62, 30, 26);
    c.fillOutlined(body, edge(body), 4);
    c.line(52, 38, 44, 22, edge(body), 4);
    c.line(68, 38, 76, 22, edge(body), 4);
    c.face(60, 58, 18, v == 3 ? Mood::Surprised : Mood::Cheeky);
    c.shine(48, 48, 8, 5, 0.6);
}

void germ(Canvas& c, int v) {
    Rgb colours[4] = {hex(0x6fdc5a), hex(0xb6e24a), hex(0x3cc9a0), hex(0x9ad43a)};
    // Needs v of at least 1: v = 0 would index with -1. Values above 4 wrap round, so 5 takes the
    // first colour, and the mood below is chosen in the same way.
    Rgb body = colours[(v - 1) % 4];
    // Little bumps (or arms) around a soft round body.
    int spikes = 7 + v;
    for (int i = 0; i < spikes; ++i) {
        // Adding v, in radians, turns the whole ring, so the variants differ in where their bumps
        // sit as well as in how many they have: 8 at v = 1, 11 at v = 4.
        double a = i * 2 * kPi / spikes + v;
        double x = 60 + 40 * std::cos(a), y = 62 + 38 * std::sin(a);
        c.line(60 + 30 * std::cos(a), 62 + 28 * std::sin(a), x, y, edge(body), 6);
        c.circle(x, y, 6);
        c.fillOutlined(lighter(body, 0.3), edge(body), 3);
    }
    // Painted after the arms, which start at 30 x 28 from the centre, so that the 34 x 31 body
    // hides their inner ends.
    c.blob(60, 62, 34, 31, 0.08, 130 + v, 9);
    c.fillRadial(lighter(body, 0.35), body, 50, 50, 40, true);
    c.stroke(edge(body), 4);
    c.circle(44, 76, 4);
    c.fill(withAlpha(darker(body, 0.2), 0.6));
    c.circle(78, 46, 3);
    c.fill(withAlpha(darker(body, 0.2), 0.6));
    Mood moods[4] = {Mood::Cheeky, Mood::Normal, Mood::Surprised, Mood::Happy};
    c.face(60, 58, 24, moods[(v - 1) % 4], hex(0x1e3a12));
    c.shine(46, 44, 10, 6, 0.6);
}

void water(Canvas& c, int v) {
    double w = c.width(), h = c.height();
    // Gives 0.87, 0.99 and 1.11 for v = 1 to 3. At 1.11 the tip, 36 units up, reaches 39.96 of the
    // 40 available above the middle of an 80 high canvas, so a larger v would push it out.
    double s = 0.75 + 0.12 * v;
    c.save();
    c.translate(w / 2, h / 2);
    c.scale(s * w / 60, s * h / 80);
    c.smoothShape({{0, -36}, {16, -6}, {20, 14}, {0, 34}, {-20, 14}, {-16, -6}});
    c.fillRadial(hex(0xd6f4ff, 0.95), hex(0x59bfff, 0.9), -6, 6, 34, true);
    c.stroke(hex(0x2a8fe0), 3);
    c.shine(-7, 2, 5, 9, 0.9);
    c.restore();
}

void hair(Canvas& c, int v) {
    double w = c.width(), h = c.height();
    Rgb ink = hex(0x3a2a20);
    double k = w / 40.0;
    std::vector<Pt> p;
    if (v == 1)
        p = {{20, 116}, {24, 90}, {14, 62}, {24, 34}, {16, 8}};
    else if (v == 2)
        p = {{20, 116}, {16, 86}, {26, 60}, {18, 30}, {28, 6}};
    else
        p = {{20, 116}, {22, 84}, {12, 56}, {22, 26}, {30, 12}};
    // The points are written for a 40 x 120 canvas. Every variant starts at (20, 116), which is
    // why one root bulb drawn below fits them all.
    for (Pt& pt : p) pt = {pt.x * k, pt.y * h / 120.0};
    c.curve(p, ink, 5 * k);
    c.circle(20 * k, h - 5, 4 * k);
    c.fill(ink);
}

// Measures by the width alone, so it expects a square canvas.
void marker(Canvas& c, bool microscopeMark) {
    Rgb colour = microscopeMark ? kPurple : kOrange;
    double w = c.width();
    c.circle(w / 2, w / 2, w * 0.42);
    c.fill(withAlpha(colour, 0.25));
    for (int i = 0; i < 12; ++i) {
        // Twelve dashes of 18 degrees in steps of 30 leave gaps of 12.
        c.arcPath(w / 2, w / 2, w * 0.42, i * 30.0, i * 30.0 + 18);
        c.stroke(colour, 6);
    }
    Canvas glyph(160, 160);
    drawTool(glyph, microscopeMark ? 18 : 17);
    // At half scale the 160 glyph covers 80, so stepping back 40 from the middle centres it.
    c.paintCanvas(glyph, w / 2 - 40, w / 2 - 40, 0.5);
    if (microscopeMark) {
        Canvas g(120, 120);
        germ(g, 1);
        c.paintCanvas(g, w * 0.62, w * 0.08, 0.3);
    }
}

void ointmentBlob(Canvas& c, Rgb colour, double alpha) {
    double w = c.width(), h = c.height();
    c.blob(w / 2, h * 0.6, w * 0.42, h * 0.34, 0.1, 7, 10);
    // The true is passed wherever a stroke of the same outline follows at once.
    c.fill(withAlpha(colour, alpha), true);
    c.stroke(withAlpha(darker(colour, 0.15), alpha), 3);
    c.smoothShape({{w * 0.3, h * 0.5}, {w * 0.5, h * 0.16}, {w * 0.7, h * 0.5}, {w * 0.5, h * 0.6}});
    c.fill(withAlpha(lighter(colour, 0.4), alpha));
    c.shine(w * 0.42, h * 0.42, w * 0.12, h * 0.08, 0.8 * alpha);
}

void smear(Canvas& c, int stage) {
    // The seed does not depend on the stage, so stage 3 puts its first two dabs where stage 2 has
    // them and adds a third. Shown in turn, the stages look like one layer building up while the
    // dabs and the central patch grow.
    Rng rng(200);
    for (int i = 0; i < stage; ++i) {
        double x = rng.range(34, 86), y = rng.range(34, 86);
        c.blob(x, y, 18 + stage * 3, 13 + stage * 2, 0.2, 210 + i, 8);
        c.fill(hex(0xfbfff4, 0.7), true);
        c.stroke(hex(0xc8e6c0, 0.8), 2);
    }
    c.blob(60, 60, 12 + stage * 7, 10 + stage * 6, 0.12, 220 + stage, 9);
    c.fill(hex(0xe2f8dc, 0.55));
    c.shine(50, 50, 8 + stage * 2, 5 + stage, 0.8);
}

void iodine(Canvas& c, int stage) {
    // A fixed seed again, so each stage keeps the earlier dab centres. The low alpha lets
    // overlapping dabs darken one another.
    Rng rng(300);
    for (int i = 0; i < stage; ++i) {
        double x = rng.range(36, 84), y = rng.range(36, 84);
        c.blob(x, y, 14 + stage * 3, 12 + stage * 2, 0.25, 310 + i, 8);
        c.fill(hex(0xe0882a, 0.35));
    }
    c.blob(60, 60, 10 + stage * 6, 9 + stage * 5, 0.15, 330 + stage, 9);
    c.fill(hex(0xc8661a, 0.3));
}

}  // namespace

namespace art {

// Draws variant v of `kind` to fill whatever canvas it is given. A kind that matches no name draws
// nothing and reports no error.
void drawMonster(Canvas& c, const std::string& kind, int v) {
    if (kind == "water" || kind == "hair") {
        // Their own narrow shapes, centred when drawn in a square.
        int w = kind == "water" ? 60 : 40, h = kind == "water" ? 80 : 120;
        if (c.width() == w && c.height() == h) {
            kind == "water" ? water(c, v) : hair(c, v);
        } else {
            // water and hair stretch to the canvas they get, so a canvas of another size would
            // distort them. They are drawn at their own size here and then pasted with one scale
            // for both directions.
            Canvas own(w, h);
            kind == "water" ? water(own, v) : hair(own, v);
            // The tighter side decides, with a tenth left as margin. Water on 120 x 120: min(2,
            // 1.5) * 0.9 = 1.35, so it covers 81 x 108 from (19.5, 6).
            double s = std::min(c.width() / double(w), c.height() / double(h)) * 0.9;
            c.paintCanvas(own, (c.width() - w * s) / 2, (c.height() - h * s) / 2, s);
        }
        return;
    }
    c.save();
    c.scale(c.width() / 120.0, c.height() / 120.0);
    if (kind == "scrape") scrape(c, v);
    if (kind == "scratch") scratch(c, v);
    if (kind == "pustule") pustule(c, v);
    if (kind == "dirt") dirt(c, v);
    if (kind == "bruise") bruise(c, v);
    if (kind == "bite") bite(c, v);
    if (kind == "cut") cut(c, v);
    if (kind == "rash") rash(c, v);
    if (kind == "wound") wound(c, v);
    if (kind == "nail") longNail(c, v);
    if (kind == "mite") mite(c, v);
    if (kind == "germ") germ(c, v);
    c.restore();
    // The markers come after the restore because they work from the real canvas width; inside the
    // scaled part they would be scaled twice.
    if (kind == "zoommark") marker(c, false);
    if (kind == "micromark") marker(c, true);
}

}  // namespace art

void addMonsters(Catalog& cat) {
    // Eleven kinds with three variants each. The closure holds its own string and v by value, so
    // nothing in it refers to the loop.
    for (const char* kind :
         {"scrape", "scratch", "pustule", "dirt", "bruise", "bite", "cut", "rash", "wound", "nail", "mite"})
        for (int v = 1; v <= 3; ++v)
            cat.picture(kSheet, std::string("monster_") + kind + "_" + std::to_string(v) + ".png", 120, 120,
                        [kind = std::string(kind), v](Canvas& c) { drawMonster(c, kind, v); });
    // Four germs, one for each entry of the colour and mood tables.
    for (int v = 1; v <= 4; ++v)
        cat.picture(kSheet, "monster_germ_" + std::to_string(v) + ".png", 120, 120,
                    [v](Canvas& c) { drawMonster(c, "germ", v); });
    for (int v = 1; v <= 3; ++v)
        cat.picture(kSheet, "monster_water_" + std::to_string(v) + ".png", 60, 80,
                    [v](Canvas& c) { drawMonster(c, "water", v); });
    for (int v = 1; v <= 3; ++v)
        cat.picture(kSheet, "mao" + std::to_string(v) + ".png", 40, 120,
                    [v](Canvas& c) { drawMonster(c, "hair", v); });
    cat.picture(kSheet, "marker_zoom.png", 120, 120, [](Canvas& c) { drawMonster(c, "zoommark", 1); });
    cat.picture(kSheet, "marker_microscope.png", 120, 120, [](Canvas& c) { drawMonster(c, "micromark", 1); });
    cat.picture(kSheet, "yaogao.png", 130, 110, [](Canvas& c) { ointmentBlob(c, hex(0xfdfdf4), 1.0); });
    cat.picture(kSheet, "Ani_item_yaogao_02.png", 130, 110,
                [](Canvas& c) { ointmentBlob(c, hex(0xc9f5c0), 0.9); });
    // The 0 is part of the fixed text, so the two-digit names hold only while i stays below 10.
    for (int i = 1; i <= 5; ++i)
        cat.picture(kSheet, "yaogao_tumo_0" + std::to_string(i) + ".png", 120, 120,
                    [i](Canvas& c) { smear(c, i); });
    for (int i = 1; i <= 6; ++i)
        cat.picture(kSheet, "xiaoduye0" + std::to_string(i) + ".png", 120, 120,
                    [i](Canvas& c) { iodine(c, i); });
    cat.picture(kSheet, "zhijia.png", 70, 60, [](Canvas& c) {
        // The clipped-off nail tip.
        c.smoothShape({{6, 30}, {35, 8}, {64, 30}, {35, 22}});
        c.fillOutlined(hex(0xfff4ec), hex(0xd0b0a0), 4);
        c.shine(30, 18, 8, 3, 0.8);
    });
}

}  // namespace assetgen
