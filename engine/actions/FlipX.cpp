/*
 * Sets a node's X flip to a stored flag in one step.
 */
#include "engine/actions/FlipX.h"

#include "engine/core/Node.h"

namespace engine {

FlipX* FlipX::create(bool flipped) {
    auto* action = new FlipX();
    action->flipped_ = flipped;
    action->autorelease();
    return action;
}

FlipX::~FlipX() = default;

void FlipX::execute() { target_->setFlippedX(flipped_); }

FlipX* FlipX::clone() const { return create(flipped_); }

// Inverts the flag instead of restoring the old state: a node flipped beforehand ends unflipped.
FlipX* FlipX::reverse() const { return create(!flipped_); }

}  // namespace engine
