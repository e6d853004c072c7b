/*
 * Runs an interval action through an elastic-in curve; copies and reverses go back through a
 * factory, so each gets the period currently set.
 */
#include "engine/actions/EaseElasticIn.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseElasticOut.h"

namespace engine {

EaseElasticIn* EaseElasticIn::create(ActionInterval* inner, float period) {
    auto* action = new EaseElasticIn();
    if (!action->initWithAction(inner, period)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseElasticIn::~EaseElasticIn() = default;

// The inner action is cloned too, because a running action keeps its own target state.
EaseElasticIn* EaseElasticIn::clone() const { return create(inner_->clone(), period_); }

ActionEase* EaseElasticIn::reverse() const { return EaseElasticOut::create(inner_->reverse(), period_); }

float EaseElasticIn::ease(float t) const { return ease::elasticIn(t, period_); }

}  // namespace engine
