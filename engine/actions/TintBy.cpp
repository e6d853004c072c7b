/*
 * Adds a share of the signed deltas to the colour captured at start, so clamping in one frame
 * doesn't distort the next.
 */
#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

namespace {

// Rounds, then clamps, as a bare cast would wrap: 200 with delta 100 gives 250 at t = 0.5, and
// 300, cut to 255, at t = 1.
uint8_t shifted(uint8_t from, int16_t delta, float t) {
    return static_cast<uint8_t>(std::clamp(std::lround(from + delta * t), 0L, 255L));
}

}  // namespace

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    auto* action = new TintBy();
    action->initWithDuration(duration);
    action->deltaR_ = deltaRed;
    action->deltaG_ = deltaGreen;
    action->deltaB_ = deltaBlue;
    action->autorelease();
    return action;
}

TintBy::~TintBy() = default;

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_) return;
    target_->setColor(
        {shifted(from_.r, deltaR_, t), shifted(from_.g, deltaG_, t), shifted(from_.b, deltaB_, t)});
}

TintBy* TintBy::clone() const { return create(duration_, deltaR_, deltaG_, deltaB_); }

TintBy* TintBy::reverse() const {
    // Negating an int16_t yields an int, hence the casts back.
    return create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                  static_cast<int16_t>(-deltaB_));
}

}  // namespace engine
