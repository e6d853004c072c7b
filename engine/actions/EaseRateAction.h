// Easing with a rate (the exponent of the power curves).
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseRateAction : public ActionEase {
public:
    float getRate() const { return rate_; }
    void setRate(float rate) { rate_ = rate; }
    const char* className() const override { return "EaseRateAction"; }

protected:
    EaseRateAction() = default;
    ~EaseRateAction() override;

    bool initWithAction(ActionInterval* inner, float rate);

    float rate_ = 2;
};

}  // namespace engine
