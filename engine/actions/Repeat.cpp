/*
 * Plays an inner action several times by mapping the overall progress to a round number and a
 * progress inside that round. update() first brings skipped or unfinished rounds to their end,
 * then moves the current one. completed_ and innerRunning_ carry the state between updates, so
 * startWithTarget() has to reset them before a new run.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Assert.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* inner, unsigned times) {
    if (!ENGINE_CHECK(inner != nullptr, "Repeat of a null action")) return nullptr;
    auto* repeat = new Repeat();
    repeat->inner_ = inner;
    repeat->times_ = times;
    repeat->initWithDuration(inner->getDuration() * static_cast<float>(times));
    repeat->autorelease();
    return repeat;
}

Repeat::~Repeat() = default;

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

// The inner action is stopped only while a round is open, since update() has already stopped the
// finished ones.
void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    const double d = inner_->getDuration();
    const double time = static_cast<double>(t) * duration_;

    unsigned reached = times_;
    double local = 1;
    if (t < 1 && d > 0) {
        // Three rounds of 0.5 s at t = 0.5: time is 0.75, one round is reached, local is (0.75 -
        // 0.5) / 0.5 = 0.5.
        double rounds = std::floor((time + kTimeEpsilon) / d);
        reached = static_cast<unsigned>(std::clamp(rounds, 0.0, static_cast<double>(times_)));
        local = (time - reached * d) / d;
    } else if (t > 1 && d > 0) {
        // Easing overshoots the end: the last round takes the overshoot.
        reached = times_ - 1;
        local = (time - reached * d) / d;
    }

    // Each finished round is started (if the time jumped over it), updated to
    // its end and stopped, so instants inside run once per round.
    while (completed_ < reached) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        inner_->update(1);
        // A cleared target means the inner update got this action stopped; going on would start
        // the next round on a null target.
        if (!target_) return;
        inner_->stop();
        innerRunning_ = false;
        ++completed_;
    }
    if (completed_ >= times_) return;
    if (!innerRunning_) {
        inner_->startWithTarget(target_);
        innerRunning_ = true;
    }
    inner_->update(static_cast<float>(local));
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

Repeat* Repeat::reverse() const { return create(inner_->reverse(), times_); }

}  // namespace engine
