/*
 * Plugs the bounceInOut curve into ActionEase, which drives the inner action with it.
 */
#include "engine/actions/EaseBounceInOut.h"

#include "engine/actions/EaseCurve.h"

namespace engine {

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* inner) {
    auto* action = new EaseBounceInOut();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseBounceInOut::~EaseBounceInOut() = default;

EaseBounceInOut* EaseBounceInOut::clone() const { return create(inner_->clone()); }

// Both halves mirror each other around (0.5, 0.5), so the same curve over the reversed inner
// action plays the motion backwards.
ActionEase* EaseBounceInOut::reverse() const { return EaseBounceInOut::create(inner_->reverse()); }

float EaseBounceInOut::ease(float t) const { return ease::bounceInOut(t); }

}  // namespace engine
