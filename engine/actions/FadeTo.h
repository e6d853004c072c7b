// Fades a node to an opacity over a duration.
#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    /// `opacity` 0 (transparent) to 255.
    static FadeTo* create(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    /// Has no meaning for an absolute opacity: asserts and returns a copy.
    FadeTo* reverse() const override;
    const char* className() const override { return "FadeTo"; }

protected:
    FadeTo() = default;
    ~FadeTo() override;
    void initWithDuration(float duration, uint8_t opacity);

    uint8_t toOpacity_ = 255;
    uint8_t fromOpacity_ = 255;
};

}  // namespace engine
