/*
 * Runs an interval action through a root curve, so progress is quick at first.
 */
#include "engine/actions/EaseOut.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseIn.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* inner, float rate) {
    auto* action = new EaseOut();
    if (!action->initWithAction(inner, rate)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseOut::~EaseOut() = default;

EaseOut* EaseOut::clone() const { return create(inner_->clone(), rate_); }

ActionEase* EaseOut::reverse() const { return EaseIn::create(inner_->reverse(), rate_); }

// By the header formula, rate 2 turns t = 0.5 into about 0.71; the rate divides, so it must not be
// zero.
float EaseOut::ease(float t) const { return ease::powerOut(t, rate_); }

}  // namespace engine
