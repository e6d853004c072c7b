/*
 * Turns each draw call into vertices and 16-bit indices straight away, so draw() only hands the
 * stored arrays to the renderer. Smooth shapes pass through addSmoothConvex, or through the ear
 * clipping in drawPolygon, and then addRim; hard-edged ones pass through addQuad to addConvex.
 * Room must be claimed with roomFor before vertices are added, because addVertex does not check.
 * vertices_ and colors_ grow and clear together, index for index, which lets recolour rebuild the
 * premultiplied bytes when the displayed opacity changes.
 */
#include "engine/nodes/DrawNode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The highest index is then 65534, so a vertex index always fits a uint16_t.
constexpr size_t kMaxVertices = 65535;

// Enough corners that a circle of `radius` strays from the true curve by
// less than a quarter of a unit, so the covered pixels are the disc's.
int circleSegments(float radius) {
    if (radius <= 1) return 8;
    // Clamped while still a float: past about 1e7 the step rounds to 0 and
    // the count to infinity, which no int holds.
    const float step = std::acos(1 - 0.25f / radius);
    // step is half the angle one side may span. Radius 100 gives a step of about 0.0707 and a
    // count of 44.4, so 45 corners; radius 2 gives 7, which is raised to 8.
    const float count = step > 0 ? std::ceil(kPi / step) : 360.f;
    return count >= 360 ? 360 : std::max(8, static_cast<int>(count));
}

// Twice the signed area: positive for counter-clockwise corners.
float signedArea2(const std::vector<Vec2>& p) {
    float a = 0;
    // j trails i by one and starts at the last corner, which closes the outline. With no corners
    // p.size() - 1 wraps round, but the loop body never runs.
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += p[j].cross(p[i]);
    return a;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a corner that merely
// touches a candidate ear still blocks it.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return (b - a).cross(p - a) >= 0 && (c - b).cross(p - b) >= 0 && (a - c).cross(p - c) >= 0;
}

// A rim's outer corners stray at most this many rim widths from the outline,
// so a sharp corner's rim does not spike far out.
constexpr float kMaxMiter = 3;

// The outward miter at corner `b` between the edges a-b and b-c of a
// counter-clockwise outline: moving b along it by w moves both edges out by w.
Vec2 outwardMiter(Vec2 a, Vec2 b, Vec2 c) {
    auto normal = [](Vec2 from, Vec2 to) {
        // The right-hand side of the direction of travel, which is outside for a counter-clockwise
        // outline. An edge too short to have a direction gives zero, and the corner then borrows
        // its other edge's normal.
        Vec2 e = to - from;
        float len = e.length();
        return len > 1e-6f ? Vec2(e.y / len, -e.x / len) : Vec2::ZERO;
    };
    Vec2 n1 = normal(a, b), n2 = normal(b, c);
    if (n1 == Vec2::ZERO) n1 = n2;
    if (n2 == Vec2::ZERO) n2 = n1;
    Vec2 sum = n1 + n2;
    float len = sum.length();
    if (len < 1e-6f) return n1;  // the outline turns back on itself
    Vec2 dir = sum / len;
    float along = dir.dot(n1);
    // Dividing by the cosine of half the turn keeps both edges at full distance: at a square
    // corner along is 0.707, so the miter is 1.414 long. The cap takes over when the corner is
    // sharper than about 39 degrees.
    return dir * std::min(along > 1e-6f ? 1 / along : kMaxMiter, kMaxMiter);
}

// A straight 0-1 colour as the premultiplied bytes a vertex carries, faded by
// `opacity` (0-255).
Color4B vertexColor(const Color4F& c, uint8_t opacity) {
    // Opacity goes into alpha first, and the colour is then multiplied by that alpha. Red 1, green
    // 0.5, blue 0, alpha 0.5 at opacity 128 gives a = 0.251 and the bytes 64, 32, 0, 64.
    const float a = c.a * static_cast<float>(opacity) / 255.f;
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {byte(c.r * a), byte(c.g * a), byte(c.b * a), byte(a)};
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

DrawNode::~DrawNode() = default;

// Must be asked for the whole shape before its first vertex is added, so that a shape is not left
// half built. The message appears once until clear() resets the flag.
bool DrawNode::roomFor(size_t vertices) {
    if (vertices_.size() + vertices <= kMaxVertices) return true;
    if (!fullLogged_) log("draw node: more than %zu vertices; further shapes are dropped", kMaxVertices);
    fullLogged_ = true;
    return false;
}

uint16_t DrawNode::addVertex(Vec2 p, const Color4F& color) {
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    v.color = vertexColor(color, displayedOpacity_);
    vertices_.push_back(v);
    colors_.push_back(color);
    return static_cast<uint16_t>(vertices_.size() - 1);
}

float DrawNode::rimWidth() {
    Director* director = Director::peekInstance();
    // The smaller scale gives the wider rim, so it is at least one pixel on both axes. At 2 pixels
    // per unit the rim is 0.5 units wide; without a Director it is 1 unit.
    float pixelsPerUnit = director ? std::min(director->getScaleX(), director->getScaleY()) : 1;
    return std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0 ? 1 / pixelsPerUnit : 1;
}

void DrawNode::addRim(uint16_t first, const Vec2* outline, size_t count, const Color4F& color) {
    const float width = rimWidth();
    // Alpha 0 premultiplies to four zero bytes at whatever opacity, so the outer edge stays clear
    // after a recolour.
    const Color4F clear(color.r, color.g, color.b, 0);
    const uint16_t outer = static_cast<uint16_t>(vertices_.size());
    for (size_t i = 0; i < count; ++i) {
        Vec2 a = outline[(i + count - 1) % count], b = outline[i], c = outline[(i + 1) % count];
        addVertex(b + outwardMiter(a, b, c) * width, clear);
    }
    for (size_t i = 0; i < count; ++i) {
        // Wrapping to corner 0 closes the ring. Each outline edge gets two triangles between its
        // inner and outer corners, so 4 corners add 4 vertices and 8 triangles.
        const auto j = (i + 1) % count;
        const auto in0 = static_cast<uint16_t>(first + i), in1 = static_cast<uint16_t>(first + j);
        const auto out0 = static_cast<uint16_t>(outer + i), out1 = static_cast<uint16_t>(outer + j);
        indices_.insert(indices_.end(), {in0, out0, out1, in0, out1, in1});
    }
}

void DrawNode::addSmoothConvex(const Vec2* corners, size_t count, const Color4F& color) {
    // Claims the fill and the rim together, so a shape gets both or neither; the check inside
    // addConvex then passes too. first must be read before addConvex, since addRim joins onto
    // those vertices.
    if (count < 3 || !roomFor(2 * count)) return;
    const auto first = static_cast<uint16_t>(vertices_.size());
    addConvex(corners, count, color);
    addRim(first, corners, count, color);
}

void DrawNode::addConvex(const Vec2* corners, size_t count, const Color4F& color) {
    if (count < 3 || !roomFor(count)) return;
    uint16_t first = addVertex(corners[0], color);
    for (size_t i = 1; i < count; ++i) addVertex(corners[i], color);
    // Fans out from the first corner: 5 corners give the triangles 0-1-2, 0-2-3 and 0-3-4.
    for (size_t i = 1; i + 1 < count; ++i) {
        indices_.push_back(first);
        indices_.push_back(static_cast<uint16_t>(first + i));
        indices_.push_back(static_cast<uint16_t>(first + i + 1));
    }
}

void DrawNode::addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& color) {
    const Vec2 corners[] = {a, b, c, d};
    addConvex(corners, 4, color);
}

void DrawNode::drawDot(const Vec2& centre, float radius, const Color4F& color) {
    radius = ENGINE_FINITE_OR(radius, 0.f);
    if (radius <= 0) return;
    int n = circleSegments(radius);
    scratch_.clear();
    // Growing angles give the counter-clockwise order addRim needs. The loop stops short of the
    // full turn, so the first corner is not repeated.
    for (int i = 0; i < n; ++i) {
        float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        scratch_.emplace_back(centre.x + radius * std::cos(t), centre.y + radius * std::sin(t));
    }
    addSmoothConvex(scratch_.data(), scratch_.size(), color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    radius = ENGINE_FINITE_OR(radius, 0.f);
    if (radius <= 0) return;
    Vec2 along = to - from;
    if (along.lengthSquared() < 1e-8f) {
        drawDot(from, radius, color);
        return;
    }
    // A capsule: half a circle round `to`, then half a circle round `from`.
    int half = std::max(circleSegments(radius) / 2, 4);
    // Starts a quarter turn clockwise of the segment's direction. From (0,0) to (10,0) with radius
    // 1 the corners run from (10,-1) round to (10,1), then from (0,1) round to (0,-1): one convex,
    // counter-clockwise outline of 2 * (half + 1) corners.
    float base = std::atan2(along.y, along.x) - kPi / 2;
    scratch_.clear();
    for (int end = 0; end < 2; ++end) {
        Vec2 c = end == 0 ? to : from;
        for (int i = 0; i <= half; ++i) {
            float t =
                base + kPi * static_cast<float>(end) + kPi * static_cast<float>(i) / static_cast<float>(half);
            scratch_.emplace_back(c.x + radius * std::cos(t), c.y + radius * std::sin(t));
        }
    }
    addSmoothConvex(scratch_.data(), scratch_.size(), color);
}

void DrawNode::drawPolygon(const Vec2* corners, int count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!corners || count < 3) return;
    const size_t n = static_cast<size_t>(count);
    // Covers the fill's n vertices and the rim's n. The border segments claim their own room
    // later.
    if (!roomFor(2 * n)) return;

    // Ear clipping on a counter-clockwise copy of the corners.
    std::vector<Vec2> poly(corners, corners + n);
    // The ear test, insideTriangle and the outward miters all depend on counter-clockwise order.
    if (signedArea2(poly) < 0) std::reverse(poly.begin(), poly.end());
    uint16_t first = static_cast<uint16_t>(vertices_.size());
    for (const Vec2& p : poly) addVertex(p, fill);
    std::vector<uint16_t> remaining(n);
    for (size_t i = 0; i < n; ++i) remaining[i] = static_cast<uint16_t>(i);
    size_t guard = 0;
    size_t i = 0;
    // guard counts the corners refused in a row; once it reaches the number remaining, a full
    // round has found no ear and the loop ends. For a convex square, corner 0 is cut at once as
    // triangle 3-0-1, and 1-2-3 is left for the fan below.
    while (remaining.size() > 3 && guard < remaining.size()) {
        size_t m = remaining.size();
        uint16_t ia = remaining[(i + m - 1) % m], ib = remaining[i % m], ic = remaining[(i + 1) % m];
        Vec2 a = poly[ia], b = poly[ib], c = poly[ic];
        // Only a strict left turn can be an ear: reflex corners and corners on a straight line are
        // passed over.
        bool ear = (b - a).cross(c - b) > 0;
        for (size_t k = 0; ear && k < m; ++k) {
            uint16_t ik = remaining[k];
            if (ik == ia || ik == ib || ik == ic) continue;
            if (insideTriangle(poly[ik], a, b, c)) ear = false;
        }
        if (ear) {
            indices_.push_back(static_cast<uint16_t>(first + ia));
            indices_.push_back(static_cast<uint16_t>(first + ib));
            indices_.push_back(static_cast<uint16_t>(first + ic));
            remaining.erase(remaining.begin() + static_cast<ptrdiff_t>(i % m));
            guard = 0;
        } else {
            ++i;
            ++guard;
        }
        // After a cut, i already points at the corner that slid into the gap; this wraps it when
        // the cut corner was the last.
        i %= remaining.size();
    }
    // What is left: the last triangle, or a crossing polygon no ear can be
    // cut from, which is filled as a fan rather than not at all.
    for (size_t k = 1; k + 1 < remaining.size(); ++k) {
        indices_.push_back(static_cast<uint16_t>(first + remaining[0]));
        indices_.push_back(static_cast<uint16_t>(first + remaining[k]));
        indices_.push_back(static_cast<uint16_t>(first + remaining[k + 1]));
    }
    // Must get poly rather than corners: the vertices from first on follow poly's order, which may
    // be reversed.
    addRim(first, poly.data(), n, fill);

    if (borderWidth > 0) {
        // Drawn last, so the border lies over the fill's edge and rim. The round ends of
        // neighbouring segments meet at the shared corner and close the join.
        for (size_t k = 0; k < n; ++k) drawSegment(corners[k], corners[(k + 1) % n], borderWidth / 2, border);
    }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    Vec2 along = to - from;
    if (along.lengthSquared() < 1e-8f || lineWidth_ <= 0) return;
    Vec2 d = along.normalized();
    // Half a line width to the left of the direction, so the band is centred on the line.
    Vec2 side = Vec2(-d.y, d.x) * (lineWidth_ / 2);
    addQuad(from - side, to - side, to + side, from + side, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // Each side runs on by half the line width, so the corners are square.
    const float h = lineWidth_ / 2;
    const float x0 = std::min(origin.x, destination.x), x1 = std::max(origin.x, destination.x);
    const float y0 = std::min(origin.y, destination.y), y1 = std::max(origin.y, destination.y);
    // The horizontal sides take the corners and the vertical ones stop short of them, so a
    // translucent outline is not blended twice there. For 0,0 to 10,5 at width 2 the horizontals
    // run from x = -1 to 11 and the verticals from y = 1 to 4.
    drawLine({x0 - h, y0}, {x1 + h, y0}, color);
    drawLine({x0 - h, y1}, {x1 + h, y1}, color);
    drawLine({x0, y0 + h}, {x0, y1 - h}, color);
    drawLine({x1, y0 + h}, {x1, y1 - h}, color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, {destination.x, origin.y}, destination, {origin.x, destination.y}, color);
}

void DrawNode::drawCircle(const Vec2& centre, float radius, const Color4F& color) {
    radius = ENGINE_FINITE_OR(radius, 0.f);
    if (radius <= 0 || lineWidth_ <= 0) return;
    // The line is centred on the radius: radius 10 at width 2 covers 9 to 11. A line wider than
    // twice the radius has its inner edge held at 0, which makes a filled disc.
    const float inner = std::max(0.f, radius - lineWidth_ / 2), outer = radius + lineWidth_ / 2;
    const int n = circleSegments(outer);
    for (int i = 0; i < n; ++i) {
        float t0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        float t1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(n);
        Vec2 u0(std::cos(t0), std::sin(t0)), u1(std::cos(t1), std::sin(t1));
        addQuad(centre + u0 * inner, centre + u0 * outer, centre + u1 * outer, centre + u1 * inner, color);
    }
}

void DrawNode::clear() {
    vertices_.clear();
    colors_.clear();
    indices_.clear();
    fullLogged_ = false;
}

void DrawNode::recolour() {
    // Works from the straight colours because the bytes cannot be scaled back: at opacity 0 they
    // are all zero.
    for (size_t i = 0; i < vertices_.size(); ++i)
        vertices_[i].color = vertexColor(colors_[i], displayedOpacity_);
}

void DrawNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The base class goes first, since recolour reads displayedOpacity_.
    Node::updateDisplayedOpacity(parentOpacity);
    recolour();
}

void DrawNode::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (indices_.empty()) return;
    renderer.drawTriangles(vertices_.data(), vertices_.size(), indices_.data(), indices_.size(), transform,
                           DrawState{nullptr, blend_, nullptr});
}

}  // namespace engine
