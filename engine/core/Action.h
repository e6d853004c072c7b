// The runtime half of an action: what the ActionManager needs to run one.
// The concrete actions live in engine/actions.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

/// Something that changes a node over time. An action runs on one target at
/// a time; the ActionManager owns it while it runs.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    /// A fresh, autoreleased copy that is not running.
    virtual Action* clone() const = 0;
    /// A fresh, autoreleased action that undoes this one (where that makes sense).
    virtual Action* reverse() const = 0;

    /// Binds to `target` (not owned) and resets the action's own clock.
    virtual void startWithTarget(Node* target);
    /// Unbinds from the target; called when the action finishes or is removed.
    virtual void stop();
    /// True once the action has nothing left to do.
    virtual bool isDone() const;
    /// Advances by `dt` seconds of the target's time.
    virtual void step(float dt) = 0;
    /// Applies progress `t` (0 at the start, 1 at the end; easing may overshoot).
    virtual void update(float t) = 0;

    /// The node this action is running on, or null (not owned).
    Node* getTarget() const { return target_; }
    /// The node the action was started with; stays set after stop (not owned).
    Node* getOriginalTarget() const { return originalTarget_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    virtual const char* className() const { return "Action"; }

protected:
    Action() = default;
    ~Action() override;

    Node* target_ = nullptr;          // not owned
    Node* originalTarget_ = nullptr;  // not owned
    int tag_ = kInvalidTag;
};

}  // namespace engine
