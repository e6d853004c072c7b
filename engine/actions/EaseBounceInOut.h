// Easing: bounces at both ends.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* inner);

    EaseBounceInOut* clone() const override;
    /// EaseBounceInOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseBounceInOut"; }

protected:
    EaseBounceInOut() = default;
    ~EaseBounceInOut() override;
    float ease(float t) const override;
};

}  // namespace engine
