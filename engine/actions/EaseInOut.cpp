/*
 * Runs an interval action through a power curve applied to both halves, using the stored rate.
 */
#include "engine/actions/EaseInOut.h"

#include "engine/actions/EaseCurve.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate) {
    auto* action = new EaseInOut();
    if (!action->initWithAction(inner, rate)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseInOut::~EaseInOut() = default;

// Reads the rate at the time of the call, so a value changed by setRate reaches the copy.
EaseInOut* EaseInOut::clone() const { return create(inner_->clone(), rate_); }

ActionEase* EaseInOut::reverse() const { return EaseInOut::create(inner_->reverse(), rate_); }

float EaseInOut::ease(float t) const { return ease::powerInOut(t, rate_); }

}  // namespace engine
