/*
 * Blends a node's opacity from its value at start to a fixed target. startWithTarget must run
 * before update, since it records the starting value.
 */
#include "engine/actions/FadeTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

FadeTo::~FadeTo() = default;

void FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    toOpacity_ = opacity;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromOpacity_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float value = fromOpacity_ + (static_cast<float>(toOpacity_) - fromOpacity_) * t;
    // Easing can push t outside 0 to 1, so the value is clamped before narrowing, or it would
    // wrap. From 0 to 255, t = 0.5 gives 127.5, stored as 128.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeTo* FadeTo::clone() const { return create(duration_, toOpacity_); }

FadeTo* FadeTo::reverse() const {
    ENGINE_ASSERT(false, "FadeTo has no reverse");
    return clone();
}

}  // namespace engine
