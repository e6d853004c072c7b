/*
 * Checks and builds sprite frames, the records of which texels a sprite shows. Both factories end
 * in the same constructor, which reads the texture's opacity at once, so the null check has to
 * come before it. Cap insets are set afterwards, because they are judged against the rectangle and
 * original size fixed at construction.
 */
#include "engine/nodes/SpriteFrame.h"

#include "engine/base/Assert.h"
#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset,
                                 Size originalSize) {
    if (!ENGINE_CHECK(texture != nullptr, "a sprite frame needs a texture")) return nullptr;
    // One side of zero or less is enough to replace both, so 0x40 also becomes the rectangle's
    // size.
    if (originalSize.width <= 0 || originalSize.height <= 0) originalSize = rect.size;
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!ENGINE_CHECK(texture != nullptr, "a sprite frame needs a texture")) return nullptr;
    return create(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

void SpriteFrame::setCapInsets(const Rect& insets, Size size) {
    if (insets == Rect::ZERO) {
        capInsets_ = insets;
        slicedSize_ = Size::ZERO;
        return;
    }
    if (size.width <= 0 || size.height <= 0) size = originalSize_;
    // A 20x20 rectangle takes insets at (6, 6) of 8x8, since 6 + 8 = 14 stays inside, and then any
    // size from 20x20 up. The old insets stay on failure because nothing is written before this
    // check.
    if (!ENGINE_CHECK(insets.origin.x >= 0 && insets.origin.y >= 0 && insets.size.width > 0 &&
                          insets.size.height > 0 && insets.getMaxX() <= rect_.size.width &&
                          insets.getMaxY() <= rect_.size.height && size.width >= rect_.size.width &&
                          size.height >= rect_.size.height,
                      "cap insets must have a middle inside the frame's rectangle, stretched no smaller"))
        return;
    capInsets_ = insets;
    slicedSize_ = size;
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize)
    : texture_(texture),
      rect_(rect),
      rotated_(rotated),
      offset_(offset),
      originalSize_(originalSize),
      opaque_(texture->isOpaque()) {}

}  // namespace engine
