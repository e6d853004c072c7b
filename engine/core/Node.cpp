/*
 * Keeps a tree of reference-counted nodes and gives them placement, inherited colour and opacity,
 * a lifecycle, a drawing order, actions and timers. Geometry and colour setters record a value and
 * raise flags; matrices and displayed colours are worked out when a getter or visit() needs them.
 * A parent holds references to its children, while parent_ is a plain pointer cleared on
 * detaching. Changing the children of a running node drives onEnter and onExit, which recurse over
 * snapshots because callbacks may alter the tree. Actions and timers live in the Director's
 * services under the node's address, so the destructor has to withdraw them.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Assert.h"
#include "engine/core/Action.h"
#include "engine/core/ActionManager.h"
#include "engine/core/Director.h"

namespace engine {

namespace {

// Arrival stamps break z-order ties; one counter for the whole program keeps
// them unique without any per-parent bookkeeping.
uint64_t gNextArrival = 1;

// Treats both values as fractions of 255, so 255 leaves the other one unchanged. The product is an
// int of at most 65025 and the division rounds down: 128 and 128 give 16384 / 255 = 64.
uint8_t mulChannel(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

// Both helpers create the Director when there is none. The destructor asks peekInstance() instead,
// so a node that dies late does not bring a new Director to life.
Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }

// Lets go of nodes first to last. A vector's own destructor leaves the order
// to the C++ library (one goes front to back, another back to front), and the
// destructors of the nodes it holds trace and notify: their order must be
// the same on every build.
void releaseFirstToLast(std::vector<RefPtr<Node>>& nodes) {
    for (RefPtr<Node>& node : nodes) node.reset();
    nodes.clear();
}

}  // namespace

// The caller does not own the result: the pool holds the reference, and Director::mainLoop drains
// that pool at the end of a frame. Retain the node or add it to a parent before then to keep it.
Node* Node::create() {
    auto* node = new Node();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

Node::Node() : orderOfArrival_(gNextArrival++) {}

// Children held by someone else outlive this node, so their parent_ is cleared before the
// references go. Actions and timers are registered under this address and must not be left to run
// on a dead node. The final notice is static and goes out even without a Director.
Node::~Node() {
    for (auto& child : children_) child->parent_ = nullptr;
    releaseFirstToLast(children_);
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
    }
    Director::notifyNodeDestroyed(this);
}

bool Node::init() { return true; }

// --- Geometry ---

void Node::setPosition(const Vec2& position) {
    if (position == position_) return;
    position_ = position;
    markTransformDirty();
}

// The anchor is a fraction of the content size. Its value in units is cached and has to be
// refreshed here and in setContentSize: 200 x 100 with anchor (0.5, 0.5) gives (100, 50).
void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchorPoint_) return;
    anchorPoint_ = anchor;
    anchorPointInPoints_ = {contentSize_.width * anchor.x, contentSize_.height * anchor.y};
    markTransformDirty();
}

// When set, the position of an unrotated, unscaled node places its bottom-left corner instead of
// its anchor point. Rotation and scale still pivot on the anchor.
void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchorPointForPosition_) return;
    ignoreAnchorPointForPosition_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& requested) {
    // Non-finite input is replaced before the comparison, so it reaches neither the cached anchor
    // nor the matrices.
    const Size size(ENGINE_FINITE_OR(requested.width, 0.f), ENGINE_FINITE_OR(requested.height, 0.f));
    if (size == contentSize_) return;
    contentSize_ = size;
    anchorPointInPoints_ = {size.width * anchorPoint_.x, size.height * anchorPoint_.y};
    contentSizeDirtyForDrawing_ = true;
    markTransformDirty();
}

void Node::setScale(float requestedX, float requestedY) {
    const float scaleX = ENGINE_FINITE_OR(requestedX, 1.f), scaleY = ENGINE_FINITE_OR(requestedY, 1.f);
    if (scaleX == scaleX_ && scaleY == scaleY_) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

// One number can stand for both axes just when they agree; after setScale(2, 3) the assertion does
// not hold.
float Node::getScale() const {
    ENGINE_ASSERT(scaleX_ == scaleY_, "getScale on a node whose x and y scales differ");
    return scaleX_;
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) { visible_ = visible; }

// Two flags record the same change for different readers. transformDirty_ is cleared as soon as
// someone asks for the matrix, while transformDirtyForDrawing_ lasts until visit() has passed it
// to draw(). With a single flag, a getter call between frames would hide the move from drawing.
void Node::markTransformDirty() {
    transformDirty_ = true;
    transformDirtyForDrawing_ = true;
    markWorldDirty();
}

void Node::markWorldDirty() {
    // A dirty node always has a dirty subtree (a world transform is only
    // recomputed after its parent's), so the walk stops at the first one.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (auto& child : children_) child->markWorldDirty();
}

// --- Colour ---

uint8_t Node::parentCascadedOpacity() const {
    // 255 is the neutral factor for a root or a parent that does not cascade. The parent's stored
    // value is read as it is, so a stale cascading parent must be resolved first, as
    // resolveDisplayedOpacity() does.
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentCascadedColor() const {
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    invalidateDisplayedOpacity();
}

void Node::invalidateDisplayedOpacity() {
    // A stale node's inheriting subtree is stale already.
    if (displayedOpacityStale_) return;
    displayedOpacityStale_ = true;
    if (cascadeOpacity_)
        for (auto& child : children_) child->invalidateDisplayedOpacity();
}

// Climbs through cascading parents while they are stale, then updates downwards from the highest
// one. Computing this node directly would multiply by a parent value that is out of date.
void Node::resolveDisplayedOpacity() {
    if (!displayedOpacityStale_) return;
    if (parent_ && parent_->cascadeOpacity_ && parent_->displayedOpacityStale_) {
        // The parent's update reaches this node too.
        parent_->resolveDisplayedOpacity();
        return;
    }
    updateDisplayedOpacity(parentCascadedOpacity());
}

// Writes despite being const: the update may also refresh ancestors and siblings on the same
// cascading chain.
uint8_t Node::getDisplayedOpacity() const {
    const_cast<Node*>(this)->resolveDisplayedOpacity();
    return displayedOpacity_;
}

// Stops at children whose input did not change, unless they are stale. Setting opacity from 255 to
// 100 and back before a read leaves the result unchanged, yet the children were marked stale and
// still need this visit to clear the mark.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    const uint8_t before = displayedOpacity_;
    displayedOpacity_ = mulChannel(opacity_, parentOpacity);
    displayedOpacityStale_ = false;
    if (!cascadeOpacity_) return;
    const bool changed = displayedOpacity_ != before;
    for (auto& child : children_)
        if (changed || child->displayedOpacityStale_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    invalidateDisplayedColor();
}

// The colour functions mirror the opacity ones step by step, with their own cascade switch and
// stale flag; a change to the rules of one set belongs in the other too.
void Node::invalidateDisplayedColor() {
    if (displayedColorStale_) return;
    displayedColorStale_ = true;
    if (cascadeColor_)
        for (auto& child : children_) child->invalidateDisplayedColor();
}

void Node::resolveDisplayedColor() {
    if (!displayedColorStale_) return;
    if (parent_ && parent_->cascadeColor_ && parent_->displayedColorStale_) {
        parent_->resolveDisplayedColor();
        return;
    }
    updateDisplayedColor(parentCascadedColor());
}

const Color3B& Node::getDisplayedColor() const {
    const_cast<Node*>(this)->resolveDisplayedColor();
    return displayedColor_;
}

// Channels are multiplied separately: (255, 128, 0) under a parent colour of (128, 128, 128) is
// displayed as (128, 64, 0).
void Node::updateDisplayedColor(const Color3B& parentColor) {
    const Color3B before = displayedColor_;
    displayedColor_ = {mulChannel(color_.r, parentColor.r), mulChannel(color_.g, parentColor.g),
                       mulChannel(color_.b, parentColor.b)};
    displayedColorStale_ = false;
    if (!cascadeColor_) return;
    const bool changed = !(displayedColor_ == before);
    for (auto& child : children_)
        if (changed || child->displayedColorStale_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == cascadeOpacity_) return;
    // Must come before the switch flips, so that the children are handed a current value. With
    // this node displayed at 128, a child of opacity 200 shows 200 * 128 / 255 = 100 while
    // cascading and 200 once it is turned off.
    resolveDisplayedOpacity();
    cascadeOpacity_ = enabled;
    uint8_t handed = enabled ? displayedOpacity_ : 255;
    for (auto& child : children_) child->updateDisplayedOpacity(handed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == cascadeColor_) return;
    resolveDisplayedColor();
    cascadeColor_ = enabled;
    Color3B handed = enabled ? displayedColor_ : Color3B::WHITE;
    for (auto& child : children_) child->updateDisplayedColor(handed);
}

// --- Hierarchy ---

void Node::addChild(Node* child) {
    // Keeps the z-order the child already has. The null test just lets a null child reach the
    // check in addChildHelper().
    addChildHelper(child, child ? child->localZOrder_ : 0, kInvalidTag, nullptr, false);
}

void Node::addChild(Node* child, int localZOrder) {
    addChildHelper(child, localZOrder, kInvalidTag, nullptr, false);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // This overload alone writes the tag; the others pass kInvalidTag with setTag false, which
    // leaves the child's own tag in place.
    addChildHelper(child, localZOrder, tag, nullptr, true);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    addChildHelper(child, localZOrder, kInvalidTag, &name, false);
}

void Node::addChildHelper(Node* child, int localZOrder, int tag, const std::string* name, bool setTag) {
    if (!ENGINE_CHECK(child != nullptr, "addChild with a null child")) return;
    if (!ENGINE_CHECK(child->parent_ == nullptr, "addChild of a node that already has a parent")) return;
    if (!ENGINE_CHECK(child != this, "addChild of a node to itself")) return;
    // The child has no parent at this point, so the one ancestor it could be is the root of this
    // tree. Such a link would make the upward and downward walks endless.
    for (const Node* up = parent_; up; up = up->parent_) {
        if (!ENGINE_CHECK(up != child, "addChild of an ancestor (would make a cycle)")) return;
    }

    children_.emplace_back(child);
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = gNextArrival++;
    if (setTag) child->tag_ = tag;
    if (name) child->name_ = *name;
    childrenSorted_ = false;
    // The child may have cached a world matrix and colours from an earlier place in a tree. They
    // are refreshed before onEnter(), so its callbacks see values that fit the new parent.
    child->markWorldDirty();
    child->updateDisplayedOpacity(cascadeOpacity_ ? getDisplayedOpacity() : 255);
    child->updateDisplayedColor(cascadeColor_ ? getDisplayedColor() : Color3B::WHITE);

    // Comes last because onEnter() may run code that inspects or changes the tree; by now the
    // child is fully linked. Under a parent that is not running, the child enters later, with the
    // parent.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const RefPtr<Node>& c) { return c == child; });
    if (it == children_.end()) return;
    detachChild(child, static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup) {
    // Keep the child alive through onExit and cleanup: they may drop other references.
    RefPtr<Node> keep(child);
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit/cleanup may have changed the children (a callback removing siblings).
    if (index >= children_.size() || children_[index] != child) {
        auto it = std::find_if(children_.begin(), children_.end(),
                               [child](const RefPtr<Node>& c) { return c == child; });
        // A callback has already detached the child, so there is nothing left to undo.
        if (it == children_.end()) return;
        index = static_cast<size_t>(it - children_.begin());
    }
    // parent_ stays set until here, so onExit() and cleanup() can still reach the parent. From now
    // on the child is a root: neutral colour factors and a world matrix without this node.
    child->parent_ = nullptr;
    child->markWorldDirty();
    child->updateDisplayedOpacity(255);
    child->updateDisplayedColor(Color3B::WHITE);
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (!ENGINE_CHECK(tag != kInvalidTag, "removeChildByTag with the invalid tag")) return;
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

// The list is moved out first, so callbacks cannot disturb the loop: a removeChild() on this node
// no longer finds the leaving children, and a child added meanwhile lands in the new list and
// stays.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<RefPtr<Node>> leaving;
    leaving.swap(children_);
    for (auto& child : leaving) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->markWorldDirty();
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
    }
    releaseFirstToLast(leaving);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    if (!ENGINE_CHECK(tag != kInvalidTag, "getChildByTag with the invalid tag")) return nullptr;
    for (const auto& child : children_)
        if (child->tag_ == tag) return child.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

Scene* Node::getScene() const { return parent_ ? parent_->getScene() : nullptr; }

void Node::setLocalZOrder(int localZOrder) {
    // Goes through reorderChild() even when the value is unchanged, which gives a new arrival
    // stamp. With siblings A and B both at 0, setting A to 0 again puts A after B.
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!ENGINE_CHECK(child && child->parent_ == this, "reorderChild of a node that is not a child")) return;
    child->localZOrder_ = localZOrder;
    // Re-ordering counts as arriving now: among equal z the node goes last.
    child->orderOfArrival_ = gNextArrival++;
    childrenSorted_ = false;
}

// Sorting waits until it is needed, here on each visit(). Until then children_ may hold a
// different order, which decides the first match in getChildByTag() and getChildByName().
void Node::sortAllChildren() {
    if (childrenSorted_) return;
    // (z, arrival) is unique, so an unstable sort gives the stable order
    // without the scratch buffer a stable sort would allocate.
    std::sort(children_.begin(), children_.end(), [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

// The copy holds references, so a child removed by a callback stays alive while the loop goes on;
// callers test parent_ to skip it.
std::vector<RefPtr<Node>> Node::childrenSnapshot() const { return children_; }

// --- Lifecycle ---

void Node::onEnter() {
    // Set before the hooks and children run, so that a child added meanwhile is entered at once by
    // addChildHelper(). The running_ test in the loop then keeps it from entering twice.
    running_ = true;
    // Resumes without conditions, so a pause() made before entering does not last.
    resume();
    Director::getInstance()->notifyNodeEntered(this);
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

// With running_ already false when the hooks run, a child added then is not entered, and new
// actions and timers start paused. The node's existing ones are paused, not removed; that is left
// to cleanup().
void Node::onExit() {
    pause();
    running_ = false;
    Director::getInstance()->notifyNodeExited(this);
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && child->running_) child->onExit();
}

// Drops actions and timers throughout the subtree but detaches no child and leaves running_ alone.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->notifyNodeCleanedUp(this);
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this) child->cleanup();
}

// --- Transforms ---

const Mat4& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return nodeToParent_;
    // parent <- translate(position) * rotate * scale * translate(-anchor)
    float x = position_.x, y = position_.y;
    // Adding the anchor here cancels the later shift by -anchor. With position (10, 20) and anchor
    // (50, 25) in units, unrotated and unscaled, the corner lands at (10, 20) instead of (-40,
    // -5).
    if (ignoreAnchorPointForPosition_) {
        x += anchorPointInPoints_.x;
        y += anchorPointInPoints_.y;
    }
    // Clockwise on screen is a negative mathematical angle.
    float radians = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float c = std::cos(radians), s = std::sin(radians);
    float ax = anchorPointInPoints_.x, ay = anchorPointInPoints_.y;
    Mat4 m;
    m.m[0] = c * scaleX_;
    m.m[1] = s * scaleX_;
    m.m[4] = -s * scaleY_;
    m.m[5] = c * scaleY_;
    // The translation is solved so that the anchor maps exactly to (x, y) whatever the rotation
    // and scale; this makes it the pivot.
    m.m[12] = x - (m.m[0] * ax + m.m[4] * ay);
    m.m[13] = y - (m.m[1] * ax + m.m[5] * ay);
    nodeToParent_ = m;
    transformDirty_ = false;
    return nodeToParent_;
}

Mat4 Node::getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }

// Asking the parent first clears the flags from the root down, so a clean node never sits below a
// dirty one. markWorldDirty() relies on this when it stops early. The result refers to a cache
// that a later call may overwrite.
const Mat4& Node::getNodeToWorldTransform() const {
    if (!worldDirty_ && !transformDirty_) return nodeToWorld_;
    nodeToWorld_ = parent_ ? parent_->getNodeToWorldTransform() * getNodeToParentTransform()
                           : getNodeToParentTransform();
    worldDirty_ = false;
    return nodeToWorld_;
}

// The inverse is computed on each call, so take the matrix once when converting many points.
Mat4 Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().transformPoint(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().transformPoint(nodePoint);
}

// Measures from the anchor instead of the corner: with the anchor at (50, 25) in units, node point
// (60, 30) becomes (10, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - anchorPointInPoints_;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorPointInPoints_);
}

// The box is in the parent's space and covers this node's content size, not its children. All four
// corners count because rotation or a negative scale can make any of them the extreme: 100 x 50
// turned by 90 degrees gives 50 x 100.
Rect Node::getBoundingBox() const {
    const Mat4& m = getNodeToParentTransform();
    Vec2 corners[4] = {m.transformPoint({0, 0}), m.transformPoint({contentSize_.width, 0}),
                       m.transformPoint({0, contentSize_.height}),
                       m.transformPoint({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Drawing ---

void Node::draw(Renderer& /*renderer*/, const Mat4& /*transform*/, uint32_t /*flags*/) {}

void Node::visit(Renderer& renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // Returns before the drawing flags are cleared, so changes made while hidden are still
    // reported on the first visible visit.
    if (!visible_) return;
    // Top-down, so the first stale node brings its whole subtree up to date.
    resolveDisplayedOpacity();
    resolveDisplayedColor();
    uint32_t flags = parentFlags;
    if (transformDirtyForDrawing_) flags |= kFlagTransformDirty;
    if (contentSizeDirtyForDrawing_) flags |= kFlagContentSizeDirty;
    transformDirtyForDrawing_ = false;
    contentSizeDirtyForDrawing_ = false;
    // Only this node's own change is handed down as a transform change; a
    // child's content size is its own business.
    uint32_t childFlags = parentFlags | (flags & kFlagTransformDirty);

    // Built from the matrix handed in, not from the cached world transform, so the caller decides
    // the space that drawing happens in.
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // The split below needs ascending z: the first loop stops at the first child with z of 0 or
    // more. Children at -1, 0 and 2 are drawn as -1, this node, 0, 2.
    sortAllChildren();
    size_t i = 0;
    // Index loops: a draw may not add children, but a visit override might.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, transform, childFlags);
    draw(renderer, transform, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, transform, childFlags);
}

// --- Actions ---

Action* Node::runAction(Action* action) {
    if (!ENGINE_CHECK(action != nullptr, "runAction with a null action")) return nullptr;
    // Off stage the action is added paused, and the resume() in onEnter() starts it.
    actionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action) actionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (!ENGINE_CHECK(tag != Action::kInvalidTag, "stopActionByTag with the invalid tag")) return;
    actionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    if (!ENGINE_CHECK(tag != Action::kInvalidTag, "stopAllActionsByTag with the invalid tag")) return;
    actionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    if (!ENGINE_CHECK(tag != Action::kInvalidTag, "getActionByTag with the invalid tag")) return nullptr;
    return actionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return actionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Timers ---

void Node::schedule(SchedulerCallback callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!ENGINE_CHECK(callback != nullptr, "schedule with an empty callback")) return;
    if (!ENGINE_CHECK(!key.empty(), "schedule with an empty key")) return;
    // The key and this node together identify the timer. Like an action, it is paused until the
    // node enters.
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(SchedulerCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0, key);
}

void Node::schedule(SchedulerCallback callback, const std::string& key) {
    schedule(std::move(callback), 0, Scheduler::kRepeatForever, 0, key);
}

void Node::scheduleOnce(SchedulerCallback callback, float delay, const std::string& key) {
    // A repeat count of 0 means no further calls after the first, which comes after the delay.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda holds a bare pointer to the node, so the node is not kept alive by it; the
    // destructor's unscheduleAllForTarget() ends its use.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, !running_);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::update(float /*dt*/) {}

// Affects this node's own timers and actions. Neither the children nor running_ change, so the
// node stays on stage and is still drawn.
void Node::pause() {
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
}

}  // namespace engine
