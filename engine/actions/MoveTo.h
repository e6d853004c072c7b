// Moves a node to a position over a duration.
#pragma once

#include "engine/actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
public:
    /// `position` in the parent's design units, `duration` in seconds.
    static MoveTo* create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    /// Has no meaning for an absolute move: asserts and returns a copy.
    MoveTo* reverse() const override;
    const char* className() const override { return "MoveTo"; }

protected:
    MoveTo() = default;
    ~MoveTo() override;

    Vec2 endPosition_;
};

}  // namespace engine
