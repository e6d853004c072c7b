/*
 * Picks the shorter turn to an absolute angle when the action starts, then interpolates from the
 * stored start by that signed delta.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->endAngle_ = degrees;
    action->autorelease();
    return action;
}

RotateTo::~RotateTo() = default;

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Start from the same angle modulo a turn, and go the short way (at most 180°).
    startAngle_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = endAngle_ - startAngle_;
    // Brings the delta within one turn, so that one correction below is enough even for an end
    // angle such as 1000.
    delta_ = std::fmod(delta_, 360.0f);
    // From 350 to 10 the delta -340 becomes 20, so the node ends at 370, the same direction as 10.
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(startAngle_ + delta_ * t);
}

RotateTo* RotateTo::clone() const { return create(duration_, endAngle_); }

RotateTo* RotateTo::reverse() const {
    ENGINE_ASSERT(false, "RotateTo has no reverse");
    return clone();
}

}  // namespace engine
