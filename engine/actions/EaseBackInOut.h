// Easing: backs up at the start and overshoots at the end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* inner);

    EaseBackInOut* clone() const override;
    /// EaseBackInOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseBackInOut"; }

protected:
    EaseBackInOut() = default;
    ~EaseBackInOut() override;
    float ease(float t) const override;
};

}  // namespace engine
