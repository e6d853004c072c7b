// Runs every action of every node, once per frame.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Action;
class Node;

/// Owns the actions while they run (targets are not owned: a node removes its
/// actions when it is cleaned up or destroyed). Changes made while update() is
/// running are safe: removed actions stay alive until the end of the pass,
/// and actions added during the pass start stepping on the next frame. A
/// target is kept alive while its actions are stepped, so an action may
/// remove or release its own node.
class ActionManager : public Ref {
public:
    ActionManager();

    /// Starts `action` on `target` at once; a paused one waits for resumeTarget.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    /// Removes the first running action with `tag` on `target`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    /// The first running action with `tag` on `target`, or null (not owned).
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    /// Steps every running action of every unpaused target by `dt` seconds.
    void update(float dt);

private:
    struct Slot {
        RefPtr<Action> action;
        bool removed = false;
    };
    struct Element {
        Node* target = nullptr;  // not owned
        std::vector<Slot> actions;
        bool paused = false;
        bool dead = false;
        bool hasRemoved = false;
    };

    ~ActionManager() override;

    Element* find(const Node* target) const;
    void removeSlot(Element& element, size_t index);
    void removeElement(Element& element);
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    std::vector<RefPtr<Action>> graveyard_;  // kept for its capacity
    std::vector<std::unique_ptr<Element>> deadElements_;
    bool updating_ = false;
    bool needsCompaction_ = false;
    Action* stepping_ = nullptr;  // the action whose step() is on the stack, not owned
    bool stopStepping_ = false;   // it was removed during its own step
};

}  // namespace engine
