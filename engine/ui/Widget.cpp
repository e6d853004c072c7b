// Widget touch handling, states and sizing.
#include "engine/ui/Widget.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine::ui {

// Gives every UI widget its touch handling, look states and sizing. The listener made in init is
// registered in onEnter and forwards touches to the four onTouch methods, which record positions,
// update the highlight and then run the callbacks. State changes reach subclasses through
// onPressStateChanged, and sizing changes through onSizeChanged. customSize_ keeps the size that
// was asked for, while the node's content size is either that or the natural size, as ignoreSize_
// decides.
Widget* Widget::create() {
    auto* widget = new Widget();
    if (!widget->init()) {
        widget->release();
        return nullptr;
    }
    widget->autorelease();
    return widget;
}

Widget::Widget() = default;

// The dispatcher drops the listener when the node is cleaned up or destroyed.
Widget::~Widget() = default;

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(swallowTouches_);
    // The lambdas capture a plain pointer: the widget owns the listener, so a counted reference
    // back would be a cycle that keeps both alive.
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void Widget::onEnter() {
    // Registered on entry: the dispatcher then follows the node on and off
    // stage and drops the listener at clean-up; a widget that comes back
    // after a clean-up takes touches again.
    if (!listener_->isRegistered())
        EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(listener_, this);
    Node::onEnter();
}

void Widget::onExit() {
    // A touch held while the widget leaves the stage never sees its end here.
    if (highlighted_) setHighlighted(false);
    Node::onExit();
}

void Widget::setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // The look follows the enabled state here, but a later setBright can change it alone.
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    if (bright_ == bright) return;
    bright_ = bright;
    onPressStateChanged();
}

void Widget::setHighlighted(bool highlighted) {
    // Every move of a held touch calls this, so the hook runs only when the finger crosses the
    // edge.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onPressStateChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Comparing in the widget's own space keeps the test right when it or an ancestor is moved,
    // scaled or rotated.
    Vec2 p = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // The walk starts at the parent, so the widget's own rectangle is left to hitTest. Plain nodes
    // in between are passed over.
    for (Node* n = getParent(); n; n = n->getParent()) {
        auto* widget = dynamic_cast<Widget*>(n);
        if (widget && widget->isClippingEnabled() && !widget->hitTest(worldPoint)) return false;
    }
    return true;
}

bool Widget::canTakeTouches() const {
    if (!touchEnabled_ || !enabled_ || !isVisible()) return false;
    // An ancestor's touchEnabled_ is not looked at: a panel that takes no touches itself can still
    // hold working buttons.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
        auto* widget = dynamic_cast<Widget*>(n);
        if (widget && !widget->isEnabled()) return false;
    }
    return true;
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    Vec2 p = touch->getLocation();
    // Refusing comes before any state is written, so a touch that is not taken leaves the recorded
    // positions and the highlight alone.
    if (!canTakeTouches() || !hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    // The callback may remove this widget; it lives until the handler ends.
    RefPtr<Widget> keep(this);
    touchBeganPosition_ = p;
    touchMovePosition_ = p;
    setHighlighted(true);
    emit(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchMovePosition_ = touch->getLocation();
    setHighlighted(hitTest(touchMovePosition_) && isClippingParentContainsPoint(touchMovePosition_));
    emit(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    // Worked out before any callback runs, since a callback may move the widget or take it off its
    // parent.
    bool inside = hitTest(touchEndPosition_) && isClippingParentContainsPoint(touchEndPosition_);
    setHighlighted(false);
    if (!inside) {
        emit(TouchEventType::CANCELED);
        return;
    }
    emit(TouchEventType::ENDED);
    // Read after ENDED was sent, so a handler that clears or replaces the click callback there
    // affects this same touch. The copy keeps the function alive if it replaces itself while
    // running.
    if (clickCallback_) {
        ClickCallback click = clickCallback_;
        click(this);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    RefPtr<Widget> keep(this);
    touchEndPosition_ = touch->getLocation();
    setHighlighted(false);
    emit(TouchEventType::CANCELED);
}

void Widget::emit(TouchEventType type) {
    if (!touchCallback_) return;
    // Copied: the callback may replace itself.
    TouchCallback callback = touchCallback_;
    callback(this, type);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    ignoreSize_ = ignore;
    // The base setter is called directly so that customSize_ survives. With a custom size of
    // 100x40 and a 64x64 picture, true gives 64x64 and a later false gives 100x40 again.
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
    onSizeChanged();
}

void Widget::updateContentSizeFromRenderer() {
    if (ignoreSize_) Node::setContentSize(getVirtualRendererSize());
    // Runs even when the content size stays put, because a new picture needs a new scale or
    // position.
    onSizeChanged();
}

SpriteFrame* Widget::findPicture(const std::string& name, TextureResType type) const {
    if (type == TextureResType::PLIST) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return frame;
        log("ui: widget \"%s\": no sprite frame \"%s\" is loaded; it shows no picture", getName().c_str(),
            name.c_str());
        return nullptr;
    }
    if (!FileUtils::getInstance()->isFileExist(name)) {
        log("ui: widget \"%s\": no picture file \"%s\"; it shows no picture", getName().c_str(),
            name.c_str());
        return nullptr;
    }
    // The texture cache logs a file that exists but does not load.
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    return texture ? SpriteFrame::createWithTexture(texture) : nullptr;
}

void Widget::fitPicture(Sprite* sprite, const Size& size) const {
    const Size& picture = sprite->getContentSize();
    // The size checks also keep the division below from dividing by zero for an empty picture.
    if (ignoreSize_ || picture.width <= 0 || picture.height <= 0) {
        sprite->setScale(1, 1);
        return;
    }
    // Each axis is scaled alone, so proportions may change: a 100x100 picture in a 200x50 widget
    // gets scales 2 and 0.5.
    sprite->setScale(size.width / picture.width, size.height / picture.height);
}

}  // namespace engine::ui
