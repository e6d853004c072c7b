/*
 * Detaches the target from its parent when executed, passing on the cleanup choice that clone()
 * also carries over.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    action->autorelease();
    return action;
}

RemoveSelf::~RemoveSelf() = default;

void RemoveSelf::execute() { target_->removeFromParent(cleanup_); }

RemoveSelf* RemoveSelf::clone() const { return create(cleanup_); }

// If the assert lets execution go on, the caller gets a working removal rather than null.
RemoveSelf* RemoveSelf::reverse() const {
    ENGINE_ASSERT(false, "RemoveSelf has no reverse");
    return clone();
}

}  // namespace engine
