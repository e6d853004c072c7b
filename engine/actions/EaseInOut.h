// Easing: the power curve on both halves: slow, fast, slow.
#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

class EaseInOut : public EaseRateAction {
public:
    /// `rate` is the exponent (> 0).
    static EaseInOut* create(ActionInterval* inner, float rate);

    EaseInOut* clone() const override;
    /// EaseInOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseInOut"; }

protected:
    EaseInOut() = default;
    ~EaseInOut() override;
    float ease(float t) const override;
};

}  // namespace engine
