/*
 * Sets a node's Y flip to a stored flag in one step.
 */
#include "engine/actions/FlipY.h"

#include "engine/core/Node.h"

namespace engine {

FlipY* FlipY::create(bool flipped) {
    auto* action = new FlipY();
    action->flipped_ = flipped;
    action->autorelease();
    return action;
}

FlipY::~FlipY() = default;

void FlipY::execute() { target_->setFlippedY(flipped_); }

FlipY* FlipY::clone() const { return create(flipped_); }

// Builds a new action with the inverted flag; the node's state before the flip is not remembered.
FlipY* FlipY::reverse() const { return create(!flipped_); }

}  // namespace engine
