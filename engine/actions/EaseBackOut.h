// Easing: overshoots the end a little, then settles.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* inner);

    EaseBackOut* clone() const override;
    /// EaseBackIn of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseBackOut"; }

protected:
    EaseBackOut() = default;
    ~EaseBackOut() override;
    float ease(float t) const override;
};

}  // namespace engine
