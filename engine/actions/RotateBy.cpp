/*
 * Turns the target by setting the start angle plus delta times t, with the start read once in
 * startWithTarget(), so rounding errors don't build up from frame to frame.
 */
#include "engine/actions/RotateBy.h"

#include "engine/core/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaDegrees;
    action->autorelease();
    return action;
}

RotateBy::~RotateBy() = default;

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startAngle_ = target->getRotation();
}

// Start 30 and delta 90 give 75 at t = 0.5.
void RotateBy::update(float t) {
    if (target_) target_->setRotation(startAngle_ + delta_ * t);
}

RotateBy* RotateBy::clone() const { return create(duration_, delta_); }

RotateBy* RotateBy::reverse() const { return create(duration_, -delta_); }

}  // namespace engine
