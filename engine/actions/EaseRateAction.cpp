/*
 * Adds a stored rate to the common easing setup.
 */
#include "engine/actions/EaseRateAction.h"

namespace engine {

EaseRateAction::~EaseRateAction() = default;

bool EaseRateAction::initWithAction(ActionInterval* inner, float rate) {
    // On failure the rate keeps its earlier value.
    if (!ActionEase::initWithAction(inner)) return false;
    rate_ = rate;
    return true;
}

}  // namespace engine
