/*
 * Runs an interval action through a quarter-sine curve that ends gently.
 */
#include "engine/actions/EaseSineOut.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseSineIn.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* inner) {
    auto* action = new EaseSineOut();
    // The result must be checked: a refused inner action makes create return null, and clone and
    // reverse pass that null on.
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseSineOut::~EaseSineOut() = default;

EaseSineOut* EaseSineOut::clone() const { return create(inner_->clone()); }

ActionEase* EaseSineOut::reverse() const { return EaseSineIn::create(inner_->reverse()); }

float EaseSineOut::ease(float t) const { return ease::sineOut(t); }

}  // namespace engine
