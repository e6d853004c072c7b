/*
 * Runs an interval action through an exponential curve that keeps early progress small.
 */
#include "engine/actions/EaseExponentialIn.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseExponentialOut.h"

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* inner) {
    auto* action = new EaseExponentialIn();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseExponentialIn::~EaseExponentialIn() = default;

EaseExponentialIn* EaseExponentialIn::clone() const { return create(inner_->clone()); }

// By the header formulas the two curves mirror each other: at t = 0.5 this one gives about 0.031,
// its partner about 0.969.
ActionEase* EaseExponentialIn::reverse() const { return EaseExponentialOut::create(inner_->reverse()); }

float EaseExponentialIn::ease(float t) const { return ease::exponentialIn(t); }

}  // namespace engine
