// Easing: a half cosine: gentle at both ends.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* inner);

    EaseSineInOut* clone() const override;
    /// EaseSineInOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseSineInOut"; }

protected:
    EaseSineInOut() = default;
    ~EaseSineInOut() override;
    float ease(float t) const override;
};

}  // namespace engine
