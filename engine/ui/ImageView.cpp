// Image views.
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    if (!view->init()) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

// Returns the view even when the picture is not found; it then shows nothing.
ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(name, type);
    return view;
}

ImageView::~ImageView() = default;

bool ImageView::init() {
    if (!Widget::init()) return false;
    image_ = Sprite::create();
    if (!image_) return false;
    addChild(image_, kRendererZOrder);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    SpriteFrame* frame = name.empty() ? nullptr : findPicture(name, type);
    // Set before the size update below, because getVirtualRendererSize() reads it.
    loaded_ = frame != nullptr;
    if (frame)
        image_->setSpriteFrame(frame);
    else
        image_->setTexture(nullptr);
    // Without a picture the sprite is hidden as well as stripped of its texture.
    image_->setVisible(loaded_);
    updateContentSizeFromRenderer();
}

// Zero without a picture, so the sprite's own size is not used then.
Size ImageView::getVirtualRendererSize() const { return loaded_ ? image_->getContentSize() : Size::ZERO; }

// Keeps the picture centred and refits it to the new size.
void ImageView::onSizeChanged() {
    const Size& size = getContentSize();
    image_->setPosition(Vec2(size.width / 2, size.height / 2));
    fitPicture(image_.get(), size);
}

}  // namespace engine::ui
