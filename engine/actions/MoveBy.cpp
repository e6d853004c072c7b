/*
 * Moves a node by an offset while letting other movers act on it too. startWithTarget records the
 * position, and each update compares against the last one it wrote.
 */
#include "engine/actions/MoveBy.h"

#include "engine/core/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration, delta);
    action->autorelease();
    return action;
}

MoveBy::~MoveBy() = default;

void MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the node since our last update is kept.
    Vec2 current = target_->getPosition();
    // With delta 100, t = 0.5 writes 50. If something else then moves the node to 60, the start
    // becomes 10 and t = 0.6 writes 70.
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + delta_ * t;
    target_->setPosition(next);
    previousPosition_ = next;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }

MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

}  // namespace engine
