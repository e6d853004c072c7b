/*
 * Runs an interval action through an exponential curve that covers most of the way early.
 */
#include "engine/actions/EaseExponentialOut.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseExponentialIn.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* inner) {
    auto* action = new EaseExponentialOut();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseExponentialOut::~EaseExponentialOut() = default;

EaseExponentialOut* EaseExponentialOut::clone() const { return create(inner_->clone()); }

ActionEase* EaseExponentialOut::reverse() const { return EaseExponentialIn::create(inner_->reverse()); }

// By the header formula, t = 0.1 already gives 1 - 2^-1 = 0.5, so half the change happens in the
// first tenth.
float EaseExponentialOut::ease(float t) const { return ease::exponentialOut(t); }

}  // namespace engine
