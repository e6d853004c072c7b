/*
 * Plugs the backIn curve into ActionEase, whose update() passes the eased progress to the inner
 * action.
 */
#include "engine/actions/EaseBackIn.h"

#include "engine/actions/EaseBackOut.h"
#include "engine/actions/EaseCurve.h"

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* inner) {
    auto* action = new EaseBackIn();
    if (!action->initWithAction(inner)) {
        // A failed init never reaches autorelease(), so the reference from new is dropped here.
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseBackIn::~EaseBackIn() = default;

EaseBackIn* EaseBackIn::clone() const { return create(inner_->clone()); }

ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(inner_->reverse()); }

float EaseBackIn::ease(float t) const { return ease::backIn(t); }

}  // namespace engine
