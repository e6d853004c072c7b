/*
 * Runs an interval action through an exponential curve on both halves, with no setting beyond the
 * inner action.
 */
#include "engine/actions/EaseExponentialInOut.h"

#include "engine/actions/EaseCurve.h"

namespace engine {

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* inner) {
    auto* action = new EaseExponentialInOut();
    // When init refuses the inner action, the new object is released here, before autorelease, and
    // the caller gets null.
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseExponentialInOut::~EaseExponentialInOut() = default;

EaseExponentialInOut* EaseExponentialInOut::clone() const { return create(inner_->clone()); }

ActionEase* EaseExponentialInOut::reverse() const { return EaseExponentialInOut::create(inner_->reverse()); }

float EaseExponentialInOut::ease(float t) const { return ease::exponentialInOut(t); }

}  // namespace engine
