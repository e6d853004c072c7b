#include "engine/actions/ActionInstant.h"

namespace engine {

ActionInstant::~ActionInstant() = default;

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    executed_ = false;
}

void ActionInstant::step(float /*dt*/) { update(1); }

void ActionInstant::update(float /*t*/) {
    if (executed_ || !target_) return;
    // Set first: execute() may stop this action or restart the sequence it is in.
    executed_ = true;
    execute();
}

}  // namespace engine
