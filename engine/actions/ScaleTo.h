// Scales a node to a scale over a duration.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    /// Has no meaning for an absolute scale: asserts and returns a copy.
    ScaleTo* reverse() const override;
    const char* className() const override { return "ScaleTo"; }

protected:
    ScaleTo() = default;
    ~ScaleTo() override;
    void initWithDuration(float duration, float scaleX, float scaleY);

    float endScaleX_ = 1, endScaleY_ = 1;
    float startScaleX_ = 1, startScaleY_ = 1;
    float deltaX_ = 0, deltaY_ = 0;
};

}  // namespace engine
