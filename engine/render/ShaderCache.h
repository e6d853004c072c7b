// The engine's built-in programs, compiled once per GL context.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

enum class DefaultProgram {
    /// Texture times vertex colour: sprites, labels, particles.
    TextureColor,
    /// Vertex colour only: colour layers, draw nodes.
    Color,
    /// Texture times colour, discarding fragments whose alpha is not above
    /// the uniform u_alphaThreshold: stencil shapes of clipping nodes.
    AlphaTest,
    /// Texture only, for draws whose vertex colour is opaque white (the
    /// same pixels as TextureColor, a good share cheaper on a software
    /// rasterizer).
    Texture,
};

class ShaderCache {
public:
    static ShaderCache* getInstance();
    /// Drops the programs (tests, context loss); they are rebuilt on demand.
    static void destroyInstance();

    /// Owned by the cache; valid until destroyInstance(). Null without GL.
    ShaderProgram* get(DefaultProgram which);

    /// The GLSL source the default programs are built from (static text).
    static const char* vertexSource();
    static const char* fragmentSource(DefaultProgram which);

    ShaderCache(const ShaderCache&) = delete;
    ShaderCache& operator=(const ShaderCache&) = delete;

private:
    ShaderCache() = default;
    ~ShaderCache() = default;

    RefPtr<ShaderProgram> programs_[4];
};

}  // namespace engine
