// Vertices, quads and the state a draw is batched by.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class ProgramState;
class Texture2D;

/// One vertex: position, premultiplied colour, texture coordinate (24 bytes).
struct Vertex {
    float x = 0, y = 0, z = 0;
    Color4B color;
    float u = 0, v = 0;
};

/// Four corners of a rectangle-like shape, drawn as two triangles
/// (bl, br, tl) and (br, tr, tl).
struct Quad {
    Vertex bl, br, tl, tr;
};

/// What a draw is batched by. Consecutive draws with equal states share a
/// draw call. Pointers are not owned: they must live until the renderer
/// flushes (the end of the frame or of the render texture being drawn).
struct DrawState {
    /// Null draws with vertex colour only.
    Texture2D* texture = nullptr;
    BlendFunc blend = BlendFunc::kAlphaPremultiplied;
    /// Null uses the default program for textured or untextured drawing.
    ProgramState* programState = nullptr;
    /// Every pixel the draw covers comes out fully opaque (an opaque picture
    /// at full opacity): with the normal blend and the default program the
    /// renderer may then switch blending off, which gives the same pixels.
    bool opaque = false;
    /// Every vertex colour is opaque white: the default textured program
    /// may then leave out the multiplication.
    bool untinted = false;
    /// Set by the renderer, not by callers: the quads put texel centres on
    /// pixel centres, so the texture is sampled blocky (same colours, cheaper).
    bool exactTexels = false;

    bool operator==(const DrawState&) const = default;
};

/// Per-frame figures for tests and benchmarks.
struct RenderStats {
    uint32_t drawCalls = 0;
    uint32_t vertices = 0;
    uint32_t quads = 0;
    /// Target pixels covered by quads, summed over quads (overdraw counts
    /// each time): drawn with blending, and drawn with blending off. Only
    /// counted with Renderer::setPixelCounting.
    double blendedPixels = 0;
    double opaquePixels = 0;
    /// Target pixels cut out of quads because later opaque draws cover them.
    double hiddenPixels = 0;
    /// The frame's colour clear was left out (an opaque first draw covered the frame).
    bool clearSkipped = false;
};

}  // namespace engine
