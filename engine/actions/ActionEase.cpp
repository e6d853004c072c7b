#include "engine/actions/ActionEase.h"

#include "engine/base/Assert.h"

namespace engine {

ActionEase::~ActionEase() = default;

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!ENGINE_CHECK(inner != nullptr, "easing of a null action")) return false;
    initWithDuration(inner->getDuration());
    inner_ = inner;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are exact whatever rounding the curve does, so the last frame
    // lands on the target value and sequences inside see their end.
    if (t <= 0) {
        inner_->update(0);
    } else if (t >= 1) {
        inner_->update(1);
    } else {
        inner_->update(ease(t));
    }
}

}  // namespace engine
