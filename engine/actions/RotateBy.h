// Turns a node by an angle over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    /// `deltaDegrees` clockwise on screen; any size (several turns are fine).
    static RotateBy* create(float duration, float deltaDegrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    const char* className() const override { return "RotateBy"; }

protected:
    RotateBy() = default;
    ~RotateBy() override;

    float delta_ = 0;
    float startAngle_ = 0;
};

}  // namespace engine
