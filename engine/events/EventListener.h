// Base of the listeners the EventDispatcher calls.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// A listener is registered once with the EventDispatcher, either attached
/// to a node (scene-graph priority) or with a fixed priority. The dispatcher
/// retains it while registered. A listener is called only while it is
/// enabled, not paused, and (when attached to a node) its node is on stage.
class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, Acceleration };

    Type getType() const { return type_; }
    /// True when the callbacks a dispatcher needs are set.
    virtual bool checkAvailable() const = 0;

    /// A disabled listener stays registered but is skipped.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Paused by pauseEventListenersForTarget; independent of the node being on stage.
    bool isPaused() const { return paused_; }
    bool isRegistered() const { return registered_; }
    /// The node of a scene-graph listener, else null (not owned).
    Node* getSceneGraphNode() const { return node_; }
    /// 0 for a scene-graph listener.
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}
    ~EventListener() override;

private:
    friend class EventDispatcher;

    bool isActive() const { return registered_ && enabled_ && !paused_ && !offStage_; }

    Type type_;
    bool enabled_ = true;
    bool paused_ = false;
    bool offStage_ = false;  // the node is not in the running scene
    bool registered_ = false;
    Node* node_ = nullptr;  // not owned; the dispatcher drops the listener when the node goes
    int fixedPriority_ = 0;
    uint64_t order_ = 0;  // registration order, breaks ties among fixed priorities
};

}  // namespace engine
