/*
 * Adds a period to ActionEase, stored only after the base accepts the inner action.
 */
#include "engine/actions/EaseElastic.h"

namespace engine {

EaseElastic::~EaseElastic() = default;

bool EaseElastic::initWithAction(ActionInterval* inner, float period) {
    if (!ActionEase::initWithAction(inner)) return false;
    period_ = period;
    return true;
}

}  // namespace engine
