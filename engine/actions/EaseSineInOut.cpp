/*
 * Runs an interval action through a half-cosine curve, gentle at both ends.
 */
#include "engine/actions/EaseSineInOut.h"

#include "engine/actions/EaseCurve.h"

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* inner) {
    auto* action = new EaseSineInOut();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseSineInOut::~EaseSineInOut() = default;

EaseSineInOut* EaseSineInOut::clone() const { return create(inner_->clone()); }

// The curve is the same seen from either end, so only the inner action needs reversing.
ActionEase* EaseSineInOut::reverse() const { return EaseSineInOut::create(inner_->reverse()); }

float EaseSineInOut::ease(float t) const { return ease::sineInOut(t); }

}  // namespace engine
