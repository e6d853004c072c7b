// Easing: 1-2^(-10t): a very slow end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialOut : public ActionEase {
public:
    static EaseExponentialOut* create(ActionInterval* inner);

    EaseExponentialOut* clone() const override;
    /// EaseExponentialIn of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseExponentialOut"; }

protected:
    EaseExponentialOut() = default;
    ~EaseExponentialOut() override;
    float ease(float t) const override;
};

}  // namespace engine
