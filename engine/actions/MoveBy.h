// Moves a node by an offset over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace engine {

/// Several moves on one node add up: each applies only its own change, so a
/// move and a jump in a Spawn combine.
class MoveBy : public ActionInterval {
public:
    /// `delta` in the parent's design units, `duration` in seconds.
    static MoveBy* create(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    /// A move by -delta.
    MoveBy* reverse() const override;
    const char* className() const override { return "MoveBy"; }

protected:
    MoveBy() = default;
    ~MoveBy() override;
    void initWithDuration(float duration, const Vec2& delta);

    Vec2 delta_;
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

}  // namespace engine
