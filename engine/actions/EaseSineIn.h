// Easing: a quarter sine: a gentle start.
#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* inner);

    EaseSineIn* clone() const override;
    /// EaseSineOut of the reversed inner action.
    ActionEase* reverse() const override;
    const char* className() const override { return "EaseSineIn"; }

protected:
    EaseSineIn() = default;
    ~EaseSineIn() override;
    float ease(float t) const override;
};

}  // namespace engine
