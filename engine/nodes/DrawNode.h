// A node that keeps simple shapes (polygons, segments, dots, lines) and
// draws them as coloured triangles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// Shapes are kept, in the node's own space, until clear(), and drawn every
/// time the node is visited: on screen each frame, or once into a render
/// texture between its begin() and end(), after which the node can be
/// dropped. Colours are straight (not premultiplied) 0-1 values; the node's
/// displayed opacity multiplies them.
///
/// Dots, segments and polygons (fill and border) have smooth edges: the
/// shape is solid up to its outline, and a rim one frame pixel wide outside
/// it fades to transparent, so they grow by that pixel. The rim's width in
/// design units comes from the Director's scale when the shape is added.
/// Lines, rectangles and circles keep hard edges: such a shape covers
/// exactly the pixels whose centres fall inside it.
class DrawNode : public Node {
public:
    /// Autoreleased. Line width 1.
    static DrawNode* create();

    const char* className() const override { return "DrawNode"; }

    /// A filled disc.
    void drawDot(const Vec2& centre, float radius, const Color4F& color);
    /// A band `radius` either side of the line from `from` to `to`, with
    /// half-disc ends (a disc when the two points are the same).
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    /// A polygon given by its corners in order (either winding; concave is
    /// fine, self-crossing is not), filled with `fill` and, when
    /// `borderWidth` > 0, outlined with a band of that width centred on its
    /// edges. Fewer than three corners draw nothing.
    void drawPolygon(const Vec2* corners, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border);
    void drawPolygon(const std::vector<Vec2>& corners, const Color4F& fill, float borderWidth,
                     const Color4F& border) {
        drawPolygon(corners.data(), static_cast<int>(corners.size()), fill, borderWidth, border);
    }
    /// A straight line of the current line width with flat ends.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    /// The outline of the rectangle with corners `origin` and `destination`, in lines.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    /// A circle's outline in lines of the current width.
    void drawCircle(const Vec2& centre, float radius, const Color4F& color);

    /// Forgets every shape.
    void clear();

    /// Width of drawLine/drawRect/drawCircle lines, in design units.
    void setLineWidth(float width) { lineWidth_ = ENGINE_FINITE_OR(width, 1.f); }
    float getLineWidth() const { return lineWidth_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    /// Triangles kept so far. A node holds up to 65535 vertices; shapes past
    /// that are dropped (logged once).
    size_t getTriangleCount() const { return indices_.size() / 3; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    DrawNode() = default;
    ~DrawNode() override;

private:
    /// Adds a convex polygon as a triangle fan.
    void addConvex(const Vec2* corners, size_t count, const Color4F& color);
    /// The same with a rim (counter-clockwise corners).
    void addSmoothConvex(const Vec2* corners, size_t count, const Color4F& color);
    /// Adds the fading rim round `outline` (counter-clockwise), whose corners
    /// are already the vertices from `first` on. Room must have been made.
    void addRim(uint16_t first, const Vec2* outline, size_t count, const Color4F& color);
    /// One frame pixel in design units.
    static float rimWidth();
    void addQuad(Vec2 a, Vec2 b, Vec2 c, Vec2 d, const Color4F& color);
    uint16_t addVertex(Vec2 p, const Color4F& color);
    bool roomFor(size_t vertices);
    void recolour();

    // Straight colours are kept so opacity changes can recompute the
    // premultiplied vertex colours.
    std::vector<Vertex> vertices_;
    std::vector<Color4F> colors_;
    std::vector<uint16_t> indices_;
    std::vector<Vec2> scratch_;
    float lineWidth_ = 1;
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    bool fullLogged_ = false;
};

}  // namespace engine
