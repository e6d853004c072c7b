// The drawing toolkit: paths, fills with the house outline, highlights and faces.
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace assetgen {

namespace {

// Draws shapes, faces and text through the one cairo context that each canvas owns. A path method
// replaces the context's current path; a fill or stroke then paints that path and uses it up
// unless told to keep it, so a shape is laid down first and painted after. Faces, sparkles, lines
// and text combine these steps and leave no path behind. Irregular shapes draw on a seeded random
// sequence, so one seed gives one outline. The lock around text is the only state that canvases
// share here.
constexpr double kPi = 3.14159265358979323846;

double rad(double degrees) { return degrees * kPi / 180.0; }

void setColor(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Font set-up inside cairo is not safe to run from several threads at once.
std::mutex& textMutex() {
    // One lock for the whole program: the language makes the first call create it exactly once,
    // even when several threads arrive together.
    static std::mutex m;
    return m;
}

}  // namespace

// Scales each channel and leaves alpha alone: 0.8 darkened by 0.35 becomes 0.52.
Rgb darker(Rgb c, double f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }
// Closes the fraction f of the gap to 1, so 0.8 lightened by 0.35 becomes 0.87 and no channel
// passes 1 while f is within 0..1.
Rgb lighter(Rgb c, double f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }
// Alpha is blended along with the colour. t is not clamped, so values outside 0..1 run past a or
// b.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgb withAlpha(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

// An xorshift step followed by a multiplication. The shift by 11 keeps the top 53 bits, as many as
// a double holds exactly, and dividing by 2 to the 53rd puts the result below 1. Changing any
// constant changes each picture that uses the sequence.
double Rng::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<double>((state_ * 2685821657736338717ull) >> 11) / 9007199254740992.0;
}

// A new image surface starts fully transparent. The other constructor takes it over, so both kinds
// of canvas are set up and released alike.
Canvas::Canvas(int width, int height)
    : Canvas(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), width, height) {}

Canvas::Canvas(cairo_surface_t* target, int width, int height)
    : width_(width), height_(height), surface_(target), cr_(cairo_create(surface_)) {
    // Round joins and caps are set once for the context's life; the open strokes of faces, lines
    // and curves rely on them for their soft ends.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

// Drops the canvas's hold on the surface too, so a caller that wants the picture for longer must
// take its own cairo reference first.
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void Canvas::rotate(double degrees) { cairo_rotate(cr_, rad(degrees)); }

void Canvas::roundRect(double x, double y, double w, double h, double r) {
    // The radius is held to half the shorter side, or the corner arcs would overlap. A 100 x 40
    // box with radius 30 gets 20, which makes its short ends half circles.
    r = std::min({r, w / 2, h / 2});
    cairo_new_path(cr_);
    // Clockwise from the top right corner; cairo joins each arc to the previous one with a
    // straight line, which forms the sides.
    cairo_arc(cr_, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr_, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::circle(double cx, double cy, double r) {
    cairo_new_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr_);
}

void Canvas::ellipse(double cx, double cy, double rx, double ry) {
    cairo_new_path(cr_);
    // The scale applies only while the path is built. Restoring it before painting keeps the path
    // but lets a later stroke have the same width all round. Neither radius may be 0, as cairo
    // rejects such a scale and the context then stops drawing.
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
    cairo_close_path(cr_);
}

void Canvas::star(double cx, double cy, double outer, double inner, int points, double rotationDeg) {
    std::vector<Pt> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate, half a point apart: with 5 points the step is 36 degrees,
        // starting at -90, which is up because y runs down.
        double a = rad(rotationDeg - 90 + 180.0 * i / points);
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts);
}

void Canvas::heart(double cx, double cy, double size) {
    double s = size / 2;
    cairo_new_path(cr_);
    // From the bottom tip up the left side to the notch, then back down the mirrored right side.
    // For size 100 the tip lies 47.5 below cy and the notch 22.5 above it.
    cairo_move_to(cr_, cx, cy + s * 0.95);
    cairo_curve_to(cr_, cx - s * 1.5, cy + s * 0.05, cx - s * 1.05, cy - s * 1.15, cx, cy - s * 0.45);
    cairo_curve_to(cr_, cx + s * 1.05, cy - s * 1.15, cx + s * 1.5, cy + s * 0.05, cx, cy + s * 0.95);
    cairo_close_path(cr_);
}

void Canvas::smoothShape(const std::vector<Pt>& p) {
    cairo_new_path(cr_);
    size_t n = p.size();
    // Fewer than three points leave an empty path, so a fill that follows paints nothing.
    if (n < 3) return;
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting 1 keeps the unsigned index from wrapping below zero: for i =
        // 0 and n = 4 it gives 3, the last point.
        const Pt& p0 = p[(i + n - 1) % n];
        const Pt& p1 = p[i];
        const Pt& p2 = p[(i + 1) % n];
        const Pt& p3 = p[(i + 2) % n];
        // Each control point lies a sixth of the distance between the neighbours away from its own
        // point, along their direction. Segments on both sides of a point thus share a tangent and
        // meet without a corner.
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

void Canvas::blob(double cx, double cy, double rx, double ry, double wobble, uint32_t seed, int lobes) {
    Rng rng(seed);
    std::vector<Pt> pts;
    for (int i = 0; i < lobes; ++i) {
        // The angle moves by at most a fifth of a step, so neighbours keep their order. With 9
        // lobes a step is 40 degrees, the shift at most 8, and two points stay at least 24 apart.
        // The angle is drawn before the radius; swapping the two would reshape every blob.
        double a = 2 * kPi * (i + rng.range(-0.2, 0.2)) / lobes;
        double k = 1 + rng.range(-wobble, wobble);
        pts.push_back({cx + rx * k * std::cos(a), cy + ry * k * std::sin(a)});
    }
    smoothShape(pts);
}

void Canvas::polygon(const std::vector<Pt>& points) {
    cairo_new_path(cr_);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr_, points[i].x, points[i].y);
        else
            cairo_line_to(cr_, points[i].x, points[i].y);
    }
    cairo_close_path(cr_);
}

void Canvas::arcPath(double cx, double cy, double r, double fromDeg, double toDeg) {
    cairo_new_path(cr_);
    // Left open: a stroke shows only the arc, while a fill closes it with a straight chord.
    // Through 270 degrees it arches over the top, through 90 it sags below.
    cairo_arc(cr_, cx, cy, r, rad(fromDeg), rad(toDeg));
}

void Canvas::fill(Rgb c, bool keep) {
    setColor(cr_, c);
    keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
}

void Canvas::stroke(Rgb c, double width, bool keep) {
    setColor(cr_, c);
    // The width is measured in the scale in force now, and half of it falls on either side of the
    // path.
    cairo_set_line_width(cr_, width);
    keep ? cairo_stroke_preserve(cr_) : cairo_stroke(cr_);
}

void Canvas::fillOutlined(Rgb fillColor, Rgb line, double width) {
    // The fill keeps the path for the outline, which then covers the shape's edge with the inner
    // half of its width.
    fill(fillColor, true);
    stroke(line, width);
}

void Canvas::fillVertical(Rgb top, Rgb bottom, double y0, double y1, bool keep) {
    // Above y0 and below y1 the end colours simply continue, so the two need not match the shape's
    // bounds.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    // The context holds its own reference to the pattern, so only ours is dropped.
    cairo_pattern_destroy(p);
}

void Canvas::fillRadial(Rgb centre, Rgb edge, double cx, double cy, double r, bool keep) {
    // The gradient has its own centre, apart from the shape's, so the bright spot may sit off the
    // middle. Beyond r the edge colour continues.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, centre.r, centre.g, centre.b, centre.a);
    cairo_pattern_add_color_stop_rgba(p, 1, edge.r, edge.g, edge.b, edge.a);
    cairo_set_source(cr_, p);
    keep ? cairo_fill_preserve(cr_) : cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Canvas::shine(double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, alpha);
    // Stays bright over most of the ellipse and falls off near the rim: alpha 0.55 is still 0.385
    // at 60 percent of the way out.
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, alpha * 0.7);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(cr_, p);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
}

void Canvas::shadow(double cx, double cy, double rx, double ry, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    // Fades evenly from the centre, without the bright plateau that shine() has.
    cairo_pattern_add_color_stop_rgba(p, 0, 0.1, 0.05, 0.1, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.05, 0.1, 0);
    cairo_set_source(cr_, p);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr_);
    cairo_pattern_destroy(p);
    cairo_restore(cr_);
}

// NOLINTNEXTLINE(readability-function-size): a drawing: the eyes, brows and mouth of each mood.
void Canvas::face(double cx, double cy, double size, Mood mood, Rgb ink) {
    double ex = size / 2;
    double er = size * 0.2;
    double lw = std::max(1.5, size * 0.09);
    for (int side = -1; side <= 1; side += 2) {
        double x = cx + side * ex;
        switch (mood) {
            case Mood::Happy:
                arcPath(x, cy + er * 0.4, er, 200, 340);
                stroke(ink, lw);
                break;
            case Mood::Sleepy:
                arcPath(x, cy - er * 0.2, er, 20, 160);
                stroke(ink, lw);
                break;
            case Mood::Sad:
                ellipse(x, cy, er * 0.75, er);
                fill(ink);
                // The glint is not mirrored by side, so both eyes seem lit from the upper left.
                circle(x - er * 0.25, cy - er * 0.35, er * 0.3);
                fill(hex(0xffffff));
                // Multiplying by side mirrors the brow; its inner end is the higher one, which
                // gives the worried look.
                line(x - side * er * 1.1, cy - er * 1.9, x + side * er * 0.6, cy - er * 1.4, ink, lw * 0.8);
                break;
            case Mood::Cheeky:
                // The eye on the left of the picture winks, the other stays open.
                if (side < 0) {
                    arcPath(x, cy + er * 0.4, er, 200, 340);
                    stroke(ink, lw);
                } else {
                    ellipse(x, cy, er * 0.8, er * 1.05);
                    fill(ink);
                    circle(x - er * 0.25, cy - er * 0.35, er * 0.32);
                    fill(hex(0xffffff));
                }
                break;
            case Mood::Surprised:
                circle(x, cy, er * 1.15);
                fillOutlined(hex(0xffffff), ink, lw * 0.7);
                circle(x, cy, er * 0.55);
                fill(ink);
                break;
            case Mood::Normal:
                ellipse(x, cy, er * 0.8, er * 1.05);
                fill(ink);
                circle(x - er * 0.25, cy - er * 0.35, er * 0.32);
                fill(hex(0xffffff));
                break;
        }
    }
    double my = cy + size * 0.42;
    double mw = size * 0.42;
    switch (mood) {
        case Mood::Happy:
        case Mood::Cheeky:
            cairo_new_path(cr_);
            // The lip's lowest point is about 0.79 mw below my, and the tongue ends at 0.75 mw,
            // just inside it.
            cairo_move_to(cr_, cx - mw, my - mw * 0.15);
            cairo_curve_to(cr_, cx - mw * 0.6, my + mw * 1.1, cx + mw * 0.6, my + mw * 1.1, cx + mw,
                           my - mw * 0.15);
            cairo_close_path(cr_);
            fillOutlined(hex(0x9e2a3a), ink, lw * 0.8);
            ellipse(cx, my + mw * 0.55, mw * 0.4, mw * 0.2);
            fill(hex(0xff8fa0));
            if (mood == Mood::Cheeky) {
                // A second tongue reaches 1.1 mw down, past the lip, so it sticks out.
                ellipse(cx + mw * 0.3, my + mw * 0.75, mw * 0.3, mw * 0.35);
                fillOutlined(hex(0xff7b92), ink, lw * 0.6);
            }
            break;
        case Mood::Sad:
            // The centre is lowered by exactly the radius, so the top of the frown touches my.
            arcPath(cx, my + mw * 0.7, mw * 0.7, 215, 325);
            stroke(ink, lw);
            break;
        case Mood::Surprised:
            ellipse(cx, my + mw * 0.25, mw * 0.35, mw * 0.45);
            fillOutlined(hex(0x9e2a3a), ink, lw * 0.7);
            break;
        case Mood::Sleepy:
        case Mood::Normal:
            arcPath(cx, my - mw * 0.3, mw * 0.6, 30, 150);
            stroke(ink, lw);
            break;
    }
    // Rosy cheeks make every face friendlier.
    for (int side = -1; side <= 1; side += 2) {
        // Painted last and partly see-through, so the cheeks tint whatever they overlap.
        ellipse(cx + side * ex * 1.45, cy + size * 0.32, er * 0.9, er * 0.55);
        fill(hex(0xff6f8a, 0.45));
    }
}

void Canvas::sparkle(double cx, double cy, double r, Rgb c) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, cx, cy - r);
    // Both control points coincide near the centre and pull the sides inward. With r = 10 each
    // side passes 2.15 from the centre in x and y, leaving thin points.
    cairo_curve_to(cr_, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr_, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr_, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr_, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr_);
    fill(c);
}

void Canvas::line(double x0, double y0, double x1, double y1, Rgb c, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    stroke(c, width);
}

void Canvas::curve(const std::vector<Pt>& p, Rgb c, double width) {
    cairo_new_path(cr_);
    if (p.size() < 2) return;
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        // An open curve has no neighbour beyond its ends, so the end point stands in for the
        // missing one; two points therefore give a straight line.
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[std::min(i + 2, p.size() - 1)];
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
    }
    stroke(c, width);
}

void Canvas::text(const std::string& s, double cx, double cy, double size, Rgb c, Rgb outline,
                  double outlineWidth) {
    // Held until the method returns, so font selection, measuring and painting all happen under
    // it.
    std::lock_guard<std::mutex> lock(textMutex());
    cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr_, s.c_str(), &ext);
    cairo_new_path(cr_);
    // Centres the ink rather than the baseline. For ink 60 x 20 with bearings 2 and -20 at (100,
    // 50), the origin is (68, 60) and the ink covers 70..130 by 40..60.
    cairo_move_to(cr_, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
    cairo_text_path(cr_, s.c_str());
    // The outline goes first here, so the fill hides its inner half and the letters keep their
    // full weight; a width of 6 shows as 3.
    if (outlineWidth > 0) stroke(outline, outlineWidth, true);
    fill(c);
}

void Canvas::paintCanvas(Canvas& other, double x, double y, double s, double alpha) {
    cairo_save(cr_);
    // Moved first and scaled second, so (x, y) is where the other picture's top left corner lands,
    // whatever the scale.
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, s, s);
    cairo_set_source_surface(cr_, other.surface(), 0, 0);
    cairo_paint_with_alpha(cr_, alpha);
    cairo_restore(cr_);
}

}  // namespace assetgen
