/*
 * Plugs the backOut curve into ActionEase, which drives the inner action with it.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/EaseBackIn.h"
#include "engine/actions/EaseCurve.h"

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* inner) {
    auto* action = new EaseBackOut();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseBackOut::~EaseBackOut() = default;

EaseBackOut* EaseBackOut::clone() const { return create(inner_->clone()); }

// Backwards in time the overshoot comes first, which is backIn: backOut(0.5) is about 1.088,
// backIn(0.5) about -0.088.
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(inner_->reverse()); }

float EaseBackOut::ease(float t) const { return ease::backOut(t); }

}  // namespace engine
