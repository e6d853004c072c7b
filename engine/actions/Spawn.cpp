/*
 * Plays several actions in parallel by giving each child its own progress, worked out from the
 * shared time. The children start together, are updated in list order and stay started until
 * stop() ends them together. The finished flag makes a child's final update(1) happen once, unless
 * easing moves the time back before its end.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    // An empty list, or one of nulls only, gives a duration of 0.
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        spawn->children_.push_back({RefPtr<FiniteTimeAction>(action), false});
        duration = std::max(duration, action->getDuration());
    }
    spawn->initWithDuration(duration);
    spawn->autorelease();
    return spawn;
}

Spawn::~Spawn() = default;

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : children_) {
        child.finished = false;
        child.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& child : children_) child.action->stop();
    ActionInterval::stop();
}

// Children of 1 s and 2 s at t = 0.75: time is 1.5, so the first gets update(1) and the second
// 0.75.
void Spawn::update(float t) {
    const double time = static_cast<double>(t) * duration_;
    for (Child& child : children_) {
        if (!target_) return;  // stopped from inside a child
        double d = child.action->getDuration();
        // Past the end (easing overshoot) only the longest children follow; t == 1 ends all.
        bool ended = d <= 0 || t == 1 || (t > 1 ? d < duration_ : time + kTimeEpsilon >= d);
        // Zero-length children count as ended at any time, so their flag stays set and they run
        // once per start.
        if (ended) {
            if (child.finished) continue;
            child.finished = true;
            child.action->update(1);
        } else {
            // Back before its end (easing): it runs again from there.
            child.finished = false;
            child.action->update(static_cast<float>(time / d));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(children_.size());
    for (const Child& child : children_) copies.push_back(child.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(children_.size());
    for (const Child& child : children_) reversed.push_back(child.action->reverse());
    return create(reversed);
}

}  // namespace engine
