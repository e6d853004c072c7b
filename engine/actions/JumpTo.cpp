/*
 * Turns JumpBy into a jump to a fixed point by working out the offset at start.
 */
#include "engine/actions/JumpTo.h"

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new JumpTo();
    // The zero offset is a placeholder until startWithTarget runs.
    action->initWithDuration(duration, Vec2::ZERO, height, jumps);
    action->endPosition_ = position;
    action->autorelease();
    return action;
}

JumpTo::~JumpTo() = default;

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Recomputed at each start, so the same action can begin from different places and still head
    // for endPosition_.
    delta_ = endPosition_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(duration_, endPosition_, height_, jumps_); }

JumpTo* JumpTo::reverse() const {
    ENGINE_ASSERT(false, "JumpTo has no reverse");
    return clone();
}

}  // namespace engine
