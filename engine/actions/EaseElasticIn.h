// Easing: wobbles with growing swing, then goes.
#pragma once

#include "engine/actions/EaseElastic.h"

namespace engine {

class EaseElasticIn : public EaseElastic {
public:
    /// `period` as a fraction of the duration.
    static EaseElasticIn* create(ActionInterval* inner, float period = kDefaultPeriod);

    EaseElasticIn* clone() const override;
    /// EaseElasticOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseElasticIn"; }

protected:
    EaseElasticIn() = default;
    ~EaseElasticIn() override;
    float ease(float t) const override;
};

}  // namespace engine
