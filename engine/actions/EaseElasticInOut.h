// Easing: wobbles at both ends.
#pragma once

#include "engine/actions/EaseElastic.h"

namespace engine {

class EaseElasticInOut : public EaseElastic {
public:
    /// `period` as a fraction of the duration.
    static EaseElasticInOut* create(ActionInterval* inner, float period = kDefaultPeriod);

    EaseElasticInOut* clone() const override;
    /// EaseElasticInOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseElasticInOut"; }

protected:
    EaseElasticInOut() = default;
    ~EaseElasticInOut() override;
    float ease(float t) const override;
};

}  // namespace engine
