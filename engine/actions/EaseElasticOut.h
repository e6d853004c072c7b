// Easing: overshoots and wobbles to rest at the end.
#pragma once

#include "engine/actions/EaseElastic.h"

namespace engine {

class EaseElasticOut : public EaseElastic {
public:
    /// `period` as a fraction of the duration.
    static EaseElasticOut* create(ActionInterval* inner, float period = kDefaultPeriod);

    EaseElasticOut* clone() const override;
    /// EaseElasticIn of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseElasticOut"; }

protected:
    EaseElasticOut() = default;
    ~EaseElasticOut() override;
    float ease(float t) const override;
};

}  // namespace engine
