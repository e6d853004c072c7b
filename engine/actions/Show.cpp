/*
 * Turns the target's visibility on in a single step.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/core/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

Show::~Show() = default;

void Show::execute() { target_->setVisible(true); }

Show* Show::clone() const { return create(); }

// The result is a Hide, so the return type is the shared ActionInstant.
ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace engine
