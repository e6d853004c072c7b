// Easing: bounces on arrival, like a dropped ball.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* inner);

    EaseBounceOut* clone() const override;
    /// EaseBounceIn of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseBounceOut"; }

protected:
    EaseBounceOut() = default;
    ~EaseBounceOut() override;
    float ease(float t) const override;
};

}  // namespace engine
