/*
 * Turns a texture rectangle or sprite frame into coloured quads and hands them to the renderer.
 * Creation and the setters store the picture's state in the same fields, then end in
 * setContentSize(), which has updateQuads() lay the quads out again. Changes of displayed colour
 * or opacity only rewrite vertex colours through updateQuadColor(). draw() computes no geometry,
 * so whatever alters a field used by the layout must rebuild the quads itself.
 */
#include "engine/nodes/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Autoreleases a sprite whose set-up worked; releases it otherwise.
Sprite* finish(Sprite* sprite, bool ok) {
    // The sprite still holds the reference from its creation: release() gives it up at once, while
    // autorelease() defers that, so a caller who keeps the sprite must retain it.
    if (!ok) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    return finish(sprite, sprite->init());
}

// Only a failed load is turned into an empty sprite here; the null check in createWithTexture() is
// for callers that pass a pointer themselves.
Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("sprite: picture %s could not be loaded; the sprite is empty", file.c_str());
        return create();
    }
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("sprite: picture %s could not be loaded; the sprite is empty", file.c_str());
        return create();
    }
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("sprite: no sprite frame named \"%s\"; the sprite is empty", name.c_str());
        return create();
    }
    return createWithSpriteFrame(frame);
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: made from a null sprite frame");
        return nullptr;
    }
    auto* sprite = new Sprite();
    bool ok = sprite->init();
    if (ok) sprite->setSpriteFrame(frame);
    return finish(sprite, ok);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        log("sprite: made from a null texture");
        return nullptr;
    }
    // The rectangle starts at the texture's top-left and spans its content size.
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        log("sprite: made from a null texture");
        return nullptr;
    }
    auto* sprite = new Sprite();
    // The picture is set only after init() has succeeded, as the && stops at the first failure.
    return finish(sprite, sprite->init() && sprite->initWithTexture(texture, rect, rotated));
}

Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    updateQuadColor();
    return true;
}

// The texture must be stored before setTextureRect() runs, which reads it for the opaque flag and,
// through updateQuads(), for its pixel size.
bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    texture_ = texture;
    frame_ = nullptr;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("sprite: asked to show a null sprite frame; keeps what it showed");
        return;
    }
    RefPtr<SpriteFrame> keep(frame);  // frame may be the one frame_ holds
    texture_ = frame->getTexture();
    offset_ = frame->getOffset();
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    opaque_ = frame->isOpaque();
    // Zero insets mark a plain picture for updateQuads(), so they must be cleared when a sliced
    // frame is replaced by an unsliced one.
    capInsets_ = frame->isSliced() ? frame->getCapInsets() : Rect::ZERO;
    slicedSize_ = frame->getSlicedSize();
    frame_ = std::move(keep);
    // Comes last because it rebuilds the quads from the fields assigned above.
    setContentSize(frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("sprite: no sprite frame named \"%s\"; keeps what it showed", name.c_str());
        return;
    }
    setSpriteFrame(frame);
}

// The frame made here is kept until the texture or rectangle changes. No cap insets need passing
// on: a sprite with a texture but no frame got there through setTextureRect(), which clears them.
// The current content size serves as the frame's untrimmed size.
SpriteFrame* Sprite::getSpriteFrame() {
    if (!texture_) return nullptr;
    if (!frame_) {
        frame_ = SpriteFrame::create(texture_, rect_, rectRotated_, offset_, contentSize_);
        if (frame_) frame_->setOpaque(opaque_);
    }
    return frame_.get();
}

// Compares values rather than pointers, so a different frame object describing the same picture
// also matches. An unsliced frame counts as having zero insets, just as setSpriteFrame() stores
// it, and its sliced size is ignored.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_ &&
           frame->isRotated() == rectRotated_ && frame->getOffset() == offset_ &&
           (frame->isSliced() ? frame->getCapInsets() : Rect::ZERO) == capInsets_ &&
           (!frame->isSliced() || frame->getSlicedSize() == slicedSize_);
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    frame_ = nullptr;
    // A null texture gives an empty rectangle and hence a zero content size.
    Rect whole = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    setTextureRect(whole, false, whole.size);
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        log("sprite: picture %s could not be loaded; keeps what it showed", file.c_str());
        return;
    }
    setTexture(texture);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated) { setTextureRect(rect, rotated, rect.size); }

// Drops the frame, since it describes the previous rectangle. The opaque flag comes from the
// texture as a whole, so a solid rectangle in a texture with transparent parts counts as not
// opaque.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    opaque_ = texture_ && texture_->isOpaque();
    offset_ = Vec2::ZERO;
    capInsets_ = Rect::ZERO;
    frame_ = nullptr;
    setContentSize(untrimmedSize);
}

// The layout depends on the content size because the picture is centred in it, so the quads must
// follow each change.
void Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    updateQuads();
}

void Sprite::setFlippedX(bool flipped) {
    if (flippedX_ == flipped) return;
    flippedX_ = flipped;
    updateQuads();
}

void Sprite::setFlippedY(bool flipped) {
    if (flippedY_ == flipped) return;
    flippedY_ = flipped;
    updateQuads();
}

void Sprite::updateQuads() {
    // A plain picture is one piece the size of its rectangle, a sliced one
    // its pieces stretched to the sliced size, placed in the untrimmed box at
    // the offset; a flip mirrors the offset, so the picture stays where it
    // was in the mirrored original.
    const bool sliced = capInsets_.size.width > 0;
    // A positive inset width is the test for a sliced picture; only then is the stored sliced size
    // used.
    const Size size = sliced ? slicedSize_ : rect_.size;
    const float ox = flippedX_ ? -offset_.x : offset_.x;
    const float oy = flippedY_ ? -offset_.y : offset_.y;
    // Take a content size of 100 x 80, a 60 x 40 picture and an offset of (5, -10). The box starts
    // at x = 20 + 5 = 25 and y = 20 - 10 = 10. Flipped in x it starts at 20 - 5 = 15, so the span
    // 25 to 85 becomes 15 to 75, its mirror image within the width of 100.
    const Rect box((contentSize_.width - size.width) / 2 + ox, (contentSize_.height - size.height) / 2 + oy,
                   size.width, size.height);
    NineSlice::Source source;
    source.rect = rect_;
    source.rotated = rectRotated_;
    if (texture_)
        source.textureSize = Size(static_cast<float>(texture_->getPixelsWide()),
                                  static_cast<float>(texture_->getPixelsHigh()));
    // For a plain picture the stretchable middle covers the whole rectangle, which leaves no
    // borders to cut off. The insets are relative to the rectangle, hence the zero origin.
    source.capInsets = sliced ? capInsets_ : Rect(Vec2::ZERO, rect_.size);
    // The array has room for NineSlice::kMaxQuads; the returned count says how many of them are in
    // use.
    quadCount_ = NineSlice::layOut(source, box, flippedX_, flippedY_, quads_.data());
    // Colours are written after the layout because the number of quads in use may have grown.
    updateQuadColor();
}

void Sprite::updateQuadColor() {
    const uint8_t a = displayedOpacity_;
    // Adding 127 rounds to the nearest value: 150 at opacity 100 gives 15127 / 255 = 59, where
    // plain division would give 58. The product is computed as int, and 255 at opacity 255 stays
    // 255.
    auto premultiply = [a](uint8_t c) { return static_cast<uint8_t>((c * a + 127) / 255); };
    Color4B c(premultiply(displayedColor_.r), premultiply(displayedColor_.g), premultiply(displayedColor_.b),
              a);
    for (size_t i = 0; i < quadCount_; ++i)
        quads_[i].bl.color = quads_[i].br.color = quads_[i].tl.color = quads_[i].tr.color = c;
}

// Node goes first, since the quad colour is worked out from the displayed opacity it updates.
void Sprite::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

// The same order applies here: the displayed colour has to be current before it is multiplied into
// the quads.
void Sprite::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColor();
}

void Sprite::draw(Renderer& renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    if (!texture_ || quadCount_ == 0) return;
    // Even an opaque picture needs blending once the sprite is faded, so opacity 254 already turns
    // off both flags passed below.
    const bool full = displayedOpacity_ == 255;
    // The frame's opaque parts (a sprite showing another picture has no frame).
    std::span<const Rect> opaqueTexels;
    if (frame_) opaqueTexels = frame_->getOpaqueRegions();
    // The last flag holds when white at full opacity makes each vertex colour component 255, so
    // multiplying by it leaves the texture's colours as they are.
    renderer.drawQuads(quads_.data(), quadCount_, transform,
                       DrawState{texture_.get(), blend_, programState_.get(), opaque_ && full,
                                 full && displayedColor_ == Color3B::WHITE},
                       opaqueTexels);
}

}  // namespace engine
