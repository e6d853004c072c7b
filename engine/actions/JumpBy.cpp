/*
 * Moves a node along a straight offset with parabolic hops on top. Each update first absorbs
 * outside movement into the start position, then places the node from it.
 */
#include "engine/actions/JumpBy.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new JumpBy();
    action->initWithDuration(duration, delta, height, jumps);
    action->autorelease();
    return action;
}

JumpBy::~JumpBy() = default;

void JumpBy::initWithDuration(float duration, const Vec2& delta, float height, int jumps) {
    ActionInterval::initWithDuration(duration);
    delta_ = delta;
    height_ = height;
    // With zero jumps progress would stay 0 and the arc would vanish, so at least one hop is made.
    jumps_ = std::max(1, jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = target->getPosition();
    previousPosition_ = startPosition_;
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola 4h·f·(1−f) over its fraction f of the way.
    float progress = t * static_cast<float>(jumps_);
    float frac = progress - std::floor(progress);
    // Keeps the node on the straight path at the end, even when easing takes t past 1 and a new
    // hop would begin. With 2 jumps and height 50, t = 0.25 gives frac 0.5 and a rise of 50.
    if (t >= 1) frac = 0;
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    float x = delta_.x * t;
    Vec2 current = target_->getPosition();
    startPosition_ += current - previousPosition_;
    Vec2 next = startPosition_ + Vec2(x, y);
    target_->setPosition(next);
    previousPosition_ = next;
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

}  // namespace engine
