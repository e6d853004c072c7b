// A node that shows a picture: a whole texture, a rectangle of one, or a
// frame of a sprite sheet.
#pragma once

#include <array>
#include <span>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/nodes/NineSlice.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ProgramState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace engine {

/// The content size is the picture's untrimmed size; a trimmed frame's quad
/// sits inside it at the frame's offset, so a sprite looks the same whether
/// its sheet was trimmed or not. A sliced frame (SpriteFrame::isSliced) is
/// drawn stretched to its sliced size in up to nine quads (see NineSlice),
/// so a small stored picture shows as the big one it stands for; scale,
/// flips, colour and anchor apply to it as to any picture. The anchor is
/// the centre by default.
///
/// Colour: the quad's colour is the displayed colour and opacity (see Node;
/// a parent that cascades passes its own on), premultiplied, multiplied
/// with the texture in the default program.
///
/// Sprites with the same texture, program state and blend function that are
/// drawn one after the other go out in one draw call. An opaque picture
/// (see SpriteFrame::isOpaque) at full displayed opacity with the normal
/// blend is drawn with blending off.
class Sprite : public Node {
public:
    // Creation by name never gives null: a picture that is not there is
    // logged (with its name) and the sprite is empty, so content that is
    // missing shows as nothing instead of stopping the game. Creation from a
    // frame or texture pointer gives null for a null pointer (logged), so a
    // caller whose own lookup failed can tell. All results are autoreleased.

    /// An empty sprite: no texture, zero size, draws nothing.
    static Sprite* create();
    /// The whole picture of an image file (through the texture cache).
    static Sprite* create(const std::string& file);
    /// A rectangle of an image file (texels, y down from its top-left).
    static Sprite* create(const std::string& file, const Rect& rect);
    /// A frame from the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// The whole texture, or the rectangle `rect` of it (texels, y down;
    /// `rotated` as in SpriteFrame).
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    bool init() override;
    const char* className() const override { return "Sprite"; }

    /// Shows `frame`: its texture, rectangle, rotation, offset, cap insets and
    /// untrimmed size (which becomes the content size); the frame's state is
    /// taken now, later changes to it do not reach the sprite. Null is logged
    /// and ignored.
    void setSpriteFrame(SpriteFrame* frame);
    /// The same with a frame of the cache; a missing name is logged and the
    /// sprite keeps what it showed.
    void setSpriteFrame(const std::string& name);
    /// What the sprite shows, as a frame (made on demand when the sprite was
    /// given a texture and rectangle); null for an empty sprite. Owned by the
    /// sprite: retain it to keep it.
    SpriteFrame* getSpriteFrame();
    /// True when the sprite shows exactly `frame`'s picture.
    bool isFrameDisplayed(SpriteFrame* frame) const;

    /// Shows the whole of `texture` (retained); null empties the sprite.
    void setTexture(Texture2D* texture);
    /// Shows the texture of an image file; a file that does not load is
    /// logged by the cache and the sprite keeps what it showed.
    void setTexture(const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    /// Shows `rect` of the current texture (texels, y down), unsliced; the
    /// content size becomes the rectangle's size and the offset is cleared.
    void setTextureRect(const Rect& rect, bool rotated = false);
    /// As above with the untrimmed size given.
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    /// Where the trimmed picture's centre sits relative to the content's centre.
    Vec2 getOffsetPosition() const { return offset_; }

    /// Mirrors the picture inside the content box (the trim offset mirrors too);
    /// the node's transform and children are not affected.
    void setFlippedX(bool flipped) override;
    void setFlippedY(bool flipped) override;
    bool isFlippedX() const override { return flippedX_; }
    bool isFlippedY() const override { return flippedY_; }

    /// The normal blend is (ONE, ONE_MINUS_SRC_ALPHA) for premultiplied pictures.
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    /// Draws with a program state of its own (retained); null goes back to the default program.
    void setProgramState(ProgramState* state) { programState_ = state; }
    ProgramState* getProgramState() const { return programState_.get(); }

    /// The quads as they are drawn, in the sprite's own space (for tests and batching checks).
    std::span<const Quad> getQuads() const { return {quads_.data(), quadCount_}; }

    /// A new content size keeps the picture's size and centres it (with its offset) in the new box.
    void setContentSize(const Size& size) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    Sprite() = default;
    ~Sprite() override;

    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

private:
    void updateQuads();
    void updateQuadColor();

    RefPtr<Texture2D> texture_;
    RefPtr<SpriteFrame> frame_;  // the frame shown, when it came from one
    Rect rect_;
    bool rectRotated_ = false;
    // The picture shown is opaque throughout (from its frame or texture).
    bool opaque_ = false;
    Vec2 offset_;
    // Sliced: the stretchable middle (texels of the upright rectangle) and
    // the size its pieces are stretched to; capInsets_ is zero for a plain picture.
    Rect capInsets_;
    Size slicedSize_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    RefPtr<ProgramState> programState_;
    std::array<Quad, NineSlice::kMaxQuads> quads_{};
    size_t quadCount_ = 0;
};

}  // namespace engine
