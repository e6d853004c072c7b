/*
 * Moves both scale axes linearly from the values read at start to fixed end values.
 * startWithTarget() must run before update(), as it fills the starts and deltas. ScaleBy builds on
 * this by giving the end values another meaning and replacing the deltas, so changes to these
 * fields reach it too.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY);
    action->autorelease();
    return action;
}

ScaleTo::~ScaleTo() = default;

void ScaleTo::initWithDuration(float duration, float scaleX, float scaleY) {
    ActionInterval::initWithDuration(duration);
    endScaleX_ = scaleX;
    endScaleY_ = scaleY;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX_ = target->getScaleX();
    startScaleY_ = target->getScaleY();
    deltaX_ = endScaleX_ - startScaleX_;
    deltaY_ = endScaleY_ - startScaleY_;
}

// Progress isn't clamped: from 1 to 3, an easing overshoot of t = 1.25 gives 3.5.
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startScaleX_ + deltaX_ * t, startScaleY_ + deltaY_ * t);
}

ScaleTo* ScaleTo::clone() const { return create(duration_, endScaleX_, endScaleY_); }

ScaleTo* ScaleTo::reverse() const {
    ENGINE_ASSERT(false, "ScaleTo has no reverse");
    return clone();
}

}  // namespace engine
