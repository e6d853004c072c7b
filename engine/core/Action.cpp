/*
 * Default behaviour for actions: bind to a target, unbind again, and count as done at once.
 */
#include "engine/core/Action.h"

namespace engine {

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

}  // namespace engine
