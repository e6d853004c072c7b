// Buttons: picture per state, press zoom and title.
#include "engine/ui/Button.h"

namespace engine::ui {

Button* Button::create() {
    auto* button = new Button();
    if (!button->init()) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

// A picture that cannot be found does not fail creation; the button is still returned.
Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

Button::~Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    if (!normal_ || !pressed_ || !disabled_) return false;
    // The three pictures share one z-order, since at most one is visible at a time. The title goes
    // one above them.
    addChild(normal_, kRendererZOrder);
    addChild(pressed_, kRendererZOrder);
    addChild(disabled_, kRendererZOrder);
    setTouchEnabled(true);
    onPressStateChanged();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

// Only the normal picture feeds getVirtualRendererSize(), so only this loader updates the content
// size. The other two just lay the pictures out again.
void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    loadInto(normal_.get(), hasNormal_, name, type);
    updateContentSizeFromRenderer();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    loadInto(pressed_.get(), hasPressed_, name, type);
    layoutRenderers();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    loadInto(disabled_.get(), hasDisabled_, name, type);
    layoutRenderers();
}

// `loaded` refers to the hasNormal_, hasPressed_ or hasDisabled_ flag of this sprite. It must be
// set before onPressStateChanged(), which reads the flags to choose the visible picture.
void Button::loadInto(Sprite* sprite, bool& loaded, const std::string& name, TextureResType type) {
    SpriteFrame* frame = name.empty() ? nullptr : findPicture(name, type);
    loaded = frame != nullptr;
    if (frame)
        sprite->setSpriteFrame(frame);
    else
        sprite->setTexture(nullptr);
    onPressStateChanged();
}

// Without a normal picture the size is zero, whatever the empty sprite reports.
Size Button::getVirtualRendererSize() const { return hasNormal_ ? normal_->getContentSize() : Size::ZERO; }

void Button::setTitleText(const std::string& text) {
    if (text.empty()) {
        if (title_) {
            // Both references go: the parent's through removeChild() and the button's own through
            // title_.
            removeChild(title_, true);
            title_ = nullptr;
        }
        return;
    }
    // A label that game code took off the button is not reused. A new one is made from the stored
    // font size and colour, which is why the setters keep these even while there is no title.
    if (!title_ || title_->getParent() != this) {
        title_ = Label::create(text, titleFontSize_);
        if (!title_) return;
        title_->setTextColor(Color4B(titleColor_));
        addChild(title_, kRendererZOrder + 1);
        layoutRenderers();
        return;
    }
    title_->setString(text);
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setFont(title_->getFontFile(), size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setTextColor(Color4B(color));
}

void Button::onPressStateChanged() {
    // The sprites do not exist until init() has made them, so an earlier call has nothing to do.
    if (!normal_) return;
    bool disabledLook = !isBright();
    bool pressedLook = !disabledLook && isHighlighted();
    // The normal picture also stands in for a missing one. Held without a pressed picture,
    // pressedLook is true but hasPressed_ is false, so it stays visible; disabled without a
    // disabled picture, the second half keeps it. Disabled wins over held, as pressedLook needs
    // the button to be bright.
    normal_->setVisible(
        hasNormal_ && ((!disabledLook && !(pressedLook && hasPressed_)) || (disabledLook && !hasDisabled_)));
    pressed_->setVisible(pressedLook && hasPressed_);
    disabled_->setVisible(disabledLook && hasDisabled_);
    layoutRenderers();
}

void Button::onSizeChanged() { layoutRenderers(); }

// Centres and fits all three pictures, hidden ones too. The press zoom must follow fitPicture(),
// because it multiplies the scale found on the sprite: 0.5 becomes 0.55.
void Button::layoutRenderers() {
    if (!normal_) return;
    const Size& size = getContentSize();
    Vec2 middle(size.width / 2, size.height / 2);
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()}) {
        s->setPosition(middle);
        fitPicture(s, size);
    }
    // Held without a pressed picture: the normal one grows a little.
    if (isBright() && isHighlighted() && !hasPressed_)
        normal_->setScale(normal_->getScaleX() * kPressedZoom, normal_->getScaleY() * kPressedZoom);
    // The title is only centred; it is neither fitted to the button nor zoomed with the picture.
    if (title_) title_->setPosition(middle);
}

}  // namespace engine::ui
