/*
 * Runs an interval action through an elastic-out curve, passing its stored period to the shared
 * curve function on each call.
 */
#include "engine/actions/EaseElasticOut.h"

#include "engine/actions/EaseCurve.h"
#include "engine/actions/EaseElasticIn.h"

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* inner, float period) {
    auto* action = new EaseElasticOut();
    if (!action->initWithAction(inner, period)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseElasticOut::~EaseElasticOut() = default;

EaseElasticOut* EaseElasticOut::clone() const { return create(inner_->clone(), period_); }

// Returns the base type because the result is an EaseElasticIn, a sibling class; the current
// period carries over.
ActionEase* EaseElasticOut::reverse() const { return EaseElasticIn::create(inner_->reverse(), period_); }

float EaseElasticOut::ease(float t) const { return ease::elasticOut(t, period_); }

}  // namespace engine
