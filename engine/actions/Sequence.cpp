#include "engine/actions/Sequence.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    double time = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        Child child;
        child.action = action;
        child.start = time;
        time += std::max(0.0f, action->getDuration());
        child.end = time;
        sequence->children_.push_back(std::move(child));
    }
    sequence->initWithDuration(static_cast<float>(time));
    sequence->autorelease();
    return sequence;
}

Sequence::~Sequence() = default;

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& child : children_) child.state = State::kIdle;
    current_ = 0;
}

void Sequence::stop() {
    for (Child& child : children_) {
        if (child.state == State::kRunning) child.action->stop();
        child.state = State::kIdle;
    }
    ActionInterval::stop();
}

void Sequence::finishChild(Child& child) {
    if (child.state == State::kDone) return;
    if (child.state == State::kIdle) {
        child.action->startWithTarget(target_);
        child.state = State::kRunning;
    }
    child.action->update(1);
    // update() may have stopped us (a CallFunc removing the node with cleanup).
    if (child.state == State::kRunning) child.action->stop();
    child.state = State::kDone;
}

void Sequence::rewindChild(Child& child) {
    if (child.state != State::kRunning) return;
    child.action->update(0);
    if (child.state == State::kRunning) child.action->stop();
    child.state = State::kIdle;
}

void Sequence::update(float t) {
    if (!target_) return;
    const size_t count = children_.size();
    const double time = static_cast<double>(t) * duration_;

    // The current child is the first one whose end is still ahead; instants
    // (end == start) are passed, and so run, once the time reaches them.
    // Children before current_ are finished; the search starts there and only
    // walks back when easing sends the time backwards.
    size_t next = count;
    if (t != 1) {
        next = std::min(current_, count);
        while (next > 0 && time + kTimeEpsilon < children_[next - 1].end) --next;
        while (next < count && time + kTimeEpsilon >= children_[next].end) ++next;
    }
    if (t > 1) {
        // Easing overshoots the end: the last timed child takes the overshoot,
        // and the instants after it wait for the real end (t == 1).
        size_t lastTimed = count;
        for (size_t i = count; i-- > 0;) {
            if (children_[i].end > children_[i].start) {
                lastTimed = i;
                break;
            }
        }
        next = std::min(next, lastTimed);
    }

    if (next < current_) {
        // Easing sent the time back: rewind what lies ahead of it.
        for (size_t i = std::min(current_, count - 1) + 1; i-- > next + 1;) rewindChild(children_[i]);
    }
    for (size_t i = std::min(current_, next); i < next && i < count; ++i) {
        finishChild(children_[i]);
        if (!target_) return;
    }
    current_ = next;
    if (next >= count) return;

    Child& child = children_[next];
    if (child.end <= child.start) return;  // an instant ahead of a negative time
    if (child.state != State::kRunning) {
        child.action->startWithTarget(target_);
        child.state = State::kRunning;
    }
    child.action->update(static_cast<float>((time - child.start) / (child.end - child.start)));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(children_.size());
    for (const Child& child : children_) copies.push_back(child.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(children_.size());
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        reversed.push_back(it->action->reverse());
    return create(reversed);
}

}  // namespace engine
