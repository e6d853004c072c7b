/*
 * Runs an interval action through a curve that is elastic at both ends, with the period shaping
 * the wobble.
 */
#include "engine/actions/EaseElasticInOut.h"

#include "engine/actions/EaseCurve.h"

namespace engine {

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* inner, float period) {
    auto* action = new EaseElasticInOut();
    if (!action->initWithAction(inner, period)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

EaseElasticInOut::~EaseElasticInOut() = default;

EaseElasticInOut* EaseElasticInOut::clone() const { return create(inner_->clone(), period_); }

// The wobble sits at both ends, so the reverse keeps this class and period and only the inner
// action is reversed.
ActionEase* EaseElasticInOut::reverse() const { return EaseElasticInOut::create(inner_->reverse(), period_); }

float EaseElasticInOut::ease(float t) const { return ease::elasticInOut(t, period_); }

}  // namespace engine
