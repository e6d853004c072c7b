// Elastic easing: the base holding the oscillation period.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;

    /// Period of the oscillation, as a fraction of the duration.
    float getPeriod() const { return period_; }
    void setPeriod(float period) { period_ = period; }
    const char* className() const override { return "EaseElastic"; }

protected:
    EaseElastic() = default;
    ~EaseElastic() override;

    bool initWithAction(ActionInterval* inner, float period);

    float period_ = kDefaultPeriod;
};

}  // namespace engine
