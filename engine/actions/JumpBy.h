// Moves a node by an offset in a number of parabolic hops.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Each hop rises `height` above the straight path; adds up with other moves
/// like MoveBy.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    /// A jump by -delta with the same hops.
    JumpBy* reverse() const override;
    const char* className() const override { return "JumpBy"; }

protected:
    JumpBy() = default;
    ~JumpBy() override;
    void initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace engine
