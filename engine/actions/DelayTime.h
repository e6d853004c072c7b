// Waits for a duration, doing nothing (a pause inside a sequence).
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    void update(float t) override;
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    const char* className() const override { return "DelayTime"; }

protected:
    DelayTime() = default;
    ~DelayTime() override;
};

}  // namespace engine
