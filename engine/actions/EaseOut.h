// Easing: t^(1/rate): ends slowly.
#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

class EaseOut : public EaseRateAction {
public:
    /// `rate` is the exponent (> 0).
    static EaseOut* create(ActionInterval* inner, float rate);

    EaseOut* clone() const override;
    /// EaseIn of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseOut"; }

protected:
    EaseOut() = default;
    ~EaseOut() override;
    float ease(float t) const override;
};

}  // namespace engine
