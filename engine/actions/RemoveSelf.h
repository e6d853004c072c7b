// Removes its node from the parent at once.
#pragma once

#include "engine/actions/ActionInstant.h"

namespace engine {

/// With cleanup (the default) the node's actions, timers and listeners stop,
/// including the sequence this action is part of.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);

    RemoveSelf* clone() const override;
    /// Has no meaning: asserts and returns a copy.
    RemoveSelf* reverse() const override;
    const char* className() const override { return "RemoveSelf"; }

protected:
    RemoveSelf() = default;
    ~RemoveSelf() override;
    void execute() override;

    bool cleanup_ = true;
};

}  // namespace engine
