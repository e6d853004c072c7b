/*
 * Plugs the bounceOut curve into ActionEase, which drives the inner action with it.
 */
#include "engine/actions/EaseBounceOut.h"

#include "engine/actions/EaseBounceIn.h"
#include "engine/actions/EaseCurve.h"

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* inner) {
    auto* action = new EaseBounceOut();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseBounceOut::~EaseBounceOut() = default;

EaseBounceOut* EaseBounceOut::clone() const { return create(inner_->clone()); }

// Both the curve and the inner action must flip: bounceIn(t) is 1 - bounceOut(1 - t), which
// retraces the motion from its end.
ActionEase* EaseBounceOut::reverse() const { return EaseBounceIn::create(inner_->reverse()); }

float EaseBounceOut::ease(float t) const { return ease::bounceOut(t); }

}  // namespace engine
