// A layer filled with one colour: backgrounds, the banner strip, flashes.
#pragma once

#include "engine/core/Layer.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderTypes.h"

namespace engine {

/// The fill is the node's colour and opacity (displayed, so fades and
/// cascading apply), over the content size. The position places its
/// bottom-left corner, as for every layer.
class LayerColor : public Layer {
public:
    /// Transparent black over the design size. Autoreleased.
    static LayerColor* create();
    /// `color` (its alpha becomes the opacity) over the design size.
    static LayerColor* create(const Color4B& color);
    /// `color` over `width` x `height` design units.
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    const char* className() const override { return "LayerColor"; }

    void changeWidthAndHeight(float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void setContentSize(const Size& size) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void draw(Renderer& renderer, const Mat4& transform, uint32_t flags) override;

protected:
    LayerColor() = default;
    ~LayerColor() override;

    bool initWithColor(const Color4B& color, float width, float height);

private:
    void updateQuad();

    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
    Quad quad_;
};

}  // namespace engine
