#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    // Unbind what is still running so no action keeps a pointer to a target.
    for (auto& element : elements_)
        for (auto& slot : element->actions)
            if (!slot.removed && slot.action) slot.action->stop();
}

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!ENGINE_CHECK(action != nullptr, "addAction with a null action")) return;
    if (!ENGINE_CHECK(target != nullptr, "addAction without a target")) return;
    if (!ENGINE_CHECK(action->getTarget() == nullptr, "addAction of an action that is already running"))
        return;

    Element* element = find(target);
    if (!element) {
        auto created = std::make_unique<Element>();
        created->target = target;
        created->paused = paused;
        element = created.get();
        elements_.push_back(std::move(created));
        index_.emplace(target, element);
    }
    element->actions.push_back({RefPtr<Action>(action), false});
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Element& element, size_t index) {
    Slot& slot = element.actions[index];
    if (slot.removed) return;
    slot.removed = true;
    if (slot.action.get() == stepping_) {
        // It is inside its own step(): it is stopped when the step returns.
        stopStepping_ = true;
    } else {
        slot.action->stop();
    }
    if (updating_) {
        element.hasRemoved = true;
        needsCompaction_ = true;
        return;
    }
    // Taken out before it dies, so a destructor that calls back finds the lists consistent.
    RefPtr<Action> dying = std::move(slot.action);
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    if (element.actions.empty()) removeElement(element);
}

void ActionManager::removeElement(Element& element) {
    // The shell stays in elements_ (skipped, dropped at the next compaction),
    // so removing many targets costs no search through the list.
    index_.erase(element.target);
    element.dead = true;
    needsCompaction_ = true;
    if (updating_) return;
    // Released now, after the lists are consistent: a destructor may call back.
    std::vector<Slot> dying;
    dying.swap(element.actions);
}

void ActionManager::removeAllActions() {
    while (!index_.empty()) removeAllActionsFromTarget(index_.begin()->second->target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& slot : element->actions) {
        if (slot.removed) continue;
        slot.removed = true;
        if (slot.action.get() == stepping_) {
            stopStepping_ = true;
        } else {
            slot.action->stop();
        }
    }
    element->hasRemoved = true;
    removeElement(*element);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getTarget();
    Element* element = target ? find(target) : nullptr;
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i].action == action) {
            removeSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        const Slot& slot = element->actions[i];
        if (!slot.removed && slot.action->getTag() == tag) {
            removeSlot(*element, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Outside a pass removeSlot erases (and may drop the element), so look again each time.
    for (;;) {
        element = find(target);
        if (!element) return;
        size_t i = 0;
        while (i < element->actions.size() &&
               (element->actions[i].removed || element->actions[i].action->getTag() != tag))
            ++i;
        if (i == element->actions.size()) return;
        removeSlot(*element, i);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (const auto& slot : element->actions)
        if (!slot.removed && slot.action->getTag() == tag) return slot.action.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](const Slot& s) { return !s.removed; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t count = 0;
    for (const auto& [target, element] : index_) count += getNumberOfRunningActionsInTarget(target);
    return count;
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Counts are taken up front: actions added during the pass start next frame.
    size_t elementCount = elements_.size();
    for (size_t i = 0; i < elementCount; ++i) {
        Element& element = *elements_[i];
        if (element.dead || element.paused) continue;
        // The target may be removed and released by its own action (RemoveSelf, a
        // CallFunc); it stays alive until its actions are through.
        RefPtr<Node> keep(element.target);
        size_t actionCount = element.actions.size();
        for (size_t j = 0; j < actionCount; ++j) {
            if (element.dead || element.paused) break;
            if (element.actions[j].removed) continue;
            Action* action = element.actions[j].action.get();
            stepping_ = action;
            stopStepping_ = false;
            action->step(dt);
            stepping_ = nullptr;
            if (stopStepping_) {
                action->stop();
                continue;
            }
            // The slot may have moved (actions added during the step), not its index.
            if (!element.actions[j].removed && action->isDone()) {
                action->stop();
                element.actions[j].removed = true;
                element.hasRemoved = true;
                needsCompaction_ = true;
            }
        }
    }
    updating_ = false;
    if (needsCompaction_) compact();
}

void ActionManager::compact() {
    // Removed actions leave the lists before any of them is released: a
    // release may destroy an action whose captures destroy nodes, which
    // call back here. Those calls only mark (updating_) and the loop runs again.
    std::vector<RefPtr<Action>>& graveyard = graveyard_;
    while (needsCompaction_) {
        needsCompaction_ = false;
        for (auto& element : elements_) {
            if (!element->hasRemoved) continue;
            element->hasRemoved = false;
            for (auto& slot : element->actions)
                if (slot.removed) graveyard.push_back(std::move(slot.action));
            std::erase_if(element->actions, [](const Slot& s) { return s.removed; });
            if (element->actions.empty() && !element->dead) {
                index_.erase(element->target);
                element->dead = true;
            }
        }
        for (auto& element : elements_)
            if (element->dead) deadElements_.push_back(std::move(element));
        std::erase_if(elements_, [](const std::unique_ptr<Element>& e) { return !e; });

        updating_ = true;
        graveyard.clear();
        deadElements_.clear();
        updating_ = false;
    }
}

}  // namespace engine
