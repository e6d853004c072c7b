// A small drawing toolkit over cairo for the content pack's flat, rounded,
// softly outlined style. Coordinates are pixels of the picture, y down.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

/// A colour with components 0..1 (alpha straight, not premultiplied).
struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

/// 0xRRGGBB with an optional alpha.
constexpr Rgb hex(uint32_t rgb, double a = 1.0) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
/// Towards black by `f` (0 keeps the colour, 1 is black).
Rgb darker(Rgb c, double f = 0.35);
/// Towards white by `f`.
Rgb lighter(Rgb c, double f = 0.35);
Rgb mix(Rgb a, Rgb b, double t);
Rgb withAlpha(Rgb c, double a);

struct Pt {
    double x = 0, y = 0;
};

/// The face a character or germ shows.
enum class Mood { Normal, Happy, Sad, Sleepy, Surprised, Cheeky };

/// A deterministic random sequence (a fixed seed gives the same pictures every run).
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    /// Uniform in [0, 1).
    double next();
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }
    int below(int n) { return static_cast<int>(next() * n); }

private:
    uint64_t state_;
};

class Canvas {
public:
    Canvas(int width, int height);
    /// Draws on `target` (a vector surface, say) instead of a picture in
    /// memory; the canvas takes the surface over.
    Canvas(cairo_surface_t* target, int width, int height);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The cairo context, for anything the helpers below do not cover.
    cairo_t* cr() { return cr_; }
    /// The picture (premultiplied ARGB32); owned by the canvas.
    cairo_surface_t* surface() { return surface_; }

    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    /// Degrees, clockwise on screen.
    void rotate(double degrees);
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }

    // Paths: each starts a new path.
    void roundRect(double x, double y, double w, double h, double r);
    void circle(double cx, double cy, double r);
    void ellipse(double cx, double cy, double rx, double ry);
    /// A star with rounded-looking points, first point straight up.
    void star(double cx, double cy, double outer, double inner, int points = 5, double rotationDeg = 0);
    void heart(double cx, double cy, double size);
    /// A smooth closed curve through the points (Catmull-Rom).
    void smoothShape(const std::vector<Pt>& points);
    /// A soft irregular round shape: `r` wobbling by up to `wobble` of itself.
    void blob(double cx, double cy, double rx, double ry, double wobble, uint32_t seed, int lobes = 9);
    void polygon(const std::vector<Pt>& points);
    /// A circle sector or ring part; angles in degrees, 0 = right, clockwise.
    void arcPath(double cx, double cy, double r, double fromDeg, double toDeg);

    // Painting the current path.
    void fill(Rgb c, bool keep = false);
    void stroke(Rgb c, double width, bool keep = false);
    /// Fill, then an outline of `width` in `line` (the house style).
    void fillOutlined(Rgb fill, Rgb line, double width);
    /// Fill with a top-to-bottom gradient between y0 and y1.
    void fillVertical(Rgb top, Rgb bottom, double y0, double y1, bool keep = false);
    /// Fill with a radial gradient from the centre colour to the edge colour.
    void fillRadial(Rgb centre, Rgb edge, double cx, double cy, double r, bool keep = false);
    /// Clip to the current path (until restore()).
    void clip() { cairo_clip(cr_); }

    // Shapes with style.
    /// A glossy highlight: a soft white ellipse.
    void shine(double cx, double cy, double rx, double ry, double alpha = 0.55);
    /// A soft dark ellipse under an object.
    void shadow(double cx, double cy, double rx, double ry, double alpha = 0.25);
    /// A cute face centred at (cx, cy); `size` is the distance between the eyes.
    void face(double cx, double cy, double size, Mood mood, Rgb ink = hex(0x3a2a2a));
    /// A little four-pointed sparkle.
    void sparkle(double cx, double cy, double r, Rgb c);
    /// A line with round caps.
    void line(double x0, double y0, double x1, double y1, Rgb c, double width);
    /// A thick smooth curve through the points with round caps.
    void curve(const std::vector<Pt>& points, Rgb c, double width);
    /// Text centred at (cx, cy), bold sans.
    void text(const std::string& s, double cx, double cy, double size, Rgb c, Rgb outline = {},
              double outlineWidth = 0);

    /// Copies another canvas at (x, y) scaled by `s`.
    void paintCanvas(Canvas& other, double x, double y, double s = 1.0, double alpha = 1.0);

private:
    int width_;
    int height_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace assetgen
