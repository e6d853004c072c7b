/*
 * Plugs the bounceIn curve into ActionEase, which drives the inner action with it.
 */
#include "engine/actions/EaseBounceIn.h"

#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/EaseCurve.h"

namespace engine {

EaseBounceIn* EaseBounceIn::create(ActionInterval* inner) {
    auto* action = new EaseBounceIn();
    if (!action->initWithAction(inner)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseBounceIn::~EaseBounceIn() = default;

// The inner action is cloned too, since it holds its own elapsed time and target and cannot serve
// two easings at once.
EaseBounceIn* EaseBounceIn::clone() const { return create(inner_->clone()); }

ActionEase* EaseBounceIn::reverse() const { return EaseBounceOut::create(inner_->reverse()); }

float EaseBounceIn::ease(float t) const { return ease::bounceIn(t); }

}  // namespace engine
