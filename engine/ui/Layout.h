// A panel: a container widget with an optional background and clipping.
#pragma once

#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine {
class Renderer;
}  // namespace engine

namespace engine::ui {

/// Keeps the size it is given (the anchor is the bottom-left corner by
/// default). The background colour and picture fill that size and lie
/// under every child. With clipping on, children show only inside the
/// panel's rectangle and take no touches outside it.
class Layout : public Widget {
public:
    static Layout* create();
    bool init() override;
    const char* className() const override { return "Layout"; }

    /// A solid fill (premultiplied by the renderer; alpha 0-255).
    void setBackGroundColor(const Color4B& color);
    /// No fill.
    void removeBackGroundColor();
    std::optional<Color4B> getBackGroundColor() const { return backgroundColor_; }
    /// A picture stretched over the panel; "" removes it. One that cannot be
    /// found is logged with the widget's name and left out.
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);

    /// The background picture's own size (zero without one).
    Size getBackGroundImageTextureSize() const;

    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const override { return clipping_; }

    void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

protected:
    Layout() = default;
    ~Layout() override;
    void onSizeChanged() override;

private:
    std::optional<Color4B> backgroundColor_;
    // Children while there is a fill or picture; one that game code took
    // out of the children is dropped and made again when next needed.
    RefPtr<LayerColor> colorLayer_;
    RefPtr<Sprite> backgroundImage_;
    bool clipping_ = false;
};

}  // namespace engine::ui
