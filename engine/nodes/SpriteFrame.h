// A picture inside a texture: the rectangle a sprite shows, with what a
// sheet's packer did to it (trimmed, turned).
#pragma once

#include <utility>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Texture2D;

/// Sizes and rectangles are in texels (one texel is one design unit).
/// Holds a reference to its texture.
class SpriteFrame : public Ref {
public:
    /// `rect`: top-left corner in the texture (y down) and the upright size;
    /// a rotated frame covers rect.height x rect.width texels, stored turned
    /// 90 degrees clockwise. `offset`: centre of the trimmed picture minus the
    /// centre of the untrimmed one (y up). `originalSize` zero means "as rect".
    /// Autoreleased; null (asserted) without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false, Vec2 offset = {},
                               Size originalSize = {});
    /// The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    Vec2 getOffset() const { return offset_; }
    /// The untrimmed size: the content size of a sprite showing this frame.
    Size getOriginalSize() const { return originalSize_; }
    /// A sliced (9-slice) frame: `insets` is the stretchable middle in texels
    /// of the upright rectangle (y down from its top-left). Its texels are a
    /// small picture that a sprite draws stretched to `size` (zero: the
    /// original size), placed in the original box by the offset as a
    /// trimmed picture is: corners as they are, edges stretched along their
    /// length, the middle both ways. Insets with an empty middle or reaching
    /// outside the rectangle, or a size smaller than the rectangle, are
    /// misuse (asserted, the frame stays as it was); Rect::ZERO makes it
    /// plain again.
    void setCapInsets(const Rect& insets, Size size = {});
    const Rect& getCapInsets() const { return capInsets_; }
    /// The size a sliced frame is drawn at.
    Size getSlicedSize() const { return slicedSize_; }
    bool isSliced() const { return capInsets_.size.width > 0 && capInsets_.size.height > 0; }
    /// Every texel of the rectangle is fully opaque (found when its sheet
    /// was loaded, or the texture is opaque as a whole): drawn at full
    /// opacity it needs no blending.
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    /// Rectangles of the texture, in texels (y down from its top left),
    /// inside which the frame's picture is fully opaque wherever it is
    /// sampled: where a sprite shows them at full opacity, nothing drawn
    /// under it shows through (see Renderer::drawQuads).
    const std::vector<Rect>& getOpaqueRegions() const { return opaqueRegions_; }
    void setOpaqueRegions(std::vector<Rect> regions) { opaqueRegions_ = std::move(regions); }

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize);

    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_;
    Vec2 offset_;
    Size originalSize_;
    Rect capInsets_;
    Size slicedSize_;
    bool opaque_ = false;
    std::vector<Rect> opaqueRegions_;
};

}  // namespace engine
