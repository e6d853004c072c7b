// Text widgets.
#include "engine/ui/Text.h"

namespace engine::ui {

// Shows a string through one Label child and keeps the widget's size in step with it. Setters that
// can alter the measured text change the label and then call textChanged, which picks wrapping and
// alignment from the sizing mode and re-reads the size. That ends in onSizeChanged, which centres
// the label. The label is made in init, so the other methods rely on init having succeeded.
Text* Text::create() {
    auto* text = new Text();
    if (!text->init()) {
        text->release();
        return nullptr;
    }
    text->autorelease();
    return text;
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* widget = create();
    if (!widget) return nullptr;
    // The font goes straight to the label, so layout is redone once, by setString, with both
    // values in place.
    widget->label_->setFont(fontName.empty() ? Label::kDefaultFont : fontName, fontSize);
    widget->setString(text);
    return widget;
}

Text::~Text() = default;

bool Text::init() {
    if (!Widget::init()) return false;
    label_ = Label::create("", 24);
    if (!label_) return false;
    addChild(label_, kRendererZOrder);
    textChanged();
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    textChanged();
}

const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontSize(float size) {
    label_->setFont(label_->getFontFile(), size);
    textChanged();
}

float Text::getFontSize() const { return label_->getFontSize(); }

void Text::setFontName(const std::string& name) {
    label_->setFont(name.empty() ? Label::kDefaultFont : name, label_->getFontSize());
    textChanged();
}

const std::string& Text::getFontName() const { return label_->getFontFile(); }

// Colour does not affect the measured size, so textChanged is not needed.
void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

const Color4B& Text::getTextColor() const { return label_->getTextColor(); }

Size Text::getVirtualRendererSize() const { return label_->getContentSize(); }

void Text::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    // The base call measured the label with its old dimensions; this resets them and measures
    // again.
    textChanged();
}

void Text::textChanged() {
    if (isIgnoreContentAdaptWithSize()) {
        // Dimensions must be set before updateContentSizeFromRenderer, which reads the label's
        // size. Zero lets the text take its natural size.
        label_->setDimensions(0, 0);
        label_->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    } else {
        label_->setDimensions(getCustomSize().width, getCustomSize().height);
        label_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    }
    updateContentSizeFromRenderer();
}

void Text::onSizeChanged() {
    // Repeated here because setContentSize reaches this hook without textChanged. A custom size of
    // 200x50 wraps at 200 and puts the label at (100, 25).
    if (!isIgnoreContentAdaptWithSize()) label_->setDimensions(getCustomSize().width, getCustomSize().height);
    const Size& size = getContentSize();
    label_->setPosition(Vec2(size.width / 2, size.height / 2));
}

}  // namespace engine::ui
