/*
 * Turns a node's visible flag off in one step, leaving its opacity alone.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/core/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

Hide::~Hide() = default;

void Hide::execute() { target_->setVisible(false); }

Hide* Hide::clone() const { return create(); }

// Showing is unconditional, even if the node was hidden beforehand.
ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace engine
