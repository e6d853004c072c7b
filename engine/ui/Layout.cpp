// Panels: background fill and picture, and clipping of the children.
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"

namespace engine::ui {

// Draws a panel's optional fill and picture and can cut its children off at its edges. The setters
// make both backgrounds on first use as ordinary children, the fill at kRendererZOrder and the
// picture one above it, and reuse them afterwards. onSizeChanged fits them to the content size, so
// it runs on a resize and after a picture change. visit wraps the normal traversal in a stencil
// mask while clipping is on.
Layout* Layout::create() {
    auto* layout = new Layout();
    if (!layout->init()) {
        layout->release();
        return nullptr;
    }
    layout->autorelease();
    return layout;
}

Layout::~Layout() = default;

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    // Without this the content size would follow getVirtualRendererSize, which is zero for a
    // panel, and fitPicture would leave pictures at scale 1.
    ignoreContentAdaptWithSize(false);
    return true;
}

void Layout::setBackGroundColor(const Color4B& color) {
    backgroundColor_ = color;
    if (!colorLayer_ || colorLayer_->getParent() != this) {
        colorLayer_ = LayerColor::create(color, getContentSize().width, getContentSize().height);
        if (!colorLayer_) return;
        addChild(colorLayer_, kRendererZOrder);
    }
    // A reused layer gets its new colour here; Color3B carries no alpha, so that goes in as
    // opacity.
    colorLayer_->setColor(Color3B(color.r, color.g, color.b));
    colorLayer_->setOpacity(color.a);
}

void Layout::removeBackGroundColor() {
    backgroundColor_.reset();
    if (colorLayer_) {
        removeChild(colorLayer_, true);
        colorLayer_ = nullptr;
    }
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    SpriteFrame* frame = name.empty() ? nullptr : findPicture(name, type);
    // A name that cannot be found also takes away the picture shown before.
    if (!frame) {
        if (backgroundImage_) {
            removeChild(backgroundImage_, true);
            backgroundImage_ = nullptr;
        }
        return;
    }
    if (!backgroundImage_ || backgroundImage_->getParent() != this) {
        backgroundImage_ = Sprite::createWithSpriteFrame(frame);
        if (!backgroundImage_) return;
        addChild(backgroundImage_, kRendererZOrder + 1);
    } else {
        backgroundImage_->setSpriteFrame(frame);
    }
    onSizeChanged();
}

Size Layout::getBackGroundImageTextureSize() const {
    return backgroundImage_ ? backgroundImage_->getContentSize() : Size::ZERO;
}

void Layout::onSizeChanged() {
    const Size& size = getContentSize();
    if (colorLayer_) colorLayer_->changeWidthAndHeight(size.width, size.height);
    if (backgroundImage_) {
        backgroundImage_->setPosition(Vec2(size.width / 2, size.height / 2));
        fitPicture(backgroundImage_, size);
    }
}

void Layout::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!clipping_ || !isVisible()) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // The mask is the panel's rectangle, in the panel's space.
    const Size& size = getContentSize();
    Quad quad;
    quad.bl.x = 0;
    quad.bl.y = 0;
    quad.br.x = size.width;
    quad.br.y = 0;
    quad.tl.x = 0;
    quad.tl.y = size.height;
    quad.tr.x = size.width;
    quad.tr.y = size.height;
    // Order matters: the quad drawn before beginStencilContent forms the mask, and the traversal
    // up to endStencil is limited to it.
    renderer.beginStencilMask(false);
    renderer.drawQuad(quad, parentTransform * getNodeToParentTransform(), DrawState{});
    renderer.beginStencilContent();
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer.endStencil();
}

}  // namespace engine::ui
