/*
 * Plugs the backInOut curve into ActionEase, which drives the inner action with it.
 */
#include "engine/actions/EaseBackInOut.h"

#include "engine/actions/EaseCurve.h"

namespace engine {

EaseBackInOut* EaseBackInOut::create(ActionInterval* inner) {
    auto* action = new EaseBackInOut();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseBackInOut::~EaseBackInOut() = default;

EaseBackInOut* EaseBackInOut::clone() const { return create(inner_->clone()); }

// The curve is its own mirror, f(t) = 1 - f(1 - t), so only the inner action needs reversing.
ActionEase* EaseBackInOut::reverse() const { return EaseBackInOut::create(inner_->reverse()); }

float EaseBackInOut::ease(float t) const { return ease::backInOut(t); }

}  // namespace engine
