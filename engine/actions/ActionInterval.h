// An action that runs over a duration and maps elapsed time to progress 0..1.
#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

/// step(dt) accumulates time and calls update(elapsed / duration), clamped to
/// 0..1; a zero duration calls update(1) on the first step. Elapsed time
/// counts from the first step, which includes that frame's dt. Within
/// kTimeEpsilon of the end counts as the end, so sums of frame times do not
/// land an action one frame late.
class ActionInterval : public FiniteTimeAction {
public:
    static constexpr double kTimeEpsilon = 1e-5;

    /// Seconds since the action started (may pass the duration by up to one frame).
    float getElapsed() const { return static_cast<float>(elapsed_); }
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;
    const char* className() const override { return "ActionInterval"; }

protected:
    ActionInterval() = default;
    ~ActionInterval() override;

    /// Sets the duration (negative counts as 0).
    void initWithDuration(float seconds);

    double elapsed_ = 0;
    bool firstStep_ = true;
};

}  // namespace engine
