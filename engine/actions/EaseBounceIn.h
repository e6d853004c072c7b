// Easing: bounces before leaving.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* inner);

    EaseBounceIn* clone() const override;
    /// EaseBounceOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseBounceIn"; }

protected:
    EaseBounceIn() = default;
    ~EaseBounceIn() override;
    float ease(float t) const override;
};

}  // namespace engine
