// The scene-graph node: a transform, a colour, children, actions and timers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Mat4.h"
#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/core/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Scene;

/// A node in the scene graph. A parent owns its children; the parent pointer
/// is a back-pointer (not owned). Positions are in the parent's space, in
/// design units; rotation is in degrees, positive turning clockwise on screen.
///
/// Lifecycle: a node is "running" while it is in the tree of the running
/// scene. Actions and timers of a node that is not running wait: they start
/// counting when it enters (onEnter resumes them, onExit pauses them).
/// cleanup() stops them for good (and, through the Director's hooks, removes
/// the node's event listeners), recursively.
class Node : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// Bits handed down by visit(): this node's transform changed since it was last drawn.
    static constexpr uint32_t kFlagTransformDirty = 1u << 0;
    /// The content size changed since the node was last drawn.
    static constexpr uint32_t kFlagContentSizeDirty = 1u << 1;

    /// A new, autoreleased, empty node (null if init fails).
    static Node* create();

    Node();

    /// Second construction step; subclasses call the base and return false on failure.
    virtual bool init();
    /// The engine class name, for dumps ("Node", "Scene", "Sprite" ...).
    virtual const char* className() const { return "Node"; }
    /// State of its own a node shows at the end of its dump line, as
    /// " key=value" fields; "" for most nodes.
    virtual std::string dumpFields() const { return {}; }

    // --- Geometry (design units, parent space) ---

    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    /// Normalised point (0..1 of the content size) that sits at the position
    /// and about which the node scales and turns.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    /// The anchor in the node's own units (anchor × content size).
    const Vec2& getAnchorPointInPoints() const { return anchorPointInPoints_; }
    /// When set, the position places the node's bottom-left corner instead of
    /// the anchor (scenes and layers); scaling and rotation still use the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    /// The x scale (asserts when x and y differ).
    float getScale() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    /// Degrees, positive = clockwise on screen.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    /// Mirrors the node's picture; plain nodes have none, sprites override.
    virtual void setFlippedX(bool flipped) { (void)flipped; }
    virtual void setFlippedY(bool flipped) { (void)flipped; }
    virtual bool isFlippedX() const { return false; }
    virtual bool isFlippedY() const { return false; }

    // --- Colour ---

    // Displayed values are brought up to date lazily: a change marks the
    // subtree that inherits it (stopping where it is marked already), and the
    // values are recomputed once, top-down, by the next visit or getter. So a
    // chain of bones that all change each frame costs its length, not its
    // length squared.

    /// Own opacity, 0 (transparent) to 255 (opaque); the same value again does nothing.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    /// Own opacity times the parent's displayed opacity when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    /// Own colour; the same value again does nothing.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    /// Own colour times the parent's displayed colour when the parent cascades.
    const Color3B& getDisplayedColor() const;
    /// When on, children's displayed opacity includes this node's (off for plain nodes).
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    /// Recomputes the displayed opacity from the parent's and passes it on to
    /// the children whose value changes or is stale; subclasses override to
    /// refresh what they draw (and call the base).
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- Identity ---

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    /// Free data for the game (not owned).
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    /// A Ref the node keeps alive as long as it holds it.
    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

    // --- Hierarchy ---

    /// Adds `child` (retained) at z-order 0 / `localZOrder`, optionally setting its tag or
    /// name. A child that already has a parent is refused.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);

    /// Removes `child`; with cleanup its actions, timers and listeners stop for good.
    /// The child is released (destroyed if nobody else holds it).
    virtual void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with `tag`; nothing if there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    /// Removes this node from its parent (if any). Safe from the node's own callbacks.
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }

    /// The first child with `tag` / `name`, or null (not owned).
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    /// Children in drawing order once sorted (sortAllChildren / visit); the vector owns them.
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    /// Back-pointer (not owned); null for a root.
    Node* getParent() const { return parent_; }
    /// The scene this node is in, or null (not owned).
    virtual Scene* getScene() const;

    /// Children with lower z are drawn first; equal z keeps the order they were added
    /// (or last re-ordered) in.
    virtual void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }
    void reorderChild(Node* child, int localZOrder);
    /// Sorts children by (z-order, arrival) if anything changed since the last sort.
    void sortAllChildren();
    /// Increases each time the node is added or re-ordered; breaks z-order ties.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

    // --- Lifecycle ---

    bool isRunning() const { return running_; }
    /// Goes on stage: resumes actions and timers, then enters the children.
    virtual void onEnter();
    /// Called after onEnter once the node's scene is fully on stage.
    virtual void onEnterTransitionDidFinish();
    /// Leaves the stage: pauses actions and timers, then exits the children.
    virtual void onExit();
    /// Stops actions, timers and listeners of this node and its subtree for good.
    virtual void cleanup();

    // --- Transforms ---

    /// Node space to parent space.
    const Mat4& getNodeToParentTransform() const;
    Mat4 getParentToNodeTransform() const;
    /// Node space to world (scene) space, in design units.
    const Mat4& getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// Like convertToNodeSpace, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    /// The axis-aligned box of the content in the parent's space.
    virtual Rect getBoundingBox() const;

    // --- Drawing ---

    /// Draws this node alone; `transform` is node space to world (design units); the renderer projects. Plain
    /// nodes draw nothing.
    virtual void draw(Renderer& renderer, const Mat4& transform, uint32_t flags);
    /// Draws the subtree: children with negative z, this node, then the rest.
    /// Invisible nodes and their subtrees are skipped.
    virtual void visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags);

    // --- Actions ---

    /// Starts `action` on this node (it waits while the node is off stage); returns it.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    /// The first running action with `tag`, or null (not owned).
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Timers (seconds) ---

    /// Calls `callback` every `interval` seconds, `repeat` + 1 times (or
    /// Scheduler::kRepeatForever), the first after `delay` when it is > 0.
    void schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    /// Every `interval` seconds, forever.
    void schedule(SchedulerCallback callback, float interval, const std::string& key);
    /// Every frame.
    void schedule(SchedulerCallback callback, const std::string& key);
    /// Once, after `delay` seconds (the next frame when 0).
    void scheduleOnce(SchedulerCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    /// Removes every timer and the per-frame update.
    void unscheduleAllCallbacks();
    /// Calls update(dt) every frame (priority 0 / `priority`, lower runs first).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    /// The per-frame update; does nothing unless overridden.
    virtual void update(float dt);

    /// Pauses this node's actions and timers (not its children's).
    void pause();
    void resume();

protected:
    ~Node() override;

    /// Where every addChild overload ends up; subclasses may override to watch children.
    /// The tag (when `setTag`) and the name (when not null) are only given to an accepted child.
    virtual void addChildHelper(Node* child, int localZOrder, int tag, const std::string* name, bool setTag);
    /// Marks the local and world transforms dirty (and the subtree's world transforms).
    void markTransformDirty();
    /// True when the transform changed since the last visit; visit clears it.
    bool isTransformDirtyForDrawing() const { return transformDirtyForDrawing_; }

    Vec2 position_;
    Vec2 anchorPoint_;
    Vec2 anchorPointInPoints_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    bool ignoreAnchorPointForPosition_ = false;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

private:
    void detachChild(Node* child, size_t index, bool cleanup);
    void markWorldDirty();
    uint8_t parentCascadedOpacity() const;
    Color3B parentCascadedColor() const;
    void invalidateDisplayedOpacity();
    void invalidateDisplayedColor();
    /// Recomputes a stale displayed value, the parent's first.
    void resolveDisplayedOpacity();
    void resolveDisplayedColor();
    std::vector<RefPtr<Node>> childrenSnapshot() const;

    int tag_ = kInvalidTag;
    std::string name_;
    void* userData_ = nullptr;  // not owned
    RefPtr<Ref> userObject_;

    Node* parent_ = nullptr;  // not owned
    std::vector<RefPtr<Node>> children_;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    bool childrenSorted_ = true;
    bool running_ = false;

    mutable Mat4 nodeToParent_;
    mutable Mat4 nodeToWorld_;
    mutable bool transformDirty_ = true;
    mutable bool worldDirty_ = true;
    bool transformDirtyForDrawing_ = true;
    bool contentSizeDirtyForDrawing_ = true;
    // The displayed value is stale; when set, so it is in every child that inherits it.
    bool displayedOpacityStale_ = false;
    bool displayedColorStale_ = false;
};

}  // namespace engine
