// Turns a node to an angle over a duration, the short way round.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    /// `degrees` clockwise on screen.
    static RotateTo* create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    /// Has no meaning for an absolute angle: asserts and returns a copy.
    RotateTo* reverse() const override;
    const char* className() const override { return "RotateTo"; }

protected:
    RotateTo() = default;
    ~RotateTo() override;

    float endAngle_ = 0;
    float startAngle_ = 0;
    float delta_ = 0;
};

}  // namespace engine
