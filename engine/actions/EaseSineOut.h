// Easing: a quarter sine: a gentle end.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* inner);

    EaseSineOut* clone() const override;
    /// EaseSineIn of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseSineOut"; }

protected:
    EaseSineOut() = default;
    ~EaseSineOut() override;
    float ease(float t) const override;
};

}  // namespace engine
