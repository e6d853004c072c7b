// A particle system drawn as one textured, coloured, turned square per particle.
#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// All particles go out in one draw call. Vertex colours are premultiplied:
/// a file's source factor SRC_ALPHA is drawn as ONE (the colour already
/// carries its alpha), so (SRC_ALPHA, ONE) stays additive and (SRC_ALPHA,
/// ONE_MINUS_SRC_ALPHA) is the normal blend. The node's displayed colour
/// and opacity multiply every particle's colour, as with a sprite.
class ParticleSystemQuad : public ParticleSystem {
public:
    /// From a particle file (any name FileUtils resolves). The picture is
    /// the file's textureFileName: a file next to the particle file, else a
    /// sprite frame of that name. A missing or broken particle file is logged
    /// and gives an empty, inactive system (never null) that removes itself
    /// when auto-remove is on; a missing picture is logged and particles are
    /// drawn with a plain soft dot. Autoreleased.
    static ParticleSystemQuad* create(const std::string& plist);
    /// From a description; `texture` may be null (the soft dot) or set later.
    static ParticleSystemQuad* create(const EmitterDef& def, Texture2D* texture = nullptr);

    const char* className() const override { return "ParticleSystemQuad"; }

    /// Draws each particle with the whole of `texture` (retained); null: the soft dot.
    void setTexture(Texture2D* texture);
    /// Draws each particle with `frame`'s picture (its texture and rectangle).
    void setSpriteFrame(SpriteFrame* frame);
    Texture2D* getTexture() const { return texture_.get(); }

    /// As given in the file or set; see the class comment for how it is drawn.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setEmitterDef(const EmitterDef& def) override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

    /// The file the system was made from ("" when made from a description).
    const std::string& getFileName() const { return fileName_; }

protected:
    ParticleSystemQuad() = default;
    ~ParticleSystemQuad() override;

private:
    void initWithFile(const std::string& plist);
    void setTextureRect(Texture2D* texture, const Rect& rect, bool rotated);

    std::string fileName_;
    RefPtr<Texture2D> texture_;
    // Texture coordinates of the picture's corners: bottom-left, bottom-right, top-left, top-right.
    float u_[4] = {0, 1, 0, 1};
    float v_[4] = {1, 1, 0, 0};
    Size pictureAspect_{1, 1};
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    std::vector<Quad> quads_;
};

}  // namespace engine
