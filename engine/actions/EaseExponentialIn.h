// Easing: 2^(10(t-1)): a very slow start.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseExponentialIn : public ActionEase {
public:
    static EaseExponentialIn* create(ActionInterval* inner);

    EaseExponentialIn* clone() const override;
    /// EaseExponentialOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseExponentialIn"; }

protected:
    EaseExponentialIn() = default;
    ~EaseExponentialIn() override;
    float ease(float t) const override;
};

}  // namespace engine
