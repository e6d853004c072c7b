// The base of every UI widget: touch handling, enabled and bright states,
// and sizing by picture or by a size of its own.
#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/core/Node.h"
#include "engine/formats/TextureResType.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class SpriteFrame;
class Touch;
}  // namespace engine

namespace engine::ui {

/// A node that takes touches through one listener of its own (scene-graph
/// priority, so the front-most widget hears first; it swallows by default).
///
/// A touch begins on a widget only when the widget is touch-enabled and
/// enabled, it and all its ancestors are visible, no widget ancestor is
/// disabled, and the point lies in its rectangle and in that of every
/// clipping ancestor. Once begun the touch stays with the widget until it
/// lifts: MOVED for each move (the widget is highlighted while the finger is
/// over it), then ENDED when lifted over it or CANCELED when lifted outside
/// or taken away. Hiding or disabling the widget during a touch does not
/// cut it short.
///
/// Colour and opacity cascade to children. The content size is the
/// picture's size while the widget ignores its own size (the default for
/// pictures and text); after ignoreContentAdaptWithSize(false) it is the
/// size given with setContentSize and pictures stretch to it.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TextureResType = ui::TextureResType;
    /// `sender` is the widget (not owned).
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    /// A plain widget (a container without a picture), autoreleased.
    static Widget* create();
    bool init() override;
    const char* className() const override { return "Widget"; }

    /// Whether touches may begin on this widget (off for a plain widget).
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    /// A disabled widget takes no touches and looks dimmed (bright off);
    /// enabling it makes it bright again.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    /// Bright off shows the disabled look; touches are not affected.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    /// Shows the pressed look (set while a finger is held on the widget).
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    /// Whether a touch this widget took is kept from widgets behind it.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    /// Replaces the touch callback (one per widget); empty removes it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    /// Called after ENDED, with the widget as sender.
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    /// World positions (design units) of the current or last touch.
    Vec2 getTouchBeganPosition() const { return touchBeganPosition_; }
    Vec2 getTouchMovePosition() const { return touchMovePosition_; }
    Vec2 getTouchEndPosition() const { return touchEndPosition_; }

    /// True when `worldPoint` lies in the widget's rectangle (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// True when every clipping ancestor contains `worldPoint`.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    /// Layouts that clip their children say so; others do not.
    virtual bool isClippingEnabled() const { return false; }

    /// True: the content size follows the picture. False: it is the custom size.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    /// Sets the custom size; it becomes the content size unless the widget
    /// follows its picture.
    void setContentSize(const Size& size) override;
    const Size& getCustomSize() const { return customSize_; }
    /// The natural size of what the widget shows (zero for a plain widget).
    virtual Size getVirtualRendererSize() const { return Size::ZERO; }

    void onEnter() override;
    void onExit() override;

    // The listener's entry points; public so a caller can route a touch by hand.
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

protected:
    Widget();
    ~Widget() override;

    /// The look changed (bright, highlighted); pictures update here.
    virtual void onPressStateChanged() {}
    /// The content size changed; pictures and titles re-place here.
    virtual void onSizeChanged() {}
    /// Re-reads the natural size after the picture changed.
    void updateContentSizeFromRenderer();
    /// A picture by name: a frame of the sprite-frame cache (PLIST) or an
    /// image file (LOCAL). Null, logged with this widget's name, when there
    /// is no such picture. The frame is owned by the cache or autoreleased.
    SpriteFrame* findPicture(const std::string& name, TextureResType type) const;
    /// Scales `sprite` so its picture fills `size`, or to 1 when following
    /// the picture.
    void fitPicture(Sprite* sprite, const Size& size) const;

    /// Z-order of the pictures a widget draws itself, below any child the
    /// game adds (the game puts backgrounds at small negative orders).
    static constexpr int kRendererZOrder = -(1 << 30);

private:
    bool canTakeTouches() const;
    void emit(TouchEventType type);

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;
    Size customSize_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool ignoreSize_ = true;
};

}  // namespace engine::ui
