// Easing: t^rate: starts slowly.
#pragma once

#include "engine/actions/EaseRateAction.h"

namespace engine {

class EaseIn : public EaseRateAction {
public:
    /// `rate` is the exponent (> 0).
    static EaseIn* create(ActionInterval* inner, float rate);

    EaseIn* clone() const override;
    /// EaseOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseIn"; }

protected:
    EaseIn() = default;
    ~EaseIn() override;
    float ease(float t) const override;
};

}  // namespace engine
