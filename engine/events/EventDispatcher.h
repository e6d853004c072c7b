// Routes touches, keys and accelerometer samples to listeners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/core/DirectorHooks.h"
#include "engine/events/Acceleration.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventTouch.h"

namespace engine {

class EventListener;
class EventListenerTouchOneByOne;
class Node;
class Touch;

/// The one dispatcher (a singleton hooked into the Director).
///
/// Order: listeners with a negative fixed priority (lowest first), then
/// scene-graph listeners from the front-most node to the back-most in drawing
/// order (several on one node: the last added first), then positive fixed
/// priorities (lowest first; ties keep the order of registration).
///
/// Scene-graph listeners follow their node: paused while it is off stage,
/// removed when it is cleaned up or destroyed. A touch only begins on
/// listeners whose node and ancestors are visible; a claimed touch keeps
/// going to its claimer until it ends, so a gesture always finishes.
///
/// Input: the platform or a script queues input in design units (origin at
/// the bottom left, as Director::convertToGL gives from window pixels); the
/// Director's first step of each frame delivers the queue. The dispatch*
/// calls deliver at once (tests). Listeners may add or remove listeners,
/// nodes and scenes from inside a callback: a removed listener is not called
/// again, and one added during a dispatch hears the next event.
class EventDispatcher : public DirectorHooks {
public:
    using KeyCode = EventKeyboard::KeyCode;

    static EventDispatcher* getInstance();
    /// Unhooks from the Director and drops every listener and touch.
    static void destroyInstance();

    /// Attaches `listener` to `node` (not owned). A listener registers once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers `listener` with `priority` (not 0, which is the scene graph's).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Removes the listeners attached to `node` (and its subtree when `recursive`).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    /// While disabled nothing is delivered and queued input is dropped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Registered listeners (including disabled and paused ones).
    size_t getListenerCount() const;

    /// Input for the next frame; `id` tells fingers apart.
    void queueTouchBegan(int id, Vec2 designPoint);
    void queueTouchMoved(int id, Vec2 designPoint);
    void queueTouchEnded(int id, Vec2 designPoint);
    void queueTouchCancelled(int id, Vec2 designPoint);
    void queueKey(KeyCode key, bool pressed);
    /// Dropped unless the accelerometer is on when the sample is delivered.
    /// Listeners hear at most one queued sample per Device accelerometer
    /// interval of the Director's clock, after the frame's other input:
    /// samples coming faster are merged, the latest winning, and the one held
    /// back goes out in the first frame it is due, even if no other follows.
    void queueAcceleration(const Acceleration& sample);

    /// The same, delivered at once.
    void dispatchTouchBegan(int id, Vec2 designPoint);
    void dispatchTouchMoved(int id, Vec2 designPoint);
    void dispatchTouchEnded(int id, Vec2 designPoint);
    void dispatchTouchCancelled(int id, Vec2 designPoint);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchAcceleration(const Acceleration& sample);

    /// Touches down right now (not owned).
    size_t getActiveTouchCount() const { return touches_.size(); }

    // DirectorHooks
    void dispatchQueuedInput() override;
    void nodeEntered(Node* node) override;
    void nodeExited(Node* node) override;
    void nodeCleanedUp(Node* node) override;
    void nodeDestroyed(Node* node) override;

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    EventDispatcher();
    ~EventDispatcher() override;

    struct QueuedInput {
        enum class Kind { Touch, Key, Acceleration } kind;
        EventTouch::EventCode touchCode = EventTouch::EventCode::BEGAN;
        int id = 0;
        Vec2 point;
        KeyCode key = KeyCode::KEY_NONE;
        bool pressed = false;
        Acceleration sample;
    };
    struct ActiveTouch {
        int id;
        RefPtr<Touch> touch;
    };

    bool registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    void removeForNode(Node* node);
    void setOffStageForNode(Node* node, bool offStage);

    /// Fills `out` with the listeners of `type` in dispatch order.
    void collect(std::vector<EventListener*>& out, int type, bool touchVisibleOnly);
    void collectSceneGraph(Node* node, std::vector<EventListener*>& out, int type, bool touchVisibleOnly);
    std::vector<EventListener*>& scratch();
    void beginDispatch() { ++dispatching_; }
    void endDispatch();

    /// Delivers the held accelerometer sample if its interval has come.
    void offerQueuedAcceleration();

    void dispatchTouch(EventTouch::EventCode code, int id, Vec2 point);
    void beginTouch(Touch* touch);
    void continueTouch(EventTouch::EventCode code, Touch* touch);
    Touch* findTouch(int id) const;
    void forgetTouch(Touch* touch);

    std::vector<RefPtr<EventListener>> listeners_;  // every registered listener, owned
    std::vector<EventListener*> fixed_;             // sorted by (priority, order); not owned
    std::unordered_map<Node*, std::vector<EventListener*>> byNode_;
    std::vector<RefPtr<EventListener>> removedWhileDispatching_;  // kept alive until the dispatch ends
    std::deque<std::vector<EventListener*>> scratch_;             // one list per nesting depth, reused
    std::vector<ActiveTouch> touches_;
    std::vector<QueuedInput> queue_;
    std::vector<QueuedInput> delivering_;
    // The latest queued accelerometer sample not yet delivered, and the
    // virtual time of the slot the last delivered one went out in.
    Acceleration heldSample_;
    bool sampleHeld_ = false;
    bool sampleDelivered_ = false;
    double sampleSlot_ = 0;
    uint64_t nextOrder_ = 0;
    int dispatching_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
