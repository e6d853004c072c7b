/*
 * Runs an interval action through a power curve whose exponent is the stored rate.
 */
#include "engine/actions/EaseIn.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseOut.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* inner, float rate) {
    auto* action = new EaseIn();
    if (!action->initWithAction(inner, rate)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseIn::~EaseIn() = default;

EaseIn* EaseIn::clone() const { return create(inner_->clone(), rate_); }

ActionEase* EaseIn::reverse() const { return EaseOut::create(inner_->reverse(), rate_); }

// By the header formula, rate 2 turns t = 0.5 into 0.25; rate 1 leaves t unchanged.
float EaseIn::ease(float t) const { return ease::powerIn(t, rate_); }

}  // namespace engine
