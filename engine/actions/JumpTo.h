// Moves a node to a position in a number of parabolic hops.
#pragma once

#include "engine/actions/JumpBy.h"

namespace engine {

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);

    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    /// Has no meaning for an absolute jump: asserts and returns a copy.
    JumpTo* reverse() const override;
    const char* className() const override { return "JumpTo"; }

protected:
    JumpTo() = default;
    ~JumpTo() override;

    Vec2 endPosition_;
};

}  // namespace engine
