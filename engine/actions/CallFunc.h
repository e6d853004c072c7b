// Calls a function once, at its place in a sequence.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"

namespace engine {

/// The function may remove the target or stop its actions: the target is
/// kept alive until the call returns.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);

    CallFunc* clone() const override;
    /// The same call (a call has no opposite).
    CallFunc* reverse() const override;
    const char* className() const override { return "CallFunc"; }

protected:
    CallFunc() = default;
    ~CallFunc() override;
    void execute() override;

    std::function<void()> function_;
};

}  // namespace engine
