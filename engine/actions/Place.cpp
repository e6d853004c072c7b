/*
 * Sets the target's position in one step; the earlier position isn't kept, so a reversed copy
 * places the node at the same spot.
 */
#include "engine/actions/Place.h"

#include "engine/core/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) {
    auto* action = new Place();
    action->position_ = position;
    action->autorelease();
    return action;
}

Place::~Place() = default;

void Place::execute() { target_->setPosition(position_); }

Place* Place::clone() const { return create(position_); }

Place* Place::reverse() const { return clone(); }

}  // namespace engine
