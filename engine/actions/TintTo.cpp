/*
 * Blends each colour channel from the value read at start to a fixed end colour.
 */
#include "engine/actions/TintTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"
#include "engine/core/Node.h"

namespace engine {

namespace {

// Easing may push t outside 0..1, so the result is clamped: 100 to 250 at t = 1.2 gives 280, which
// becomes 255 instead of wrapping to 24.
uint8_t mix(uint8_t from, uint8_t to, float t) {
    float value = from + (static_cast<float>(to) - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new TintTo();
    action->initWithDuration(duration);
    action->to_ = color;
    action->autorelease();
    return action;
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return create(duration, Color3B(red, green, blue));
}

TintTo::~TintTo() = default;

// The start colour is read anew on each start, so a reused action blends from the colour the node
// has by then.
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) target_->setColor({mix(from_.r, to_.r, t), mix(from_.g, to_.g, t), mix(from_.b, to_.b, t)});
}

TintTo* TintTo::clone() const { return create(duration_, to_); }

TintTo* TintTo::reverse() const {
    ENGINE_ASSERT(false, "TintTo has no reverse");
    return clone();
}

}  // namespace engine
