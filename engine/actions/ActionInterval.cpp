#include "engine/actions/ActionInterval.h"

#include <algorithm>

#include "engine/base/Assert.h"

namespace engine {

ActionInterval::~ActionInterval() = default;

void ActionInterval::initWithDuration(float seconds) {
    // An infinite or NaN duration would never end, or end at once by accident.
    duration_ = std::max(0.0f, ENGINE_FINITE_OR(seconds, 0.0f));
}

bool ActionInterval::isDone() const { return !firstStep_ && elapsed_ + kTimeEpsilon >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
}

void ActionInterval::step(float dt) {
    firstStep_ = false;
    elapsed_ += dt;
    if (duration_ <= 0 || elapsed_ + kTimeEpsilon >= duration_) {
        update(1);
        return;
    }
    update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
}

}  // namespace engine
