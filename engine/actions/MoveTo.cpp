/*
 * Turns MoveBy into a move to a fixed point; the offset is known only once a node is given.
 */
#include "engine/actions/MoveTo.h"

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration, Vec2::ZERO);
    action->endPosition_ = position;
    action->autorelease();
    return action;
}

MoveTo::~MoveTo() = default;

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Replaces the zero offset from create. A node at 30 heading for 100 gets 70, which MoveBy's
    // update then scales by t.
    delta_ = endPosition_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(duration_, endPosition_); }

MoveTo* MoveTo::reverse() const {
    ENGINE_ASSERT(false, "MoveTo has no reverse");
    return clone();
}

}  // namespace engine
