/*
 * Delivers touches, keys and accelerometer samples to registered listeners, either at once or from
 * a queue that dispatchQueuedInput drains. listeners_ holds the references, while fixed_ and
 * byNode_ hold raw pointers that give the calling order, so registering and unregistering must
 * keep all three in step. A dispatch collects the active listeners into a scratch list, then
 * checks each again just before its call, because a callback may remove or pause others. Listeners
 * removed meanwhile are parked until the outermost dispatch ends. After a touch has begun, only
 * the listeners that claimed it hear the rest of it.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/events/Device.h"
#include "engine/events/EventAcceleration.h"
#include "engine/events/EventListener.h"
#include "engine/events/EventListenerAcceleration.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"

namespace engine {

namespace {

EventDispatcher* gInstance = nullptr;

template <class F>
void eachNode(Node* node, bool recursive, const F& f) {
    f(node);
    if (!recursive) return;
    for (const auto& child : node->getChildren()) eachNode(child.get(), true, f);
}

}  // namespace

EventDispatcher* EventDispatcher::getInstance() {
    if (!gInstance) {
        gInstance = new EventDispatcher();
        Director::addHooks(gInstance);
    }
    return gInstance;
}

void EventDispatcher::destroyInstance() {
    if (!gInstance) return;
    // A running dispatch goes on using the instance's lists after a callback returns, so
    // destruction from inside one is refused and the instance stays.
    if (!ENGINE_CHECK(gInstance->dispatching_ == 0, "the event dispatcher destroyed from inside a dispatch"))
        return;
    Director::removeHooks(gInstance);
    delete gInstance;
    gInstance = nullptr;
}

EventDispatcher::EventDispatcher() = default;

// Goes through unregister instead of just dropping the references, so a listener still held
// elsewhere ends up with its registration state and node pointer cleared.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// All checks come before the first change, so a refused listener is left as it was, and the
// callers return before putting it into byNode_ or fixed_.
bool EventDispatcher::registerListener(EventListener* listener) {
    if (!ENGINE_CHECK(listener != nullptr, "null listener")) return false;
    if (!ENGINE_CHECK(!listener->registered_, "listener is already registered")) return false;
    if (!ENGINE_CHECK(listener->checkAvailable(), "listener lacks the callbacks it needs")) return false;
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!ENGINE_CHECK(node != nullptr, "scene-graph listener without a node")) return;
    if (!registerListener(listener)) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener may be added before its node is on stage; nodeEntered clears the mark later and
    // nodeExited sets it again.
    listener->offStage_ = !node->isRunning();
    byNode_[node].push_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!ENGINE_CHECK(priority != 0, "fixed priority 0 is reserved for scene-graph listeners")) return;
    if (!registerListener(listener)) return;
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->offStage_ = false;
    // After every listener of the same priority: ties keep registration order.
    auto at = std::upper_bound(fixed_.begin(), fixed_.end(), priority,
                               [](int p, const EventListener* l) { return p < l->getFixedPriority(); });
    // With priorities -1, 2 and 5 present, another 2 goes in just before the 5.
    fixed_.insert(at, listener);
}

void EventDispatcher::unregister(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    // Cleared first, so a repeated or nested call for this listener returns at the check above.
    // beginTouch also reads it to notice a listener that removed itself during its own callback.
    listener->registered_ = false;
    if (Node* node = listener->node_) {
        auto it = byNode_.find(node);
        if (it != byNode_.end()) {
            std::erase(it->second, listener);
            // Empty entries must not stay: collect skips the walk through the scene when byNode_
            // is empty.
            if (it->second.empty()) byNode_.erase(it);
        }
    } else {
        std::erase(fixed_, listener);
    }
    listener->node_ = nullptr;
    // Claims are raw Touch pointers, and forgetTouch only reaches listeners still in listeners_.
    // Left in place, they would outlive their touches and could match a later Touch at the same
    // address.
    if (listener->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();

    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    // Moved out before the erase, so the listener can only die once the lists are consistent
    // again.
    RefPtr<EventListener> held = std::move(*it);
    listeners_.erase(it);
    // A listener removed from inside a dispatch may be the one being called.
    if (dispatching_ > 0) removedWhileDispatching_.push_back(std::move(held));
}

void EventDispatcher::removeEventListener(EventListener* listener) { unregister(listener); }

void EventDispatcher::removeForNode(Node* node) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    // Held while going through them: dropping one may destroy what it captured,
    // and that may unregister (and release) the others.
    std::vector<RefPtr<EventListener>> listeners(it->second.begin(), it->second.end());
    // unregister erases from the vector in byNode_, and the whole entry once it is empty, so
    // walking that vector directly would leave invalid iterators. A listener already unregistered
    // by an earlier release is skipped by its first check.
    for (const auto& l : listeners) unregister(l.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    eachNode(node, recursive, [this](Node* n) { removeForNode(n); });
}

void EventDispatcher::removeAllEventListeners() {
    // A copy that holds them, as in removeForNode.
    std::vector<RefPtr<EventListener>> all = listeners_;
    for (const auto& l : all) unregister(l.get());
}

// Marks the listeners attached at this moment; those added to the nodes later and those with a
// fixed priority are not touched.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    eachNode(node, recursive, [this](Node* n) {
        auto it = byNode_.find(n);
        if (it != byNode_.end())
            for (EventListener* l : it->second) l->paused_ = true;
    });
}

// The pause is a flag and not a count, so one resume undoes any number of pauses.
void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    eachNode(node, recursive, [this](Node* n) {
        auto it = byNode_.find(n);
        if (it != byNode_.end())
            for (EventListener* l : it->second) l->paused_ = false;
    });
}

size_t EventDispatcher::getListenerCount() const { return listeners_.size(); }

// Kept apart from paused_, so a node that leaves the stage and comes back does not lose a pause
// set on its listeners.
void EventDispatcher::setOffStageForNode(Node* node, bool offStage) {
    auto it = byNode_.find(node);
    if (it == byNode_.end()) return;
    for (EventListener* l : it->second) l->offStage_ = offStage;
}

void EventDispatcher::nodeEntered(Node* node) { setOffStageForNode(node, false); }

void EventDispatcher::nodeExited(Node* node) { setOffStageForNode(node, true); }

void EventDispatcher::nodeCleanedUp(Node* node) { removeForNode(node); }

// byNode_ is keyed by address: an entry left behind would hand listeners a dead node, or attach
// them to a new node allocated in the same place.
void EventDispatcher::nodeDestroyed(Node* node) { removeForNode(node); }

// --- Ordering -------------------------------------------------------------

std::vector<EventListener*>& EventDispatcher::scratch() {
    // Each nesting level has its own list: a dispatch started from a listener of the first runs at
    // depth 2 and fills scratch_[1], leaving scratch_[0], which is still being walked, alone. The
    // depth must be at least 1, so beginDispatch has to come first.
    auto depth = static_cast<size_t>(dispatching_);
    while (scratch_.size() < depth) scratch_.emplace_back();
    return scratch_[depth - 1];
}

void EventDispatcher::endDispatch() {
    // Inner levels release nothing, since the outer loops still hold raw pointers to the parked
    // listeners.
    if (--dispatching_ > 0) return;
    // Releasing may destroy listeners and what they hold; do it outside the list.
    std::vector<RefPtr<EventListener>> released;
    // Swapped into a local, so destructors that remove further listeners or start another dispatch
    // find the member list empty and not in the middle of being cleared.
    released.swap(removedWhileDispatching_);
}

void EventDispatcher::collect(std::vector<EventListener*>& out, int type, bool touchVisibleOnly) {
    out.clear();
    auto wanted = static_cast<EventListener::Type>(type);
    // The iterator carries over to the last loop, which splits fixed_ around the scene graph: with
    // fixed priorities -5, -1 and 3 the order is -5, -1, the scene's listeners, 3.
    auto it = fixed_.begin();
    for (; it != fixed_.end() && (*it)->fixedPriority_ < 0; ++it)
        if ((*it)->type_ == wanted && (*it)->isActive()) out.push_back(*it);
    if (!byNode_.empty()) {
        Director* director = Director::peekInstance();
        Scene* scene = director ? director->getRunningScene() : nullptr;
        // Without a running scene the scene-graph listeners are left out, but the fixed ones still
        // get the event.
        if (scene) {
            size_t first = out.size();
            collectSceneGraph(scene, out, type, touchVisibleOnly);
            // Collected back to front (drawing order); the front-most goes first.
            std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
        }
    }
    for (; it != fixed_.end(); ++it)
        if ((*it)->type_ == wanted && (*it)->isActive()) out.push_back(*it);
}

void EventDispatcher::collectSceneGraph(Node* node, std::vector<EventListener*>& out, int type,
                                        bool touchVisibleOnly) {
    // Hides the whole subtree, not just this node.
    if (touchVisibleOnly && !node->isVisible()) return;
    // The loops below rely on children with a negative z-order coming first. With children at -1,
    // 0 and 2 the order is -1, this node, 0, 2, which collect reverses to 2, 0, this node, -1.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectSceneGraph(children[i].get(), out, type, touchVisibleOnly);
    auto own = byNode_.find(node);
    if (own != byNode_.end()) {
        auto wanted = static_cast<EventListener::Type>(type);
        // Gathered in registration order, so after the reversal in collect the listener added last
        // to a node is called first.
        for (EventListener* l : own->second)
            if (l->type_ == wanted && l->isActive()) out.push_back(l);
    }
    for (; i < children.size(); ++i) collectSceneGraph(children[i].get(), out, type, touchVisibleOnly);
}

// --- Touches --------------------------------------------------------------

Touch* EventDispatcher::findTouch(int id) const {
    for (const auto& t : touches_)
        if (t.id == id) return t.touch.get();
    return nullptr;
}

void EventDispatcher::forgetTouch(Touch* touch) {
    // The claims go before the touch leaves touches_, whose reference may be the last one; callers
    // hold their own while this runs.
    for (const auto& l : listeners_)
        if (l->type_ == EventListener::Type::TouchOneByOne)
            std::erase(static_cast<EventListenerTouchOneByOne*>(l.get())->claimedTouches_, touch);
    std::erase_if(touches_, [&](const ActiveTouch& t) { return t.touch.get() == touch; });
}

void EventDispatcher::beginTouch(Touch* touch) {
    beginDispatch();
    auto& list = scratch();
    collect(list, static_cast<int>(EventListener::Type::TouchOneByOne), true);
    EventTouch event(EventTouch::EventCode::BEGAN, touch);
    for (EventListener* l : list) {
        if (!l->isActive()) continue;  // removed or paused by an earlier listener
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        event.setCurrentTarget(t->node_);
        bool claimed = t->onTouchBegan(touch, &event);
        // A listener that unregistered itself inside the callback has had its claims cleared
        // already and must not get a new one.
        if (claimed && t->registered_) t->claimedTouches_.push_back(touch);
        // Swallowing needs a claim: a listener that declines the touch lets it through. Claims
        // made earlier in this walk stay valid when it stops here.
        if ((claimed && t->swallowTouches_) || event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::continueTouch(EventTouch::EventCode code, Touch* touch) {
    beginDispatch();
    auto& list = scratch();
    // Invisible nodes are included, so a listener whose node was hidden after the touch began
    // still hears how it goes on and ends.
    collect(list, static_cast<int>(EventListener::Type::TouchOneByOne), false);
    EventTouch event(code, touch);
    for (EventListener* l : list) {
        if (!l->isActive()) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        const auto& claimed = t->claimedTouches_;
        if (std::find(claimed.begin(), claimed.end(), touch) == claimed.end()) continue;
        event.setCurrentTarget(t->node_);
        const auto& callback = code == EventTouch::EventCode::MOVED   ? t->onTouchMoved
                               : code == EventTouch::EventCode::ENDED ? t->onTouchEnded
                                                                      : t->onTouchCancelled;
        if (callback) callback(touch, &event);
        // Reached by claimers only, and also when the callback is empty: a swallowing claimer ends
        // the walk either way.
        if (t->swallowTouches_ || event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::dispatchTouch(EventTouch::EventCode code, int id, Vec2 point) {
    if (!enabled_) return;
    if (code == EventTouch::EventCode::BEGAN) {
        // A finger that goes down again without having been lifted: the
        // platform lost the end, so the old touch is cancelled first.
        if (Touch* stale = findTouch(id)) {
            RefPtr<Touch> keep(stale);
            continueTouch(EventTouch::EventCode::CANCELLED, stale);
            forgetTouch(stale);
        }
        RefPtr<Touch> touch(Touch::create(id, point));
        // Stored before any listener runs, so a nested dispatch for the same id finds it. It stays
        // listed even if nobody claims it; later moves then reach no one.
        touches_.push_back({id, touch});
        beginTouch(touch.get());
        return;
    }
    Touch* found = findTouch(id);
    if (!found) return;  // never began, or began while the dispatcher was off
    // Keeps the touch alive through the callbacks, since a nested dispatch for the same id may
    // drop it from touches_.
    RefPtr<Touch> touch(found);
    touch->moveTo(point);
    continueTouch(code, touch.get());
    if (code != EventTouch::EventCode::MOVED) forgetTouch(touch.get());
}

void EventDispatcher::dispatchTouchBegan(int id, Vec2 p) {
    dispatchTouch(EventTouch::EventCode::BEGAN, id, p);
}
void EventDispatcher::dispatchTouchMoved(int id, Vec2 p) {
    dispatchTouch(EventTouch::EventCode::MOVED, id, p);
}
void EventDispatcher::dispatchTouchEnded(int id, Vec2 p) {
    dispatchTouch(EventTouch::EventCode::ENDED, id, p);
}
void EventDispatcher::dispatchTouchCancelled(int id, Vec2 p) {
    dispatchTouch(EventTouch::EventCode::CANCELLED, id, p);
}

// --- Keys and the accelerometer -------------------------------------------

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    beginDispatch();
    auto& list = scratch();
    // Visibility is ignored for keys, and there is no claiming: each active listener is called in
    // turn until one stops the event.
    collect(list, static_cast<int>(EventListener::Type::Keyboard), false);
    EventKeyboard event(key, pressed);
    for (EventListener* l : list) {
        if (!l->isActive()) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(k->getSceneGraphNode());
        const auto& callback = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (callback) callback(key, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

void EventDispatcher::dispatchAcceleration(const Acceleration& sample) {
    // Repeats the test in offerQueuedAcceleration, because this method can also be called
    // directly.
    if (!enabled_ || !Device::isAccelerometerEnabled()) return;
    beginDispatch();
    auto& list = scratch();
    collect(list, static_cast<int>(EventListener::Type::Acceleration), false);
    EventAcceleration event(sample);
    for (EventListener* l : list) {
        if (!l->isActive()) continue;
        auto* a = static_cast<EventListenerAcceleration*>(l);
        event.setCurrentTarget(a->getSceneGraphNode());
        // The callback gets a pointer it can write through; a fresh copy keeps its changes from
        // the next listener.
        Acceleration copy = sample;
        a->onAccelerationEvent(&copy, &event);
        if (event.isStopped()) break;
    }
    endDispatch();
}

// --- The queue --------------------------------------------------------------

void EventDispatcher::queueTouchBegan(int id, Vec2 p) {
    queue_.push_back({QueuedInput::Kind::Touch, EventTouch::EventCode::BEGAN, id, p});
}
void EventDispatcher::queueTouchMoved(int id, Vec2 p) {
    queue_.push_back({QueuedInput::Kind::Touch, EventTouch::EventCode::MOVED, id, p});
}
void EventDispatcher::queueTouchEnded(int id, Vec2 p) {
    queue_.push_back({QueuedInput::Kind::Touch, EventTouch::EventCode::ENDED, id, p});
}
void EventDispatcher::queueTouchCancelled(int id, Vec2 p) {
    queue_.push_back({QueuedInput::Kind::Touch, EventTouch::EventCode::CANCELLED, id, p});
}

void EventDispatcher::queueKey(KeyCode key, bool pressed) {
    QueuedInput in{QueuedInput::Kind::Key};
    in.key = key;
    in.pressed = pressed;
    queue_.push_back(in);
}

void EventDispatcher::queueAcceleration(const Acceleration& sample) {
    QueuedInput in{QueuedInput::Kind::Acceleration};
    in.sample = sample;
    queue_.push_back(in);
}

void EventDispatcher::offerQueuedAcceleration() {
    if (!enabled_ || !Device::isAccelerometerEnabled()) {
        // Dropped, so that switching the accelerometer back on does not deliver a reading from
        // before.
        sampleHeld_ = false;
        return;
    }
    Director* director = Director::peekInstance();
    const double now = director ? director->getTotalTime() : 0;
    const double interval = Device::getAccelerometerInterval();
    // A sample up to a quarter frame early still counts as on time, so frame
    // times that jitter around the sampling period pass every sample. The
    // slots stay on a fixed grid, so early deliveries do not add up to more
    // than one an interval.
    const double frame = director ? director->getAnimationInterval() : interval;
    const double slack = std::min(interval, frame) / 4;
    // The first sample, or the clock was started again (a new Director).
    const bool fresh = !sampleDelivered_ || now < sampleSlot_ - interval;
    // The sample stays held: a newer one may overwrite it, and the next dispatchQueuedInput offers
    // it again even with an empty queue.
    if (!fresh && now < sampleSlot_ + interval - slack) return;
    // Later than the slack (samples paused, or a long frame): a new grid from now.
    sampleSlot_ = fresh || now > sampleSlot_ + interval + slack ? now : sampleSlot_ + interval;
    sampleDelivered_ = true;
    // Cleared before the listeners run, so a nested pass does not deliver the same sample twice.
    sampleHeld_ = false;
    dispatchAcceleration(heldSample_);
}

void EventDispatcher::dispatchQueuedInput() {
    if (queue_.empty()) {
        if (sampleHeld_) offerQueuedAcceleration();
        return;
    }
    // Input queued by a listener during this pass waits for the next frame.
    delivering_.swap(queue_);
    for (const QueuedInput& in : delivering_) {
        switch (in.kind) {
            case QueuedInput::Kind::Touch:
                dispatchTouch(in.touchCode, in.id, in.point);
                break;
            case QueuedInput::Kind::Key:
                dispatchKey(in.key, in.pressed);
                break;
            case QueuedInput::Kind::Acceleration:
                // Samples are merged, not delivered in place: of three in one pass only the last
                // is kept, and it is offered after the pass's touches and keys.
                heldSample_ = in.sample;
                sampleHeld_ = true;
                break;
        }
    }
    // The next swap hands this container to queue_, so anything left in it would be delivered
    // again.
    delivering_.clear();
    if (sampleHeld_) offerQueuedAcceleration();
}

}  // namespace engine
