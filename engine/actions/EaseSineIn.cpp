/*
 * Runs an interval action through a quarter-sine curve that starts gently.
 */
#include "engine/actions/EaseSineIn.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseSineOut.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* inner) {
    auto* action = new EaseSineIn();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseSineIn::~EaseSineIn() = default;

EaseSineIn* EaseSineIn::clone() const { return create(inner_->clone()); }

// The result is a sibling class, hence the base return type; swapping the curve keeps the gentle
// part on the same end of the motion.
ActionEase* EaseSineIn::reverse() const { return EaseSineOut::create(inner_->reverse()); }

float EaseSineIn::ease(float t) const { return ease::sineIn(t); }

}  // namespace engine
