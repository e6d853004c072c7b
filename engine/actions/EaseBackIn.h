// Easing: backs up a little (overshoot 1.70158) before going.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* inner);

    EaseBackIn* clone() const override;
    /// EaseBackOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseBackIn"; }

protected:
    EaseBackIn() = default;
    ~EaseBackIn() override;
    float ease(float t) const override;
};

}  // namespace engine
