// Easing: exponential on both halves.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialInOut : public ActionEase {
public:
    static EaseExponentialInOut* create(ActionInterval* inner);

    EaseExponentialInOut* clone() const override;
    /// EaseExponentialInOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseExponentialInOut"; }

protected:
    EaseExponentialInOut() = default;
    ~EaseExponentialInOut() override;
    float ease(float t) const override;
};

}  // namespace engine
